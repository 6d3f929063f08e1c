// The Define Export Link dialog; see exportlinkdialog.h.
#include "exportlinkdialog.h"

#include <string.h>

#include "equationdialogs.h"
#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/sspread.h"
#include "linkgrid.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/objserver.h"
#include "recschema/recbase.h"
#include "resource_ids.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/glyphbutton.h"

namespace {

// The dialog edits one link section of the definition: its subsection names the record to write
// and holds one entry per field alias, with the field's source as value. SetupWindow finds the
// link, builds the tab-separated source list, and then fills the grid, whose rows run parallel to
// rows_. The source list has to be ready before BuildRows, because each row's cell is made from
// it. Equations and texts come from their own editors and join the row's list as one extra item.
// CmOk reads the cells back and writes them under the aliases.
constexpr uint16_t kShownCategories = 8;
// The reduced point's properties a coordinate definition offers: the coordinate triple (one
// item per component), the feature code and the recorded point id.
constexpr uint16_t kCoordinateTriple = 1;
constexpr uint16_t kCoordinateProperties[] = {kCoordinateTriple, 2, 6};
const char* const kComponents[] = {" Northing", " Easting", " Elevation"};

bool IsRecordClass(VMetaClass* meta) {
    return !meta->IsAbstract() && meta->IsKindOf(ClassId::VRecBase);
}

// Whether a new object of the class is a live record (made and deleted at once).
bool IsLive(VMetaClass* meta) {
    // The live flag is a property of an object, not of the class, so a temporary object has to be
    // made to read it. The flag starts at 0: a class whose object cannot be made, or whose read
    // delivers nothing, counts as not live.
    VObject* object = SvrCreateObject(meta->GetId(), nullptr);
    if (!object) return false;
    uint32_t live = 0;
    SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VRecBase, RecBaseProp::LiveRecord, &live);
    SvrDeleteObject(object);
    return live != 0;
}

// The kind of a stored link: the text up to and including its last bar.
bool HasKind(const std::string& stored, const char* kind) {
    // For "|Eqn|  {HD} * 2" the last bar is at index 4, so the first five characters, "|Eqn|", are
    // compared with the kind between bars. Text without a bar has no kind.
    const size_t last = stored.rfind('|');
    return last != std::string::npos && stored.compare(0, last + 1, std::string("|") + kind + "|") == 0;
}

} // namespace

const TResponse ExportLinkDlg::Responses[] = {
    OnCommand<&ExportLinkDlg::CmChoose>(IDC_XLINK_CHOOSE),
    OnCommand<&ExportLinkDlg::CmDrop>(IDC_XLINK_DROP),
    OnCommand<&ExportLinkDlg::CmEquation>(IDC_XLINK_EQUATION),
    OnCommand<&ExportLinkDlg::CmText>(IDC_XLINK_TEXT),
    OnCommandEnable<&ExportLinkDlg::CeRecordShown>(IDC_XLINK_EQUATION),
    OnCommandEnable<&ExportLinkDlg::CeRecordShown>(IDC_XLINK_TEXT),
    OnCommandEnable<&ExportLinkDlg::CeRecordShown>(IDC_XLINK_DROP),
};

bool ExportLinkDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

ExportLinkDlg::ExportLinkDlg(TWindow* parent, int pass, const std::string& classDescription)
    : DefinitionDialog(parent, IDD_EXPORT_LINK, true), pass_(pass), class_(classDescription) {
    records_ = new TListBox(this, IDC_XLINK_RECORDS);
    grid_ = new SSpread(this, IDC_XLINK_GRID);
    new TGlyphButton(this, IDC_XLINK_CHOOSE, IDB_ADD_TO_GROUP, IDB_ADD_TO_GROUP_DISABLED);
    new TGlyphButton(this, IDC_XLINK_DROP, IDB_REMOVE, IDB_REMOVE_DISABLED);
}

void ExportLinkDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    // The link is null when the pass does not list the class; the grid then starts empty and
    // CmChoose has no section to create a record in.
    link_ = tdf::TdfFindPassItem(tdf::kExportSection, pass_, class_);
    SetUpGrid();
    SetDlgItemTextA(GetHandle(), IDC_XLINK_PASS, std::to_string(pass_).c_str());
    SetDlgItemTextA(GetHandle(), IDC_XLINK_CLASS, class_.c_str());
    // Read as text: only exactly "Coordinate" makes a coordinate definition.
    const bool coordinate = tdf::IniReadEntry(tdf::TdfFindSection(tdf::kDescriptionSection),
                                              tdf::kFileType) == tdf::kFileTypes[tdf::ftCoordinate];
    // BuildSources also sets userDefined_ and sourceCount_, which the lines below and LoadRow
    // depend on, so it has to run before them.
    BuildSources(LinkedClass(coordinate), coordinate);
    if (userDefined_) ::ShowWindow(GetDlgItem(IDC_XLINK_EQUATION), SW_HIDE);
    FillRecords();
    // The link's first subsection is the chosen record; without one the record name is empty and
    // the grid has no rows.
    record_ = link_ ? ini_GetSubSection(link_) : nullptr;
    SetDlgItemTextA(GetHandle(), IDC_XLINK_RECORD, tdf::SectionName(record_).c_str());
    if (record_) BuildRows();
    RunControlEnablers();
}

void ExportLinkDlg::SetUpGrid() {
    fmtdefs::SetUpLinkGrid(*grid_, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)), 3, "Export fields",
                           "Tessarun fields");
}

// A coordinate definition links the reduced point, the user-defined record or the horizontal
// curve; a raw-data definition any record class but the reduced point.
VMetaClass* ExportLinkDlg::LinkedClass(bool coordinate) const {
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        if (!IsRecordClass(meta) || class_ != meta->GetDescription()) continue;
        const uint32_t id = meta->GetId();
        // The id is tested as well as the description, so a class that matches the description but
        // does not suit the kind of definition is passed over and the search goes on.
        const bool offered = coordinate ? id == ClassId::VRedCoord || id == ClassId::VRecUserDefined ||
                                              id == ClassId::VRecHorizCurve
                                        : id != ClassId::VRedCoord;
        if (offered) return meta;
    }
    return nullptr;
}

void ExportLinkDlg::BuildSources(VMetaClass* meta, bool coordinate) {
    // "<Null>" is item 0 and is not counted in sourceCount_, which counts property items only.
    // SetSource depends on this when it works out the index of an extra item.
    sources_ = std::string(tdf::kNullSource) + "\t";
    sourceCount_ = 0;
    userDefined_ = meta && meta->GetId() == ClassId::VRecUserDefined;
    // With no class found, or with the user-defined class, "<Null>" stays the only listed source;
    // constant texts can still be set through CmText.
    if (!meta || userDefined_) return;
    auto add = [&](const std::string& description, const std::string& label) {
        sources_ += tdf::MakeLink(description, label) + "\t";
        ++sourceCount_;
    };
    if (coordinate) {
        for (uint16_t index : kCoordinateProperties) {
            // A class with fewer properties than the fixed index asks for just offers fewer items.
            if (index >= meta->GetPropCount()) continue;
            const std::string label = meta->GetPropLabel(index);
            // The triple is one property but gives three items, so a label "P" becomes "P
            // Northing", "P Easting" and "P Elevation".
            if (index == kCoordinateTriple)
                for (const char* component : kComponents)
                    add(meta->GetDescription(), label + component);
            else
                add(meta->GetDescription(), label);
        }
        return;
    }
    // The linked class comes first and is added whether live or not; the other record classes
    // follow only when IsLive accepts them.
    AddClassItems(meta);
    for (VMetaClass* other = SvrFirstMetaClass(); other; other = other->GetNext())
        if (IsRecordClass(other) && class_ != other->GetDescription() && IsLive(other)) AddClassItems(other);
}

// The class's properties below category 8, its own level first, then each base up to (not
// including) VRecBase, under its description.
void ExportLinkDlg::AddClassItems(VMetaClass* meta) {
    // Inherited properties are labelled with the description of the class passed in, not of the
    // base level that declares them. The walk also ends when a level has no base.
    for (VMetaClass* level = meta; level && strcmp(level->GetName(), "VRecBase") != 0;
         level = level->GetBase())
        for (uint16_t index = 0; index < level->GetPropCount(); ++index) {
            if (level->GetPropCategory(index) >= kShownCategories) continue;
            sources_ += tdf::MakeLink(meta->GetDescription(), level->GetPropLabel(index)) + "\t";
            ++sourceCount_;
        }
}

