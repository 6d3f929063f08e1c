// The Search and Replace dialogs: their set-up, the record list's selection rule, taking the
// texts into the histories, the messages to the page and the histories' load and save.
#include "searchreplace.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>

#include "bookedit/fbinterface.h"
#include "dbstore/dbstore.h"
#include "framework/messagebox.h"
#include "objserver/objserver.h"
#include "recschema/mru.h"
#include "resource.h"
#include "winlib/module.h"

namespace {

// The initializers go by position and must follow the field order of SearchDialogIds. A zero
// stands for a control this dialog lacks, and a zero replace id is what the shared code tests to
// tell a search from a replace.
const SearchDialogIds kSearchIds = {IDD_SEARCH,
                                    IDC_S_SEARCH,
                                    0,
                                    IDC_S_MATCHCASE,
                                    IDC_S_WHOLEWORD,
                                    IDC_S_FORWARD,
                                    IDC_S_BACKWARD,
                                    IDC_S_RECORDS,
                                    IDC_S_TEXT,
                                    IDC_S_FEATURECODE,
                                    IDC_S_DERIVATIONCODE,
                                    IDC_S_POINTID,
                                    IDC_S_SEARCHNEXT,
                                    0,
                                    0};
// The order is that of the structure, not of the resource numbers: replace one (516) comes before
// replace all (515).
const SearchDialogIds kReplaceIds = {
    IDD_REPLACE,          IDC_R_SEARCH,   IDC_R_REPLACEWITH, IDC_R_MATCHCASE,  IDC_R_WHOLEWORD,
    IDC_R_FORWARD,        IDC_R_BACKWARD, IDC_R_RECORDS,     IDC_R_TEXT,       IDC_R_FEATURECODE,
    IDC_R_DERIVATIONCODE, IDC_R_POINTID,  IDC_R_SEARCHNEXT,  IDC_R_REPLACEONE, IDC_R_REPLACEALL};

// Only ASCII a to z change and the length stays the same, so a position found in the folded text
// is valid in the original. ReplaceEvery depends on this. Null gives an empty string.
std::string Upper(const char* text) {
    std::string out(text ? text : "");
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool IsWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// An empty text is blank as well. The cast keeps characters above 127 from reaching isspace as
// negative values, for which its result is undefined.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isspace(static_cast<unsigned char>(c)); });
}

std::string String(unsigned id, const char* standIn) {
    std::string text = GetCurrentModule().LoadString(id);
    return text.empty() ? standIn : text;
}

// Null covers a missing database, a null list id and a list that cannot be fetched. Every list
// obtained here has to go back through CloseList.
VMru* OpenList(VDB* database, int32_t listId) {
    VObject* object = database && listId != kNullObjectId ? database->GetContainer(listId, 0) : nullptr;
    return object ? static_cast<VMru*>(static_cast<VRtti*>(object)) : nullptr;
}

void CloseList(VDB* database, VMru* list) {
    database->ReleaseContainer(reinterpret_cast<VObject*>(static_cast<VRtti*>(list)));
}

} // namespace

// Without matchCase both sides are folded, so "oak" is found in "OAK 12". Null on either side is
// treated as an empty text.
bool MatchText(const char* value, const char* search, bool matchCase, bool wholeWord) {
    std::string haystack = matchCase ? std::string(value ? value : "") : Upper(value);
    std::string needle = matchCase ? std::string(search ? search : "") : Upper(search);
    size_t at = haystack.find(needle);
    if (at == std::string::npos) return false;
    size_t after = at + needle.size();
    // A match that reaches the end of the value has no following character to test and passes.
    return !(wholeWord && after < haystack.size() && IsWordCharacter(haystack[after]));
}

// Matches are located in the folded text but the pieces between them are copied from the original,
// which keeps their case: "Big tree" with "TREE" replaced by "oak" gives "Big oak" when case is
// ignored.
std::string ReplaceEvery(const std::string& value, const std::string& search, const std::string& replacement,
                         bool matchCase) {
    // An empty needle would be found again at the same position forever, as from would not
    // advance.
    if (search.empty()) return value;
    std::string folded = matchCase ? value : Upper(value.c_str());
    std::string needle = matchCase ? search : Upper(search.c_str());
    std::string out;
    size_t from = 0;
    for (size_t at = folded.find(needle); at != std::string::npos; at = folded.find(needle, from)) {
        out.append(value, from, at - from);
        out += replacement;
        // The search resumes behind the match in the old value, so inserted text is never
        // searched; replacing "a" by "aa" ends.
        from = at + needle.size();
    }
    out.append(value, from, std::string::npos);
    return out;
}

