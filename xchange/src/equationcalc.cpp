// Equation_Calc: the value of an equation of a format definition.
#include "equationcalc.h"

#include "cardtext.h"

#include <ctype.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace xchange {

namespace {

// The degrees, minutes and seconds of a function's argument become radians with pi taken as
// 3.141592654, the figure format definitions' equations have always been evaluated with, so an
// equation keeps the value it had. It is 4.1e-10 above the double nearest pi (baselib's kPi).
constexpr double kEquationPi = 3.141592654;
constexpr double kRadiansPerDegree = kEquationPi / 180; // 0.017453292522222223
const char* const kFunctions[] = {"Tan", "Sin", "Cos", "ArcTan", "ArcSin", "ArcCos"};

double Apply(int function, double x) {
    switch (function) {
    case 0:
        return tan(x);
    case 1:
        return sin(x);
    case 2:
        return cos(x);
    case 3:
        return atan(x);
    case 4:
        return asin(x);
    default:
        return acos(x);
    }
}

// The argument of a call in radians: degrees, minutes and seconds parts ("d", "m", "s"), a
// radians part ("r"), or a bare number taken as radians.
double ArgumentOf(const std::string& argument) {
    double degrees = 0, minutes = 0, seconds = 0, radians = 0;
    bool angle = false, hasRadians = false;
    std::string part;
    for (char c : argument) {
        if (c == 'd' || c == 'm' || c == 's' || c == 'r') {
            double value = atof(part.c_str());
            part.clear();
            if (c == 'd') degrees = value, angle = true;
            if (c == 'm') minutes = value, angle = true;
            if (c == 's') seconds = value, angle = true;
            if (c == 'r') radians = value, hasRadians = true;
        } else {
            part += c;
        }
    }
    if (angle) return (degrees + minutes / 60 + seconds / 3600) * kRadiansPerDegree;
    return hasRadians ? radians : atof(part.c_str());
}

bool IsNumberCharacter(char c) {
    return isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// A decimal number filling the whole text, else 0.
double NumberOf(const std::string& text) {
    char* end = nullptr;
    double value = strtod(text.c_str(), &end);
    return end && end != text.c_str() ? value : 0;
}

} // namespace

Equation_Calc::Equation_Calc(HWND owner)
    : ProcessTDF(owner), fieldList(&fieldEntries), propertyList(&properties) {}

std::string Equation_Calc::Printed(double value) {
    if (!std::isfinite(value)) failed_ = true;
    return CardPrintf("%f", value);
}

void Equation_Calc::Evaluate() {
    failed_ = false;
    EvaluateFunctions();
    EvaluateGroups();
    workText = RunPasses(equationText);
    if (failed_) workText.clear();
}

// Each call with its argument in parentheses becomes its value; names inside braces are
// field names, and a name without "(" and ")" after it stays text.
void Equation_Calc::EvaluateFunctions() {
    std::string& text = equationText;
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '{') {
            size_t close = text.find('}', at);
            at = close == std::string::npos ? text.size() : close + 1;
            continue;
        }
        int function = -1;
        for (int k = 0; k < 6 && function < 0; ++k)
            if (text.compare(at, strlen(kFunctions[k]), kFunctions[k]) == 0) function = k;
        size_t open = function < 0 ? std::string::npos : at + strlen(kFunctions[function]);
        size_t close = open < text.size() && text[open] == '(' ? text.find(')', open) : std::string::npos;
        if (close == std::string::npos) {
            ++at;
            continue;
        }
        std::string value = Printed(Apply(function, ArgumentOf(text.substr(open + 1, close - open - 1))));
        text.replace(at, close + 1 - at, value);
        at += value.size();
    }
}

void Equation_Calc::EvaluateGroups() {
    std::string& text = equationText;
    size_t groups = 0;
    for (char c : text)
        if (c == '(') ++groups;
    for (size_t k = 0; k < groups; ++k) {
        size_t close = text.find(')');
        size_t open = close == std::string::npos ? std::string::npos : text.rfind('(', close);
        if (open == std::string::npos) return;
        text.replace(open, close + 1 - open, RunPasses(text.substr(open + 1, close - open - 1)));
    }
}

std::string Equation_Calc::RunPasses(const std::string& text) {
    std::string work = text;
    for (int group = 0; group < groupCount_; ++group)
        work = RunPass(work, group);
    return work;
}

// One pass: the operations of the group are applied left to right; every other operation is
// copied to the output with its left operand printed.
std::string Equation_Calc::RunPass(const std::string& text, int group) {
    std::string out;
    char op = 0;
    double left = 0, right = 0;
    int count = 0;
    const char* members = operatorGroups_ + 2 * group;
    for (size_t at = 0; at < text.size();) {
        char c = text[at];
        double operand = 0;
        if (c == ' ') {
            ++at;
            continue;
        }
        if (c == '^' || c == '*' || c == '/' ||
            ((c == '+' || c == '-') && at + 1 < text.size() && text[at + 1] == ' ')) {
            op = c;
            ++at;
            continue;
        }
        if (c == '{') {
            size_t close = text.find('}', at + 1);
            operand = FieldValue(
                text.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1));
            at = close == std::string::npos ? text.size() : close + 1;
        } else {
            size_t end = at;
            while (end < text.size() && IsNumberCharacter(text[end]))
                ++end;
            if (end == at) {
                ++at;
                continue;
            }
            operand = atof(text.substr(at, end - at).c_str());
            at = end + 1;
        }
        if (count == 0) {
            left = operand;
            count = 1;
            continue;
        }
        right = operand;
        if (op && (op == members[0] || op == members[1])) {
            left = op == '^'   ? pow(left, right)
                   : op == '*' ? left * right
                   : op == '/' ? left / right
                   : op == '+' ? left + right
                               : left - right;
            if (!std::isfinite(left)) failed_ = true;
        } else {
            out += Printed(left) + " " + (op ? std::string(1, op) : std::string()) + " ";
            left = right;
        }
    }
    return out + Printed(left);
}

double Equation_Calc::FieldValue(const std::string& name) {
    if (importing && fieldList) {
        bool inRecord = false;
        for (const FieldEntry& entry : fieldList->items) {
            if (entry.recordName != currentRecordName) {
                if (inRecord) break;
                continue;
            }
            inRecord = true;
            if (entry.isField && entry.fieldName == name) return NumberOf(entry.valueText);
        }
    } else if (exporting && propertyList) {
        bool inClass = false;
        for (const PropertyEntry& entry : propertyList->items) {
            if (entry.classId != currentClassId) {
                if (inClass) break;
                continue;
            }
            inClass = true;
            if (entry.label == name) return NumberOf(entry.valueText);
        }
    }
    return 0;
}

} // namespace xchange
