// The test symbols and the callbacks behind them.
#include "symbols.h"

#include <math.h>
#include <string.h>

namespace calctest {

// Supplies symbols with known types and values, and records how the library calls them. One
// callback serves every field and finds its entry by the index it gets as user data, while each
// function has a callback of its own. They all branch on the action first: a release is only
// counted, a type check returns a type id, and an evaluation writes through the result pointer.
// Everything observed goes into one global record, which tests must reset before relying on it.
const FieldDefinition kFields[] = {
    {"{D}", kDist, 10},       {"{HD}", kHDist, 4},    {"{VD}", kVDist, 3},
    {"{SD}", kSDist, 5},      {"{A}", kAngle, 1},     {"{HA}", kHAng, 0.5},
    {"{VA}", kVAng, 0.25},    {"{R}", kReal, 16},     {"{B}", kBool, 1},
    {"{S}", kScaleF, 0.9996}, {"{I8}", kSInt8, -8},   {"{U8}", kUInt8, 8},
    {"{I16}", kSInt16, -16},  {"{U16}", kUInt16, 16}, {"{I32}", kSInt32, -32},
    {"{U32}", kUInt32, 32},   {"{INT}", kInt, 64},    {"{Slope Distance}", kSDist, 12.5},
    {"{ lead}", kReal, 2},    {"{F.x}", kReal, 1}, // offered, but a point is no part of a braced name
};
const size_t kFieldCount = sizeof kFields / sizeof kFields[0];

CallRecord g_calls;

// Assigning a fresh record returns every member to its default, including members added later.
void CallRecord::Reset() {
    *this = CallRecord();
}

void RecordMessage(const char* message) {
    // The text is copied into a string, so the message need only stay valid during this call.
    g_calls.messages.push_back(message);
}

namespace {

// During a type check a place holds a 32-bit type id in its first bytes, so reading it as a double
// would give a meaningless number.
long ReadType(const double* place) {
    int32_t type;
    memcpy(&type, place, sizeof type);
    return type;
}

// A release should come with null pointers only. A call with several non-null ones still adds just
// one to releasesWithArguments.
long Release(double* result, std::initializer_list<double*> arguments) {
    ++g_calls.functionReleases;
    bool any = result != nullptr;
    for (double* argument : arguments)
        any = any || argument != nullptr;
    if (any) ++g_calls.releasesWithArguments;
    return 0;
}

long Square(SYM_ACTION action, double* result, double* a) {
    // This test comes first because the pointers are null on release.
    if (action == SYM_RELEASE) return Release(result, {a});
    // The argument place holds a type id at this point, so it must not be squared.
    if (action == SYM_TYPE) return kReal;
    *result = *a * *a;
    return 0;
}

long Hypotenuse(SYM_ACTION action, double* result, double* a, double* b) {
    if (action == SYM_RELEASE) return Release(result, {a, b});
    if (action == SYM_TYPE) return kReal;
    *result = sqrt(*a * *a + *b * *b);
    return 0;
}

long Sum3(SYM_ACTION action, double* result, double* a, double* b, double* c) {
    if (action == SYM_RELEASE) return Release(result, {a, b, c});
    if (action == SYM_TYPE) return kReal;
    *result = *a + *b + *c;
    return 0;
}

long Sum4(SYM_ACTION action, double* result, double* a, double* b, double* c, double* d) {
    if (action == SYM_RELEASE) return Release(result, {a, b, c, d});
    if (action == SYM_TYPE) {
        g_calls.sum4Types = {ReadType(a), ReadType(b), ReadType(c), ReadType(d)};
        return kReal;
    }
    *result = *a + *b + *c + *d;
    return 0;
}

long Field(SYM_ACTION action, double* result, unsigned long index) {
    const FieldDefinition& field = kFields[index];
    switch (action) {
    case SYM_RELEASE:
        // The record starts with an empty vector. The first release sizes it for all fields, so a
        // field not yet released counts 0.
        if (g_calls.fieldReleases.size() < kFieldCount) g_calls.fieldReleases.resize(kFieldCount);
        ++g_calls.fieldReleases[index];
        if (result) ++g_calls.releasesWithArguments;
        return 0;
    case SYM_TYPE:
        // The result place is left alone, since the type travels in the return value.
        return field.type;
    case SYM_EVALUATE:
        g_calls.evaluations.push_back(field.name);
        *result = field.value;
        return 0;
    }
    return 0;
}

} // namespace

SymbolTable* CreateTestTable() {
    SymbolTable* table = nullptr;
    _exp_CreateSymTab(&table);
    // Locals are enough, because the table copies the numbers.
    double pi = 3.14159, one = 1, two = 2;
    _exp_AddSymbol(table, "PI", &pi);
    _exp_AddSymbol(table, "x", &one);
    // The second x hides the first without replacing it; both stay in the table until it is
    // deleted.
    _exp_AddSymbol(table, "x", &two);
    _exp_AddFunc1(table, "sq", Square);
    _exp_AddFunc2(table, "hyp", Hypotenuse);
    _exp_AddFunc3(table, "sum3", Sum3);
    _exp_AddFunc4(table, "sum4", Sum4);
    // The index passed as user data must match the position in kFields, because Field uses it both
    // to look up the entry and to count its releases.
    for (size_t i = 0; i < kFieldCount; ++i)
        _exp_AddField(table, kFields[i].name, Field, i);
    return table;
}

} // namespace calctest