// A list that cannot be opened yields an empty history, and a text that cannot be read is left
// out, so the result may be shorter than the stored count.
std::vector<std::string> LoadHistory(VDB* database, int32_t listId) {
    std::vector<std::string> texts;
    VMru* list = OpenList(database, listId);
    if (!list) return texts;
    int32_t count = 0;
    SvrGetPropValue(list, ClassId::VMru, MruProp::TextCount, &count);
    for (int32_t i = 0; i < count; ++i) {
        VString* text = nullptr;
        if (list->Get(&text, i, database) && text) texts.push_back(text->GetText());
        // The reference is given back even when Get reports failure but has set the pointer.
        if (text) text->Release();
    }
    CloseList(database, list);
    return texts;
}

// The whole stored list is replaced. Member ids are noted before the container is emptied, since
// afterwards nothing would lead to the old text objects to delete them. The list is closed around
// these database calls and then opened anew for the additions.
void SaveHistory(VDB* database, int32_t listId, const std::vector<std::string>& texts) {
    VMru* list = OpenList(database, listId);
    if (!list) return;
    // The texts are the list's own stored objects: they go with their membership.
    std::vector<int32_t> members;
    for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
        members.push_back(id);
    CloseList(database, list);
    database->EmptyContainer(listId);
    for (int32_t id : members)
        database->DeleteObject(id);
    list = OpenList(database, listId);
    if (!list) return;
    // LoadHistory takes this count as its loop limit, so it goes back to zero before the texts are
    // added again.
    int32_t none = 0;
    SvrSetPropValue(list, ClassId::VMru, MruProp::TextCount, &none);
    for (const std::string& text : texts)
        list->Add(text.c_str(), database);
    CloseList(database, list);
}

// One table serves both dialogs. Their control ids differ, so the entries of the dialog that is
// not open simply do not come up.
const TResponse SSearchReplaceDialog::Responses[] = {
    OnCommand<&SSearchReplaceDialog::CmSearchNext>(IDC_S_SEARCHNEXT),
    OnCommand<&SSearchReplaceDialog::CmSearchNext>(IDC_R_SEARCHNEXT),
    OnCommand<&SSearchReplaceDialog::CmReplace>(IDC_R_REPLACEONE),
    OnCommand<&SSearchReplaceDialog::CmReplaceAll>(IDC_R_REPLACEALL),
    OnChildNotify<&SSearchReplaceDialog::EvRecordsChanged>(IDC_S_RECORDS, LBN_SELCHANGE),
    OnChildNotify<&SSearchReplaceDialog::EvRecordsChanged>(IDC_R_RECORDS, LBN_SELCHANGE),
};

// Histories are read before the window exists, and SetupWindow fills the combo boxes from them.
// The database must outlive the dialog, as the destructor writes to it.
SSearchReplaceDialog::SSearchReplaceDialog(TWindow* owner, HWND page, VDB* database, int32_t searchListId,
                                           int32_t replaceListId, const SearchDialogIds& ids)
    : SDialog(owner, MAKEINTRESOURCEA(ids.resource), false, &GetCurrentModule()), ids_(ids), page_(page),
      database_(database), searchListId_(searchListId), replaceListId_(replaceListId) {
    searchHistory_ = LoadHistory(database_, searchListId_);
    if (ids_.replace) replaceHistory_ = LoadHistory(database_, replaceListId_);
}

// Saving happens here, however the dialog was closed.
SSearchReplaceDialog::~SSearchReplaceDialog() {
    SaveHistory(database_, searchListId_, searchHistory_);
    if (ids_.replace) SaveHistory(database_, replaceListId_, replaceHistory_);
}

// The dialog's own responses are tried first; whatever they do not match goes to the base class.
bool SSearchReplaceDialog::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void SSearchReplaceDialog::SetupWindow() {
    // The base call comes first, as the code below works on the dialog's handle and controls.
    SDialog::SetupWindow();
    HWND dialog = GetHandle();
    ::CheckRadioButton(dialog, ids_.forward, ids_.backward, ids_.forward);
    for (int id : {ids_.text, ids_.featureCode, ids_.derivationCode})
        ::CheckDlgButton(dialog, id, BST_CHECKED);
    // Replace hides the point id box and leaves it unchecked, so GetOptions reports pointId as
    // false there.
    if (ids_.replace) {
        ::CheckDlgButton(dialog, ids_.pointId, BST_UNCHECKED);
        ::EnableWindow(::GetDlgItem(dialog, ids_.pointId), FALSE);
        ::ShowWindow(::GetDlgItem(dialog, ids_.pointId), SW_HIDE);
    } else {
        ::CheckDlgButton(dialog, ids_.pointId, BST_CHECKED);
    }
    // The length limit matches the buffer in ItemText, so a typed text is not cut when it is read
    // back.
    auto fill = [dialog](int id, const std::vector<std::string>& history) {
        ::SendDlgItemMessageA(dialog, id, CB_LIMITTEXT, kSearchTextMax, 0);
        for (const std::string& text : history)
            ::SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, LPARAM(text.c_str()));
        if (!history.empty()) ::SendDlgItemMessageA(dialog, id, CB_SETCURSEL, 0, 0);
    };
    fill(ids_.search, searchHistory_);
    if (ids_.replace) fill(ids_.replace, replaceHistory_);
    FillRecordList();
}

