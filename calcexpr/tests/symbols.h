// The symbols that the expression tests compile against: value symbols, functions of one to
// four arguments and typed fields, with recorders for what the library calls back.
#pragma once

#include "calcexpr/calcexpr.h"

#include <string>
#include <vector>

namespace calctest {

// Object server type ids the tests name.
enum : long {
    kNull = 0,
    kSInt8 = 2,
    kUInt8 = 3,
    kSInt16 = 4,
    kUInt16 = 5,
    kSInt32 = 6,
    kUInt32 = 7,
    kInt = 8,
    kReal = 11,
    kBool = 12,
    kDist = 22,
    kArea = 23,
    kAngle = 25,
    kScaleF = 29,
    kHDist = 30,
    kVDist = 31,
    kSDist = 32,
    kHAng = 36,
    kVAng = 37,
};

struct FieldDefinition {
    const char* name; // with its braces
    long type;
    double value;
};

// A field's user data is its index in this table.
extern const FieldDefinition kFields[];
extern const size_t kFieldCount;

// What the callbacks saw since Reset.
struct CallRecord {
    std::vector<std::string> messages;    // handed to the error function
    std::vector<std::string> evaluations; // field names in the order they were evaluated
    std::vector<long> sum4Types;          // argument types of the last type check of sum4
    std::vector<int> fieldReleases;       // release calls by field index
    int functionReleases = 0;
    int releasesWithArguments = 0; // release calls that got a non-null pointer
    void Reset();
};
extern CallRecord g_calls;

void RecordMessage(const char* message);

// A table with: PI = 3.14159; x added as 1 and again as 2 (the later one hides the first);
// sq(a) = a * a; hyp(a, b) = sqrt(a * a + b * b); sum3 and sum4, the sums of their arguments;
// every field of kFields. The functions' values are REAL; sum4 records its argument types.
SymbolTable* CreateTestTable();

} // namespace calctest
