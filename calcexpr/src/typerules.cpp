// The value type of a binary operation from the types of its operands. Equal types keep their
// type, integers widen to the wider integer or to REAL, and the survey unit kinds combine by a
// fixed table: a horizontal, vertical or slope distance added to a distance is a distance, an
// angle kind added to an angle an angle, two distances multiplied an area. Anything else is a
// mismatch. A power takes the rule of a division, so a real field raised to a real exponent
// (the editor's "^.500") is a real.
#include "exprtree.h"

#include "objserver/valuetypes.h"

#include <algorithm>

namespace calcexpr {
namespace {

struct UnitRule {
    long larger; // the larger of the two type ids
    char op;
    long smaller;
    long result;
};

constexpr UnitRule kUnitRules[] = {
    {vtHDist, '+', vtDist, vtDist},  {vtVDist, '+', vtDist, vtDist},  {vtSDist, '+', vtDist, vtDist},
    {vtHAng, '+', vtAngle, vtAngle}, {vtVAng, '+', vtAngle, vtAngle}, {vtVAng, '+', vtHAng, vtAngle},
    {vtDist, '*', vtDist, vtArea},   {vtHDist, '*', vtDist, vtArea},  {vtVDist, '*', vtDist, vtArea},
    {vtSDist, '*', vtDist, vtArea},  {vtHDist, '*', vtHDist, vtArea}, {vtVDist, '*', vtHDist, vtArea},
    {vtSDist, '*', vtHDist, vtArea},
};

bool IsArithmetic(char op) {
    return op == '+' || op == '-' || op == '*' || op == '/';
}

bool Within(long type, long first, long last) {
    return type >= first && type <= last;
}

// BOOL counts as UINT8, a scale factor as REAL.
long Widened(long type) {
    if (type == vtBool) return vtUInt8;
    if (type == vtScaleF) return vtReal;
    return type;
}

const UnitRule* FindUnitRule(long larger, char op, long smaller) {
    for (const UnitRule& rule : kUnitRules)
        if (rule.larger == larger && rule.op == op && rule.smaller == smaller) return &rule;
    return nullptr;
}

} // namespace

bool CombineTypes(long left, char op, long right, long* result) {
    if (op == '^') op = '/';
    if (left == right && IsArithmetic(op)) {
        const UnitRule* rule = FindUnitRule(left, op, right);
        *result = rule ? rule->result : left;
        return true;
    }
    long larger = std::max(Widened(left), Widened(right));
    long smaller = std::min(Widened(left), Widened(right));
    bool smallerIsByte = smaller == vtSInt8 || smaller == vtUInt8;
    bool smallerIsShort = smaller == vtSInt16 || smaller == vtUInt16;
    if ((smallerIsByte && Within(larger, vtSInt16, vtUInt32)) ||
        (smallerIsShort && Within(larger, vtSInt32, vtUInt32))) {
        *result = larger;
        return true;
    }
    if (larger == vtReal && Within(smaller, vtSInt8, vtUInt32)) {
        *result = vtReal;
        return true;
    }
    if (const UnitRule* rule = FindUnitRule(larger, op, smaller)) {
        *result = rule->result;
        return true;
    }
    *result = 0;
    return false;
}

} // namespace calcexpr
