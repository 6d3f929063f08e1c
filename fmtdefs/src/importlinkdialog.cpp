// The Define Import Link dialog; see importlinkdialog.h.
#include "importlinkdialog.h"

#include <string.h>

#include "equationdialogs.h"
#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/sspread.h"
#include "linkgrid.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "resource_ids.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/glyphbutton.h"

namespace {

// BuildRows gives a row only to properties of category 0 to 7.
constexpr uint16_t kShownCategories = 8;
// Classes the import does not create.
const uint32_t kExcludedClasses[] = {
    ClassId::VRedCoord,       ClassId::VRecHeader,     ClassId::VRecVertCurve,
    ClassId::VRecUserDefined, ClassId::VRecHorizCurve, ClassId::VRecLLHStation,
    ClassId::VRecTransform,   ClassId::VRecWGS84LLH,   ClassId::VRecLocalLLH};

bool Excluded(uint32_t id) {
    for (uint32_t excluded : kExcludedClasses)
        if (excluded == id) return true;
    return false;
}

} // namespace

// The choose button has no enabler in this table; CmChoose itself ignores the click while a class
// is shown.
const TResponse ImportLinkDlg::Responses[] = {
    OnCommand<&ImportLinkDlg::CmChoose>(IDC_LINK_CHOOSE),
    OnCommand<&ImportLinkDlg::CmDrop>(IDC_LINK_DROP),
    OnCommand<&ImportLinkDlg::CmEquation>(IDC_LINK_EQUATION),
    OnCommandEnable<&ImportLinkDlg::CeClassShown>(IDC_LINK_EQUATION),
    OnCommandEnable<&ImportLinkDlg::CeClassShown>(IDC_LINK_DROP),
};

bool ImportLinkDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

ImportLinkDlg::ImportLinkDlg(TWindow* parent, const std::string& record, int pass)
    : DefinitionDialog(parent, IDD_IMPORT_LINK, true), record_(record), pass_(pass) {
    classes_ = new TListBox(this, IDC_LINK_CLASSES);
    grid_ = new SSpread(this, IDC_LINK_GRID);
    new TGlyphButton(this, IDC_LINK_CHOOSE, IDB_ADD_TO_GROUP, IDB_ADD_TO_GROUP_DISABLED);
    new TGlyphButton(this, IDC_LINK_DROP, IDB_REMOVE, IDB_REMOVE_DISABLED);
}

// The order matters: BuildSources must run before any row is built, since SetSource hands sources_
// to each cell, and FillClasses before ListedClass, which searches the filled list box.
void ImportLinkDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    link_ = tdf::TdfFindPassItem(tdf::kImportSection, pass_, record_);
    SetUpGrid();
    SetDlgItemTextA(GetHandle(), IDC_LINK_PASS, std::to_string(pass_).c_str());
    SetDlgItemTextA(GetHandle(), IDC_LINK_RECORD, record_.c_str());
    BuildSources();
    FillClasses();
    // The name of the subsection under the link is the description of the chosen class, as
    // CmChoose created it.
    class_ = link_ ? ini_GetSubSection(link_) : nullptr;
    const std::string shown = tdf::SectionName(class_);
    SetDlgItemTextA(GetHandle(), IDC_LINK_CLASS, shown.c_str());
    // When the stored class is not in the list, its name is still shown but no rows are built. OK
    // then writes nothing, while Drop can still delete the subsection.
    if (VMetaClass* meta = shown.empty() ? nullptr : ListedClass(shown)) {
        BuildRows(meta);
        LoadRows();
    }
    RunControlEnablers();
}

void ImportLinkDlg::SetUpGrid() {
    fmtdefs::SetUpLinkGrid(*grid_, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)), 4, "Tessarun fields",
                           "Import fields");
}

// Puts the null source at index 0 and the fields from index 1 on, the record's own fields before
// those of the live records. SetSource relies on these positions.
void ImportLinkDlg::BuildSources() {
    sources_ = std::string(tdf::kNullSource) + "\t";
    fieldCount_ = 0;
    HINISECTION records = tdf::TdfFindSection(tdf::kRecordSection);
    HINISECTION fields = tdf::TdfFindSection(tdf::kFieldSection);
    auto addRecord = [&](HINISECTION record) {
        const std::string name = tdf::SectionName(record);
        const std::vector<std::string> elements =
            tdf::SplitList(tdf::IniReadEntry(record, tdf::kRecordLayout));
        const std::vector<std::string> aliases =
            tdf::SplitList(tdf::IniReadEntry(record, tdf::kFieldAliasLayout));
        // Aliases pair with layout elements by position, so the index also advances over elements
        // that are not fields. With elements A, B, C and aliases X, Y, field C has no alias and is
        // offered under its own name.
        for (size_t i = 0; i < elements.size(); ++i) {
            if (!fields || !ini_FindSubSection(fields, elements[i].c_str())) continue;
            sources_ += tdf::MakeLink(name, i < aliases.size() ? aliases[i] : elements[i]) + "\t";
            ++fieldCount_;
        }
    };
    if (records) {
        if (HINISECTION own = ini_FindSubSection(records, record_.c_str())) addRecord(own);
        for (HINISECTION record = ini_GetSubSection(records); record; record = ini_GetNextSection(record))
            if (tdf::ReadFlag(record, tdf::kLive)) addRecord(record);
    }
}

