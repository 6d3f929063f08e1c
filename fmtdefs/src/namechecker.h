// TDFValidator: the name checks that the definitions dialogs make before they create, rename
// or delete a separator, a separator group or a field. Separators, groups and fields share one
// name space; a name that records lay out, groups list or fields end with must not change or
// go. Each check answers whether the name is caught and leaves its message (kept whole).
#pragma once

#include <string>

#include "nestcfg/nestcfg.h"

class TDFValidator {
public:
    explicit TDFValidator(HINIFILE document) : document_(document) {}

    // "Duplicate name - <name>" and a line for each kind that uses the name.
    bool NameInUse(const std::string& name);
    // The records whose "Record Layout" names it: at most six, then "more ......".
    bool UsedInRecordLayouts(const std::string& name);
    // The groups whose "Seperators" list names it, listed the same way.
    bool UsedInGroups(const std::string& name);
    // The fields whose "Terminatedby" names it, listed the same way.
    bool UsedToTerminateFields(const std::string& name);

    const std::string& Message() const { return message_; }
    int Count() const { return count_; }

private:
    // Lists the subsections of the top section whose entry holds the name (as a list item,
    // or as the whole text when asList is false).
    bool ListUsers(const char* top, const char* entry, bool asList, const std::string& name);

    HINIFILE document_;
    HINISECTION lastSection_ = nullptr; // the section last looked in
    std::string message_;
    int count_ = 0;
};
