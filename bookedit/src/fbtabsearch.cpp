// The page's search and replace over its rows, asked by the Search and Replace dialogs with
// their private messages: the next matching cell in the chosen direction becomes the current
// cell; replacing rewrites the current cell's text when it matches and the grid may edit it.
#include <algorithm>
#include <memory>

#include "cellmechanic.h"
#include "dbstore/dbstore.h"
#include "fbtab.h"
#include "objserver/objserver.h"
#include "recschema/fieldbook.h"
#include "winlib/module.h"
#include "searchreplace.h"
#include "treekit/treekit.h"
#include "useraction.h"

namespace {

struct PropertyRef {
    uint32_t classId;
    uint16_t index;
};

// The feature-code property of each record class that has one.
constexpr PropertyRef kFeatureCodes[] = {
    {ClassId::VRecPosition, 0},  {ClassId::VRecObservation, 5},  {ClassId::VRecGPS, 2},
    {ClassId::VRecRoadCheck, 7}, {ClassId::VRecTemplElement, 7}, {ClassId::VRecLevelInst, 1},
    {ClassId::VRecLevelElev, 1}, {ClassId::VRecLevelObs1, 3},
};
constexpr PropertyRef kDerivationCode = {ClassId::VRecBase, 2};
constexpr PropertyRef kUserPointId = {ClassId::VNEEBase, 0};
constexpr PropertyRef kPointIdOfLine = {ClassId::VNEEBase, 4};

bool Is(const CellDescr& cell, PropertyRef property) {
    return cell.ClassId == property.classId && cell.Index == property.index;
}

bool IsFeatureCode(const CellDescr& cell) {
    return std::any_of(std::begin(kFeatureCodes), std::end(kFeatureCodes),
                       [&cell](PropertyRef property) { return Is(cell, property); });
}

// The cell's text; false when it cannot be read as a string.
bool ReadText(const CellMechanic& mechanic, std::string& text) {
    if (!mechanic.HasTarget() || mechanic.ValueType() != vtString) return false;
    VString* value = nullptr;
    if (!SvrGetPropArrayRange(mechanic.Target(), mechanic.FinalClass(), mechanic.FinalIndex(),
                              mechanic.Element(), 1, &value))
        return false;
    text = value ? value->GetText() : "";
    if (value) value->Release();
    return true;
}

// The field book's two recently-used lists; false without the field book.
bool HistoryListsOf(VDB* database, int32_t fieldBookId, int32_t& searchList, int32_t& replaceList) {
    VObject* object = database ? database->GetObject(fieldBookId, 0) : nullptr;
    if (!object) return false;
    auto* book = static_cast<VFieldBook*>(static_cast<VRtti*>(object));
    searchList = book->GetMruListId1();
    replaceList = book->GetMruListId2();
    database->ReleaseObject(object);
    return true;
}

} // namespace

int FBTab::Search(HWND owner) {
    int32_t searchList = 0, replaceList = 0;
    if (!HistoryListsOf(database_, fieldBookId_, searchList, replaceList)) return 0;
    std::unique_ptr<TWindow> parent(owner ? new TWindow(owner, &GetCurrentModule()) : nullptr);
    std::unique_ptr<SSearchDialog> dialog(
        new SSearchDialog(parent.get(), GetHandle(), database_, searchList));
    dialog->Execute();
    return 1;
}

int FBTab::Replace(HWND owner) {
    int32_t searchList = 0, replaceList = 0;
    if (!HistoryListsOf(database_, fieldBookId_, searchList, replaceList)) return 0;
    std::unique_ptr<TWindow> parent(owner ? new TWindow(owner, &GetCurrentModule()) : nullptr);
    std::unique_ptr<SReplaceDialog> dialog(
        new SReplaceDialog(parent.get(), GetHandle(), database_, searchList, replaceList));
    dialog->Execute();
    return 1;
}

bool FBTab::IsSearchedCell(const CellDescr& cell, const SearchOptions& options) const {
    return (options.derivationCode && Is(cell, kDerivationCode)) ||
           (options.pointId && Is(cell, kUserPointId)) || (options.featureCode && IsFeatureCode(cell)) ||
           (options.text && !Is(cell, kUserPointId) && !Is(cell, kPointIdOfLine));
}

bool FBTab::RowIsSearched(int row, const SearchOptions& options) {
    ItemDescr* binding = GetRowBinding(row);
    if (!binding || !binding->Cells || binding->CellCount == 0) return false;
    if (options.allRecords) return true;
    int32_t recordId = RowRecordId(row);
    VObject* object = database_ && recordId ? database_->GetObject(recordId, 0) : nullptr;
    if (!object) return false;
    VMetaClass* meta = object->GetMetaClass();
    uint32_t recordClass = meta ? meta->GetId() : 0;
    database_->ReleaseObject(object);
    return std::find(options.recordClasses.begin(), options.recordClasses.end(), recordClass) !=
           options.recordClasses.end();
}

