// Equation_Calc: the value of an equation of a format definition, computed on the text of
// the equation while a text file is imported or exported. The text is rewritten phase by
// phase (function calls, then parenthesised groups innermost first, then the operator
// passes "^", "*" "/", "+" "-", each left to right), every value printed with "%f" (six
// decimals), until one number is left. A field in braces is the current text record's field
// (import) or the current record class's property, by label (export); a field that is
// missing or not a number counts 0.
//
// It derives from the definition reader so that it works on the lists of the engine that
// owns it, which points it at its field entry and property entry lists.
#pragma once

#include "processtdf.h"

#include <stdint.h>

#include <string>

namespace xchange {

class Equation_Calc : public ProcessTDF {
public:
    explicit Equation_Calc(HWND owner = nullptr);

    // Computes equationText into workText: one number printed with "%f", or the empty text
    // when a division by zero or a value without a real result (a power, an arc function
    // outside its domain) came up.
    void Evaluate();

    std::string equationText;
    std::string workText;
    std::string currentRecordName; // import: the text record whose fields the braces name
    uint32_t currentClassId = 0;   // export: the record class whose properties they name
    ModelList<FieldEntry>* fieldList;
    ModelList<PropertyEntry>* propertyList;

private:
    void EvaluateFunctions();
    void EvaluateGroups();
    std::string RunPasses(const std::string& text);
    std::string RunPass(const std::string& text, int group);
    double FieldValue(const std::string& name);
    std::string Printed(double value);

    const char* operatorGroups_ = "^^*/+-##";
    int groupCount_ = 3;
    bool failed_ = false;
};

} // namespace xchange