void ExportLinkDlg::FillRecords() {
    records_->SendMessage(LB_RESETCONTENT);
    HINISECTION records = tdf::TdfFindSection(tdf::kRecordSection);
    for (HINISECTION record = records ? ini_GetSubSection(records) : nullptr; record;
         record = ini_GetNextSection(record)) {
        const std::string name = tdf::SectionName(record);
        if (name.empty()) continue;
        const int index = records_->AddString(name.c_str());
        records_->SendMessage(LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(record));
    }
    // The first record is preselected so that Choose works without a click in the list.
    records_->SendMessage(LB_SETCURSEL, 0);
    // Without a record section there is nothing to link to. The response table has no enabler for
    // Choose, so switching it off here is what keeps it off.
    if (records) return;
    for (int id : {IDC_XLINK_RECORDS, IDC_XLINK_RECORD, IDC_XLINK_CHOOSE, IDC_XLINK_DROP})
        ::EnableWindow(GetDlgItem(id), FALSE);
}

// One row per field of the record's layout (separators and groups have none), by alias.
void ExportLinkDlg::BuildRows() {
    // Two sections of the same name are in play: record_ under the link holds the sources, while
    // this one in the record section holds the layout and the aliases.
    HINISECTION record =
        ini_FindSubSection(tdf::TdfFindSection(tdf::kRecordSection), tdf::SectionName(record_).c_str());
    HINISECTION fields = tdf::TdfFindSection(tdf::kFieldSection);
    const std::vector<std::string> elements = tdf::SplitList(tdf::IniReadEntry(record, tdf::kRecordLayout));
    const std::vector<std::string> aliases =
        tdf::SplitList(tdf::IniReadEntry(record, tdf::kFieldAliasLayout));
    HWND grid = grid_->GetHandle();
    grid_->BeginUpdate();
    for (size_t i = 0; i < elements.size(); ++i) {
        // The index i also advances over elements that are not fields, which keeps the two lists
        // aligned. Layout A, S, B with aliases a, s, b, where S is a separator, gives row 1 "a"
        // and row 2 "b".
        if (!fields || !ini_FindSubSection(fields, elements[i].c_str())) continue;
        // An alias list shorter than the layout leaves the element's own name as the alias.
        rows_.push_back(Row{i < aliases.size() ? aliases[i] : elements[i]});
        // Grid rows count from 1 and rows_ from 0, so grid row r belongs to rows_[r - 1]. The grid
        // has to grow before the new row can take data.
        const SS_COORD row = SS_COORD(rows_.size());
        SSSetMaxRows(grid, row);
        SSSetData(grid, 1, row, rows_.back().alias.c_str());
        LoadRow(int(row));
    }
    grid_->EndUpdate();
}

// The stored entry decides how the cell is filled. An equation or a text becomes the extra,
// selected item, while a property link is passed as the value to be found among the shared
// sources; an absent entry selects "<Null>".
void ExportLinkDlg::LoadRow(int row) {
    Row& info = rows_[row - 1];
    const std::string stored = tdf::IniReadEntry(record_, info.alias.c_str());
    if (HasKind(stored, tdf::kLinkEquation)) {
        tdf::Link link;
        tdf::SplitLink(stored, link);
        info.equation = true;
        // Only the part behind the kind is kept, since the equation editor is given the bare
        // equation.
        info.text = link.source;
        SetSource(row, stored);
    } else if (HasKind(stored, tdf::kLinkText)) {
        // ShownText turns the stored form into the one for the cell, and CmOk goes back through
        // StoredText; both have to stay in step.
        SetSource(row, tdf::ShownText(stored));
    } else {
        SetSource(row, std::string(), stored.empty() ? std::string(tdf::kNullSource) : stored);
    }
}

