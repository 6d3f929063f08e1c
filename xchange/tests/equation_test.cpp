// The equation text evaluator: a table of equations and their result texts, each computed
// on import (fields of the current text record) and on export (properties of the current
// record class). Expected values: the equations worked by hand, with pi as 3.141592654.
#include "equationcalc.h"

#include "objserver/classids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EquationCase {
    const char* equation;
    const char* result;
    bool prefixOnly; // the result text only begins so
};

const EquationCase kEquations[] = {
    {"1 - 2", "-1.000000", false},
    {"1 -2", "1", true},
    {"2 + 3 * 4", "14.000000", false},
    {"(2 + 3) * 4", "20.000000", false},
    {"2 ^ 3 ^ 2", "64.000000", false},
    {"{A} ^.500", "1.414214", false},
    {"Sin(30d)", "0.500000", false},
    {"Cos(1r)", "0.540302", false},
    {"Cos(1)", "0.540302", false},
    {"Sin(30d30m)", "0.507538", false},
    {"ArcTan(1)", "0.785398", false},
    {"ArcSin(1)", "1.570796", false},
    {"1 + Sin(1)", "1.841471", false},
    {"{Slope} * Cos(30d)", "86.602500", false},
    {"{Nobody} + 1", "1.000000", false},
    {"{Cosine} * 2", "6.000000", false},
    {"1 / 0", "", false},
    {"-1 ^.5", "", false},
};

// The fields of the current text record "OBS" and of a record before it, with the values
// A = 2, Slope = 100, Cosine = 3.
void AddFields(xchange::Equation_Calc& calc) {
    auto field = [&](const char* record, const char* name, const char* value) {
        xchange::FieldEntry entry;
        entry.isField = true;
        entry.recordName = record;
        entry.fieldName = name;
        entry.valueText = value;
        calc.fieldList->items.push_back(entry);
    };
    field("STN", "A", "99");
    field("OBS", "A", "2");
    field("OBS", "Slope", "100.0");
    field("OBS", "Cosine", "3");
    field("OBS", "Nobody", "not a number");
}

void AddProperties(xchange::Equation_Calc& calc) {
    auto property = [&](uint32_t classId, const char* label, const char* value) {
        xchange::PropertyEntry entry;
        entry.classId = classId;
        entry.label = label;
        entry.valueText = value;
        calc.propertyList->items.push_back(entry);
    };
    property(ClassId::VRecStation, "A", "99");
    property(ClassId::VRecObservation, "A", "2");
    property(ClassId::VRecObservation, "Slope", "100.0");
    property(ClassId::VRecObservation, "Cosine", "3");
}

TEST(EquationCalc, EquationsGiveTheirResultTextsInBothModes) {
    for (bool importing : {true, false}) {
        xchange::Equation_Calc calc;
        calc.importing = importing;
        calc.exporting = !importing;
        if (importing) {
            AddFields(calc);
            calc.currentRecordName = "OBS";
        } else {
            AddProperties(calc);
            calc.currentClassId = ClassId::VRecObservation;
        }
        for (const EquationCase& c : kEquations) {
            calc.equationText = c.equation;
            calc.Evaluate();
            if (c.prefixOnly)
                EXPECT_EQ(calc.workText.rfind(c.result, 0), 0u) << c.equation << " gave " << calc.workText;
            else
                EXPECT_EQ(calc.workText, c.result) << c.equation << (importing ? " (import)" : " (export)");
        }
    }
}

} // namespace
