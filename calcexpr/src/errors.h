// The library's one error code and error function, shared by every compile and evaluation of
// the process, and the messages of its string table.
#pragma once

#include "strings.h"
#include "calcexpr/calcexpr.h"

#include <string>

namespace calcexpr {

// String ids of the messages in the library's string table.
enum MessageId : unsigned {
    kMsgTypeMismatch = CS_TYPE_MISMATCH,
    kMsgMismatchedBrackets = CS_MISMATCHED_BRACKETS,
    kMsgMismatchedParenthesis = CS_MISMATCHED_PARENTHESIS,
    kMsgUnknownSymbol = CS_UNKNOWN_SYMBOL,
    kMsgInvalidSyntax = CS_INVALID_SYNTAX,
    kMsgUnknownField = CS_UNKNOWN_FIELD,
};

long ErrorCode();
// Clears the code and the kept type mismatch text (the start of a compile).
void ClearError();
// Sets the code unless one is set already (the first error sticks); true when it was set.
bool RaiseError(long code);
// RaiseError, and when this call set the code, hands the message to the error function. With
// a name the message is the string, a blank and the name in double quotes.
void RaiseReported(long code, MessageId message, const char* name = nullptr);
// RaiseError(EXP_TYPE_MISMATCH), keeping the text for ReportKeptMessage when it was set.
void RaiseTypeMismatch(const std::string& text);
// Hands the kept type mismatch text to the error function.
void ReportKeptMessage();

ExpErrorFunc SetErrorFunction(ExpErrorFunc function);

// The text of a string of the library's own table ("" when it has none).
std::string LoadMessage(MessageId id);
// printf into a string of any length.
std::string Format(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

} // namespace calcexpr