// 1 found, 0 none in the row, -1 a searched value could not be read.
int FBTab::SearchRow(int row, const SearchOptions& options) {
    ItemDescr* binding = GetRowBinding(row);
    for (uint8_t i = 0; i < binding->CellCount; ++i) {
        const CellDescr& cell = binding->Cells[i];
        if (!IsSearchedCell(cell, options)) continue;
        std::unique_ptr<CellMechanic> mechanic = CellMechanic::Make(*this, binding, cell);
        // Only string values are read as text; any other value is no text to search.
        if (!mechanic || mechanic->ValueType() != vtString) continue;
        if (options.replaceable && !mechanic->MayChange()) continue;
        std::string text;
        if (!ReadText(*mechanic, text)) return -1;
        if (!MatchText(text.c_str(), options.search.c_str(), options.matchCase, options.wholeWord)) continue;
        ShowFoundCell(row, cell.Column);
        return 1;
    }
    return 0;
}

void FBTab::ShowFoundCell(int row, int column) {
    for (int parent = int(SendMessage(TKM_GETPARENT, WPARAM(row))); parent >= 0;
         parent = int(SendMessage(TKM_GETPARENT, WPARAM(parent))))
        if (!SendMessage(TKM_ISEXPANDED, WPARAM(parent))) SendMessage(TKM_EXPAND, WPARAM(parent), 1);
    SendMessage(TKM_SHOWROW, WPARAM(row));
    SetCurrentCell(row, column);
    ::SetFocus(GetHandle());
}

bool FBTab::SearchNext(const SearchOptions& options) {
    int rows = GetRowCount();
    if (rows <= 0) return false;
    int step = options.forward ? 1 : -1;
    int selected = int(SendMessage(TKM_GETSELECTEDROW));
    int row = options.forward ? 0 : rows - 1;
    if (selected >= 0) {
        if (options.forward ? selected >= rows - 1 : selected <= 0) return false;
        row = selected + step;
    }
    SendMessage(TKM_SELECTROW, 0, LPARAM(-1));
    for (; row >= 0 && row < rows; row += step) {
        if (!RowIsSearched(row, options)) continue;
        int found = SearchRow(row, options);
        if (found != 0) return found > 0;
    }
    return false;
}

// The page's rule for changing a value: a string cell whose editable flag is set, whose
// property may be written and whose row the page does not keep as it is (the Replace dialog
// searches only such cells). Only a value the property accepts is written and counted.
bool FBTab::ReplaceCurrent(const SearchOptions& options, ReplaceOutcome& outcome) {
    int row = int(SendMessage(TKM_GETSELECTEDROW));
    int column = GetCurrentColumn();
    std::unique_ptr<CellMechanic> mechanic = row >= 0 && column != 0 ? MakeMechanic(row, column) : nullptr;
    if (!mechanic || !mechanic->MayChange() || mechanic->ValueType() != vtString) return SearchNext(options);
    std::string text;
    if (!ReadText(*mechanic, text)) return false;
    if (MatchText(text.c_str(), options.search.c_str(), options.matchCase, options.wholeWord)) {
        std::string replaced = ReplaceEvery(text, options.search, options.replacement, options.matchCase);
        VString* value = SvrCreateStringA(replaced.c_str(), 0, -1);
        VRtti* target = mechanic->Target();
        bool written = value &&
                       SvrValidateArrayRange(target, mechanic->FinalClass(), mechanic->FinalIndex(),
                                             mechanic->Element(), 1, &value) &&
                       SvrSetPropArrayRange(target, mechanic->FinalClass(), mechanic->FinalIndex(),
                                            mechanic->Element(), 1, &value);
        if (value) value->Release();
        // A replacement the property refuses is not counted: the dialog then tells that nothing
        // was replaced.
        if (written) {
            ++outcome.replaced;
            RefreshRow(row, false);
        }
    }
    return SearchNext(options);
}

bool FBTab::ReplaceAll(const SearchOptions& options, ReplaceOutcome& outcome) {
    bool any = false;
    while (ReplaceCurrent(options, outcome))
        any = true;
    return any;
}

LRESULT FBTab::EvSearchMessage(UINT message, LPARAM dialogParam) {
    auto* dialog = reinterpret_cast<SSearchReplaceDialog*>(dialogParam);
    if (!dialog) return 0;
    SearchOptions options = dialog->GetOptions();
    switch (message) {
    case kSearchNextMessage:
        return SearchNext(options);
    case kReplaceMessage:
        return ReplaceCurrent(options, dialog->Outcome());
    case kReplaceAllMessage:
        return ReplaceAll(options, dialog->Outcome());
    default:
        return 0;
    }
}

LRESULT FBTab::EvSearchNext(WPARAM, LPARAM dialog) {
    return EvSearchMessage(kSearchNextMessage, dialog);
}
// A Replace, and a Replace All with every replacement it makes, is one user action.
LRESULT FBTab::EvReplace(WPARAM, LPARAM dialog) {
    UserActionBlock block(database_);
    return EvSearchMessage(kReplaceMessage, dialog);
}
LRESULT FBTab::EvReplaceAll(WPARAM, LPARAM dialog) {
    UserActionBlock block(database_);
    return EvSearchMessage(kReplaceAllMessage, dialog);
}
