// The name checks; see namechecker.h.
#include "namechecker.h"

#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "messages.h"
#include "resource_ids.h"

namespace {

// Records listed before the rest are summed up as "more ......".
constexpr int kListedUsers = 6;

} // namespace

// Answers whether a name is already taken or still referred to, and leaves the text for the user
// in message_. NameInUse looks for a subsection of that name under the separators, groups and
// fields, while the other three checks pass their section and entry to ListUsers. Each check
// overwrites message_ and count_, so read Message() and Count() before making the next one.
bool TDFValidator::NameInUse(const std::string& name) {
    struct Kind {
        const char* top;
        unsigned line;
    };
    const Kind kinds[] = {{tdf::kSeparatorSection, IDS_USED_AS_SEPARATOR},
                          {tdf::kGroupSection, IDS_USED_AS_GROUP},
                          {tdf::kFieldSection, IDS_USED_AS_FIELD}};
    // The heading is written even when no kind matches, so the return value, not the message,
    // tells whether the name is taken.
    message_ = fmtdefs::LoadText(IDS_DUPLICATE_NAME_OF) + name;
    count_ = 0;
    for (const Kind& kind : kinds) {
        lastSection_ = tdf::TdfFindSection(document_, kind.top);
        if (!lastSection_ || !ini_FindSubSection(lastSection_, name.c_str())) continue;
        message_ += fmtdefs::LoadText(kind.line);
        ++count_;
    }
    return count_ > 0;
}

bool TDFValidator::UsedInRecordLayouts(const std::string& name) {
    return ListUsers(tdf::kRecordSection, tdf::kRecordLayout, true, name);
}

bool TDFValidator::UsedInGroups(const std::string& name) {
    return ListUsers(tdf::kGroupSection, tdf::kGroupMembers, true, name);
}

bool TDFValidator::UsedToTerminateFields(const std::string& name) {
    return ListUsers(tdf::kFieldSection, tdf::kFieldTerminatedBy, false, name);
}

bool TDFValidator::ListUsers(const char* top, const char* entry, bool asList, const std::string& name) {
    message_ = "\n";
    count_ = 0;
    lastSection_ = tdf::TdfFindSection(document_, top);
    if (!lastSection_) return false;
    for (HINISECTION user = ini_GetSubSection(lastSection_); user; user = ini_GetNextSection(user)) {
        const std::string value = tdf::IniReadEntry(user, entry);
        bool uses = false;
        // List items are compared whole and with case, so a search for "TAB" is not met by an item
        // "TAB2".
        if (asList) {
            for (const std::string& item : tdf::SplitList(value))
                uses = uses || item == name;
        } else {
            // Without the test for an empty value, an empty name would match every subsection that
            // has no such entry.
            uses = !value.empty() && value == name;
        }
        if (!uses) continue;
        message_ += "\n " + tdf::SectionName(user);
        // Counting stops here, so a Count() of 6 means six users or more.
        if (++count_ >= kListedUsers) {
            message_ += fmtdefs::LoadText(IDS_MORE);
            break;
        }
    }
    if (count_ == 0) return false;
    message_ += "\n" + fmtdefs::LoadText(IDS_NOT_ALLOWED);
    return true;
}