// "(All Records)" and the record class of every editor class, the class id as item data.
void SSearchReplaceDialog::FillRecordList() {
    HWND list = ::GetDlgItem(GetHandle(), ids_.records);
    std::string all = String(IDS_ALL_RECORDS, "(All Records)");
    ::SendMessageA(list, LB_ADDSTRING, 0, LPARAM(all.c_str()));
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        // The base class counts as a kind of itself, so it has to be excluded by id.
        if (meta->GetId() == ClassId::VFBInterface || !meta->IsKindOf(ClassId::VFBInterface)) continue;
        // The record class is known only to an editor instance, so one is created without a
        // record, asked and deleted at once.
        VFBInterface::Ctor record = {0, kNullObjectId, nullptr, database_, -1, -1};
        auto* editor = static_cast<VFBInterface*>(SvrCreateObject(meta->GetId(), &record));
        if (!editor) continue;
        uint32_t recordClass = editor->GetRecordClassId();
        SvrDeleteObject(editor);
        VMetaClass* recordMeta = SvrGetMetaClass(recordClass);
        if (!recordMeta) continue;
        int at = int(::SendMessageA(list, LB_ADDSTRING, 0, LPARAM(recordMeta->GetDescription())));
        // The list box returns the position where the item was placed, or a negative value on
        // failure. The class id is attached right away, because later insertions may shift that
        // position.
        if (at >= 0) ::SendMessageA(list, LB_SETITEMDATA, WPARAM(at), LPARAM(recordClass));
    }
    // The sorted list keeps "(All Records)" first only by its bracket; find it again.
    int first = int(::SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(all.c_str())));
    ::SendMessageA(list, LB_SETSEL, TRUE, first);
}

