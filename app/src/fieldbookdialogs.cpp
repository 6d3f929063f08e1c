// The field book name dialogs and their name rules.
#include "fieldbookdialogs.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "baselib/asciicase.h"
#include "dbstore/dbstore.h"
#include "fieldbookids.h"
#include "framework/messagebox.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "resource.h"
#include "storeholders.h"
#include "winlib/module.h"

namespace {

// The edit's text is read up to this many characters.
const int kMostName = 254;

std::string LoadText(TModule* module, UINT id) {
    // Without a module the text is empty, so callers can pass the result on without a check.
    return module ? module->LoadString(id) : std::string();
}

} // namespace

std::vector<std::string> FieldBookNames(VDB* store, VProject* project) {
    std::vector<std::string> names;
    if (!store || !project) return names;
    HeldContainer books(store, project->GetFBListId());
    if (!books) return names;
    // The container keeps the place of the walk: NextId goes on from the id given last, and
    // kNullObjectId ends the loop, at once for an empty list.
    for (int32_t id = books->FirstId(); id != kNullObjectId; id = books->NextId()) {
        HeldObject book(store, id);
        std::string name;
        VString* text = nullptr;
        // The name comes as a string object that must be released once its text is copied. When
        // any part of this fails, the empty name is still added, so the result keeps one entry for
        // each id.
        if (book && SvrGetPropValue(book.rtti(), ClassId::VFieldBook, FieldBookProp::Name, &text) && text) {
            name = text->GetText() ? text->GetText() : "";
            text->Release();
        }
        names.push_back(name);
    }
    return names;
}

// With the stem "Field Book" and the names "Field Book 2", "Field Book 7a" and "field book 9", the
// numbers found are 2 and 7. The last name is skipped because its case differs, so the proposal is
// "Field Book 8".
std::string ProposeFieldBookName(const std::string& stem, const std::vector<std::string>& names) {
    long largest = 0;
    for (const std::string& name : names) {
        if (name.compare(0, stem.size(), stem) != 0) continue;
        // strtol skips the blank after the stem and stops at the first character that is no digit.
        // A negative number never exceeds the starting 0.
        long number = strtol(name.c_str() + stem.size(), nullptr, 10); // 0 without digits
        if (number > largest) largest = number;
    }
    // strtol gives LONG_MAX for a number too large to hold, and adding 1 to that would overflow.
    // Stepping back by one makes LONG_MAX the highest number proposed.
    if (largest >= LONG_MAX) largest = LONG_MAX - 1;
    return stem + " " + std::to_string(largest + 1);
}

const TResponse FieldBookNameDialog::Responses[] = {
    OnChildNotify<&FieldBookNameDialog::LbnSelChange>(IDC_EXISTINGBOOKS, LBN_SELCHANGE),
};

FieldBookNameDialog::FieldBookNameDialog(TWindow* parent, int resourceId, int nameEdit, VDB* store,
                                         VProject* project, std::string* result)
    : SDialog(parent, resourceId, true), nameEdit_(nameEdit), store_(store), project_(project),
      result_(result) {}

bool FieldBookNameDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

// Derived dialogs call this first: it fills names_, from which NewFB forms its proposal. The limit
// set on the edit matches the buffer that CmOk reads into.
void FieldBookNameDialog::SetupWindow() {
    SDialog::SetupWindow();
    names_ = FieldBookNames(store_, project_);
    HWND list = ::GetDlgItem(GetHandle(), IDC_EXISTINGBOOKS);
    for (const std::string& name : names_)
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ::SendDlgItemMessageA(GetHandle(), nameEdit_, EM_LIMITTEXT, kMostName, 0);
}

void FieldBookNameDialog::LbnSelChange() {
    HWND list = ::GetDlgItem(GetHandle(), IDC_EXISTINGBOOKS);
    LRESULT line = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (line == LB_ERR || ::SendMessageA(list, LB_GETCOUNT, 0, 0) <= 0) return;
    LRESULT length = ::SendMessageA(list, LB_GETTEXTLEN, WPARAM(line), 0);
    if (length == LB_ERR) return;
    // LB_GETTEXTLEN leaves out the closing zero that LB_GETTEXT writes, hence the extra character.
    std::string text(size_t(length) + 1, '\0');
    ::SendMessageA(list, LB_GETTEXT, WPARAM(line), reinterpret_cast<LPARAM>(&text[0]));
    ::SetDlgItemTextA(GetHandle(), nameEdit_, text.c_str());
}

void FieldBookNameDialog::CmOk() {
    char text[kMostName + 1] = {};
    ::GetDlgItemTextA(GetHandle(), nameEdit_, text, sizeof text);
    std::string name = text;
    // Only blanks at the end go: "Book 1  " becomes "Book 1", while leading blanks and tabs stay.
    // A name of blanks alone ends up empty and is refused below.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.empty()) {
        SWarningBox(GetHandle(), LoadText(GetModule(), IDS_FIELDBOOKNAMEMISSING).c_str());
        ::SetFocus(::GetDlgItem(GetHandle(), nameEdit_));
        // Returning without SDialog::CmOk keeps the dialog open for another try.
        return;
    }
    // Every field book counts, the one being renamed too.
    for (const std::string& existing : FieldBookNames(store_, project_)) {
        // The names are read from the store again, not taken from names_. Renaming "Book 1" to
        // "BOOK 1" is refused, as the book's own name matches it; case is ignored for ASCII
        // letters only.
        if (baselib::AsciiEqualNoCase(existing, name)) {
            SWarningBox(GetHandle(), LoadText(GetModule(), IDS_DUPLICATEFIELDBOOK).c_str());
            return;
        }
    }
    // The caller's string is set only after both checks have passed, so Cancel leaves it as it
    // was.
    if (result_) *result_ = name;
    SDialog::CmOk();
}

NewFB::NewFB(TWindow* parent, VDB* store, VProject* project, std::string* result)
    : FieldBookNameDialog(parent, IDD_NEWFIELDBOOK, IDC_NEWFBNAME, store, project, result) {}

void NewFB::SetupWindow() {
    FieldBookNameDialog::SetupWindow();
    std::string proposal = ProposeFieldBookName(LoadText(GetModule(), IDS_FIELDBOOKSTEM), names_);
    ::SetDlgItemTextA(GetHandle(), IDC_NEWFBNAME, proposal.c_str());
}

RenameFB::RenameFB(TWindow* parent, VProject* project, VDB* store, const std::string& currentName,
                   std::string* result)
    : FieldBookNameDialog(parent, IDD_RENAMEFIELDBOOK, IDC_RENAMEFBNAME, store, project, result),
      currentName_(currentName) {
    // Clearing it here lets the caller tell a cancelled rename, which leaves it empty, from an
    // accepted one, whose name has at least one character.
    if (result) result->clear();
}

// The present name is shown apart and the edit starts blank, so pressing OK at once brings the
// message about a missing name.
void RenameFB::SetupWindow() {
    FieldBookNameDialog::SetupWindow();
    ::SetDlgItemTextA(GetHandle(), IDC_CURRENTNAME, currentName_.c_str());
    ::SetDlgItemTextA(GetHandle(), IDC_RENAMEFBNAME, "");
}