// Offers the concrete classes derived from VRecBase that have a description and are not excluded.
// Each item carries its metaclass pointer as item data, from which CmChoose and ListedClass get
// the class back.
void ImportLinkDlg::FillClasses() {
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        const char* description = meta->GetDescription();
        if (meta->IsAbstract() || !meta->IsKindOf(ClassId::VRecBase) || !description || !*description)
            continue;
        if (strcmp(meta->GetName(), "VRecBase") == 0 || Excluded(meta->GetId())) continue;
        const int index = classes_->AddString(description);
        classes_->SendMessage(LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(meta));
    }
    classes_->SendMessage(LB_SETCURSEL, 0);
}

VMetaClass* ImportLinkDlg::ListedClass(const std::string& description) const {
    const int found = int(classes_->SendMessage(LB_FINDSTRING, 0, LPARAM(description.c_str())));
    if (found < 0) return nullptr;
    return reinterpret_cast<VMetaClass*>(classes_->SendMessage(LB_GETITEMDATA, WPARAM(found)));
}

// Walks from the class up through its bases and stops before VRecBase, so a class's own properties
// come above inherited ones. Rows are appended, so rows_ must be empty on entry.
void ImportLinkDlg::BuildRows(VMetaClass* meta) {
    HWND grid = grid_->GetHandle();
    grid_->BeginUpdate();
    for (VMetaClass* level = meta; level && strcmp(level->GetName(), "VRecBase") != 0;
         level = level->GetBase()) {
        for (uint16_t index = 0; index < level->GetPropCount(); ++index) {
            if (level->GetPropCategory(index) >= kShownCategories) continue;
            rows_.push_back(Row{level->GetPropLabel(index)});
            // Taken after the push, the size is the 1-based grid row: the first property is
            // rows_[0] and stands in row 1.
            const SS_COORD row = SS_COORD(rows_.size());
            SSSetMaxRows(grid, row);
            SSSetData(grid, 1, row, rows_.back().label.c_str());
            SetSource(int(row), tdf::kNullSource);
        }
    }
    grid_->EndUpdate();
}

// An equation row gets one extra item behind the shared sources and selects it by index, ignoring
// value. With 3 fields the null source is 0, the fields are 1 to 3 and the equation is 4. Other
// rows are selected by value.
void ImportLinkDlg::SetSource(int row, const std::string& value) {
    const Row& info = rows_[row - 1];
    if (info.equation)
        fmtdefs::SetLinkCell(*grid_, row, sources_ + tdf::MakeLink(tdf::kLinkEquation, info.text) + "\t",
                             fieldCount_ + 1, value);
    else
        fmtdefs::SetLinkCell(*grid_, row, sources_, -1, value);
}

void ImportLinkDlg::LoadRows() {
    for (int row = 1; row <= int(rows_.size()); ++row) {
        const std::string stored = tdf::IniReadEntry(class_, rows_[row - 1].label.c_str());
        tdf::Link link;
        // The equation flag and text must be set before SetSource, which chooses the row's item
        // list by them.
        if (tdf::SplitLink(stored, link) && link.kind == tdf::kLinkEquation) {
            rows_[row - 1].equation = true;
            rows_[row - 1].text = link.source;
        }
        SetSource(row, stored);
    }
}

void ImportLinkDlg::CmChoose() {
    const int selection = int(classes_->SendMessage(LB_GETCURSEL));
    // A class can be chosen only while none is shown. This keeps one class per link and ensures
    // that BuildRows starts with no rows. Without a link section there is nowhere to create the
    // class.
    if (selection < 0 || !GetItemText(IDC_LINK_CLASS).empty() || !link_) return;
    const std::string description = classes_->GetString(selection);
    SetDlgItemTextA(GetHandle(), IDC_LINK_CLASS, description.c_str());
    class_ = ini_CreateSubSection(link_, description.c_str());
    BuildRows(reinterpret_cast<VMetaClass*>(classes_->SendMessage(LB_GETITEMDATA, WPARAM(selection))));
}

void ImportLinkDlg::CmDrop() {
    rows_.clear();
    SSSetMaxRows(grid_->GetHandle(), 0);
    if (class_) ini_DeleteSection(class_);
    // Cleared so that CmOk does not write into the deleted section.
    class_ = nullptr;
    SetDlgItemTextA(GetHandle(), IDC_LINK_CLASS, "");
}

void ImportLinkDlg::CmEquation() {
    SS_COORD col = 0, row = 0;
    // Row 0 is the header and has no entry in rows_; the upper bound also rejects every row while
    // no class is shown.
    if (!SSGetActiveCell(grid_->GetHandle(), &col, &row) || row < 1 || row > SS_COORD(rows_.size())) return;
    Row& info = rows_[row - 1];
    // The editor maps this record's aliases back to their fields: it is handed the record.
    DefineEquationDlg editor(this, sources_, record_, 2, info.equation ? info.text : std::string());
    // Cancelling the editor leaves the row's source as it was.
    if (editor.Execute() != IDOK) return;
    info.equation = true;
    info.text = editor.GetEquation();
    // The value may be empty because an equation row is selected by index.
    SetSource(int(row), std::string());
}

void ImportLinkDlg::CeClassShown(TCommandEnabler& enabler) {
    enabler.Enable(!GetItemText(IDC_LINK_CLASS).empty());
}

// The text in the cell decides what is stored, not the row's equation flag: if the user picks a
// field in a row that has an equation, the field is written.
void ImportLinkDlg::CmOk() {
    for (int row = 1; row <= int(rows_.size()) && class_; ++row) {
        std::string value = grid_->GetCellText(2, row);
        // A row without a source is written too, as the no-link value, so that it replaces a link
        // stored earlier.
        if (value.empty() || value == tdf::kNullSource) value = tdf::NoLink();
        tdf::IniWriteEntry(class_, rows_[row - 1].label.c_str(), value);
    }
    EndModal(IDOK);
}
