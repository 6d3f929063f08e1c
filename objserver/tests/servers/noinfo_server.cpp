// ostest_noinfo.dll: a library without GetClassServerInfo, which the object server frees
// again without registering anything.
extern "C" int OsTestNothing() {
    return 0;
}