// The extra item lands behind "<Null>" and the properties: with two properties the items are 0 to
// 2, and the extra one is 3, which is sourceCount_ + 1. The list is rebuilt from sources_ on each
// call, so a new equation or text replaces the row's former one.
void ExportLinkDlg::SetSource(int row, const std::string& extra, const std::string& value) {
    if (!extra.empty())
        fmtdefs::SetLinkCell(*grid_, row, sources_ + extra + "\t", sourceCount_ + 1, value);
    else
        fmtdefs::SetLinkCell(*grid_, row, sources_, -1, value);
}

// Rows count from 1, which leaves 0 free to mean that no field row is active, as with the header
// or an empty grid.
int ExportLinkDlg::ActiveRow() const {
    SS_COORD col = 0, row = 0;
    if (!SSGetActiveCell(grid_->GetHandle(), &col, &row) || row < 1 || row > SS_COORD(rows_.size())) return 0;
    return int(row);
}

void ExportLinkDlg::CmChoose() {
    const int selection = int(records_->SendMessage(LB_GETCURSEL));
    // A link holds one record at a time, so a record already shown has to be dropped before
    // another can be chosen.
    if (selection < 0 || !GetItemText(IDC_XLINK_RECORD).empty() || !link_) return;
    const std::string name = records_->GetString(selection);
    SetDlgItemTextA(GetHandle(), IDC_XLINK_RECORD, name.c_str());
    // The subsection has to exist before BuildRows, which reads the row values from it; when it is
    // new and empty, the rows start at "<Null>".
    record_ = ini_CreateSubSection(link_, name.c_str());
    BuildRows();
}

void ExportLinkDlg::CmDrop() {
    grid_->BeginUpdate();
    rows_.clear();
    SSSetMaxRows(grid_->GetHandle(), 0);
    grid_->EndUpdate();
    // Once the section is deleted its handle is dead. Clearing record_ and rows_ keeps CmOk from
    // writing through it.
    if (record_) ini_DeleteSection(record_);
    record_ = nullptr;
    SetDlgItemTextA(GetHandle(), IDC_XLINK_RECORD, "");
}

void ExportLinkDlg::CmEquation() {
    const int row = ActiveRow();
    // The button is hidden for the user-defined class, and this test keeps the command without
    // effect there too.
    if (!row || userDefined_) return;
    Row& info = rows_[row - 1];
    DefineEquationDlg editor(this, sources_, GetItemText(IDC_XLINK_RECORD), 1,
                             info.equation ? info.text : std::string());
    if (editor.Execute() != IDOK) return;
    info.equation = true;
    info.text = editor.GetEquation();
    SetSource(row, tdf::MakeLink(tdf::kLinkEquation, info.text));
}

void ExportLinkDlg::CmText() {
    const int row = ActiveRow();
    if (!row) return;
    const std::string cell = grid_->GetCellText(2, row);
    // A cell that holds some other kind of source opens the text editor empty instead of offering
    // that source as text.
    const bool text = cell.find(std::string("|") + tdf::kLinkText + "|") != std::string::npos;
    TextEntryDlg editor(this, text ? cell : std::string());
    if (editor.Execute() != IDOK) return;
    // Clearing the flag makes the next equation edit start empty; what is left in Row::text is
    // then ignored.
    rows_[row - 1].equation = false;
    SetSource(row, tdf::MakeLink(tdf::kLinkText, editor.GetText()));
}

void ExportLinkDlg::CeRecordShown(TCommandEnabler& enabler) {
    enabler.Enable(!GetItemText(IDC_XLINK_RECORD).empty());
}

// Every row, "<Null>" as "|None|  <Null>" and line breaks in their stored form.
void ExportLinkDlg::CmOk() {
    for (int row = 1; row <= int(rows_.size()) && record_; ++row) {
        // The cell is the authority here, not Row::text, so a source picked straight from the
        // cell's list is saved like one set by an editor.
        std::string value = grid_->GetCellText(2, row);
        if (value.empty() || value == tdf::kNullSource) value = tdf::NoLink();
        tdf::IniWriteEntry(record_, rows_[row - 1].alias.c_str(), tdf::StoredText(value));
    }
    EndModal(IDOK);
}
