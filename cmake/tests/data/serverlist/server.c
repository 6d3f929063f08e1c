/* The one source of the fixture modules. */
int FixtureModule(void) {
    return 1;
}