// Item 0 and the record types exclude each other: the item whose selection changed decides.
void SSearchReplaceDialog::EvRecordsChanged() {
    // A nested call returns at once, so the selection changes made below cannot start the rule
    // over.
    if (inSelectionRule_) return;
    inSelectionRule_ = true;
    HWND list = ::GetDlgItem(GetHandle(), ids_.records);
    int count = int(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    int changed = int(::SendMessageA(list, LB_GETCARETINDEX, 0, 0));
    // Only an item that has just become selected has an effect. Deselecting clears nothing else,
    // so the list can end up with no selection at all.
    if (changed >= 0 && changed<count&& ::SendMessageA(list, LB_GETSEL, WPARAM(changed), 0)> 0) {
        if (changed == 0) {
            for (int i = 1; i < count; ++i)
                ::SendMessageA(list, LB_SETSEL, FALSE, i);
        } else {
            ::SendMessageA(list, LB_SETSEL, FALSE, 0);
        }
    }
    inSelectionRule_ = false;
}

std::string SSearchReplaceDialog::ItemText(int id) const {
    // The buffer starts zeroed, so a control that is missing or empty gives an empty string.
    char text[kSearchTextMax + 1] = {};
    ::GetDlgItemTextA(GetHandle(), id, text, sizeof text);
    return text;
}

// Id zero, a control the dialog does not have, reads as unchecked.
bool SSearchReplaceDialog::Checked(int id) const {
    return id && ::IsDlgButtonChecked(GetHandle(), id) == BST_CHECKED;
}

SearchOptions SSearchReplaceDialog::GetOptions() const {
    SearchOptions options;
    options.forward = Checked(ids_.forward);
    options.matchCase = Checked(ids_.matchCase);
    options.wholeWord = Checked(ids_.wholeWord);
    options.text = Checked(ids_.text);
    options.featureCode = Checked(ids_.featureCode);
    options.derivationCode = Checked(ids_.derivationCode);
    options.pointId = Checked(ids_.pointId);
    HWND list = ::GetDlgItem(GetHandle(), ids_.records);
    options.allRecords = ::SendMessageA(list, LB_GETSEL, 0, 0) > 0;
    int count = int(::SendMessageA(list, LB_GETCOUNT, 0, 0));
    // Single classes are gathered only when item 0 is not selected. With nothing selected,
    // allRecords is false and recordClasses stays empty.
    for (int i = 1; i < count && !options.allRecords; ++i)
        if (::SendMessageA(list, LB_GETSEL, WPARAM(i), 0) > 0)
            options.recordClasses.push_back(uint32_t(::SendMessageA(list, LB_GETITEMDATA, WPARAM(i), 0)));
    // These are the texts last accepted by TakeTexts, not what the edit fields hold now.
    // RunCommand takes them before it messages the page, so options fetched during that message
    // are current.
    options.search = previousSearch_;
    options.replacement = previousReplace_;
    options.replaceable = ids_.replace != 0;
    return options;
}

bool SSearchReplaceDialog::TakeTexts(Command command) {
    HWND dialog = GetHandle();
    std::string search = ItemText(ids_.search);
    // A search of nothing but white space is refused before any history or state changes.
    if (IsBlank(search)) {
        SInfoBox(dialog, String(IDS_SEARCH_EMPTY, "Search string cannot be empty").c_str());
        return false;
    }
    // Only the text used last is compared, case included. Searching A, B and A again therefore
    // makes three entries.
    if (search != previousSearch_) {
        if (command == Command::ReplaceAll)
            searchHistory_.push_back(search);
        else
            searchHistory_.insert(searchHistory_.begin(), search);
        ::SendDlgItemMessageA(dialog, ids_.search, CB_INSERTSTRING, 0, LPARAM(search.c_str()));
        ::SetDlgItemTextA(dialog, ids_.search, search.c_str());
        previousSearch_ = search;
        // Matches of the former text no longer count, so a failing search for the new one reports
        // "not found" and not "no more".
        if (command == Command::SearchNext) found_ = false;
    }
    if (!ids_.replace) return true;
    // Unlike the search text, a blank replacement is accepted; an empty one makes ReplaceEvery
    // delete the matches.
    std::string replacement = ItemText(ids_.replace);
    if (replacement != previousReplace_) {
        replaceHistory_.push_back(replacement);
        ::SendDlgItemMessageA(dialog, ids_.replace, CB_INSERTSTRING, 0, LPARAM(replacement.c_str()));
        ::SetDlgItemTextA(dialog, ids_.replace, replacement.c_str());
        previousReplace_ = replacement;
        if (command == Command::Replace) found_ = false;
    }
    return true;
}

// Search Next and Replace stay quiet while they find; at the end the box tells whether there
// were matches, and a replacing command that rewrote nothing says so first.
void SSearchReplaceDialog::RunCommand(Command command) {
    if (!TakeTexts(command)) return;
    UINT message = command == Command::SearchNext ? kSearchNextMessage
                   : command == Command::Replace  ? kReplaceMessage
                                                  : kReplaceAllMessage;
    // The result is reset before each command, so the count tested below cannot come from an
    // earlier one. SendMessage returns only when the page has handled the message.
    outcome_ = ReplaceOutcome();
    bool result = page_ && ::SendMessageA(page_, message, 0, reinterpret_cast<LPARAM>(this)) != 0;
    if (command != Command::ReplaceAll && result) {
        found_ = true;
        return;
    }
    // Replace All covers everything in one message, so its own result tells whether there were
    // matches. The stepwise commands rely on found_: with two matches, the third Search Next fails
    // and reports no more, while a first one that fails reports not found.
    bool noMore = command == Command::ReplaceAll ? result : found_;
    std::string text = noMore ? String(IDS_NO_MORE_OCCURRENCES, "No more occurances of Search item")
                              : String(IDS_SEARCH_NOT_FOUND, "Search string not found");
    if (command != Command::SearchNext && outcome_.replaced == 0)
        text = String(IDS_NOTHING_REPLACED, "Nothing was replaced.") + "\n" + text;
    SInfoBox(GetHandle(), text.c_str());
}

// The null replace list is never opened, because kSearchIds has a zero replace id.
SSearchDialog::SSearchDialog(TWindow* owner, HWND page, VDB* database, int32_t searchListId)
    : SSearchReplaceDialog(owner, page, database, searchListId, kNullObjectId, kSearchIds) {}

SReplaceDialog::SReplaceDialog(TWindow* owner, HWND page, VDB* database, int32_t searchListId,
                               int32_t replaceListId)
    : SSearchReplaceDialog(owner, page, database, searchListId, replaceListId, kReplaceIds) {}
