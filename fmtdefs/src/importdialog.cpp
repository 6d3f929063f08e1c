// The Define Import dialog; see importdialog.h.
#include "importdialog.h"

#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/messagebox.h"
#include "framework/sfttree.h"
#include "importlinkdialog.h"
#include "messages.h"
#include "resource_ids.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/glyphbutton.h"
#include "winlib/module.h"

const TResponse DefineImportDlg::Responses[] = {
    OnCommand<&DefineImportDlg::CmNew>(IDC_IMPORT_NEW),
    OnCommand<&DefineImportDlg::CmInsert>(IDC_IMPORT_INSERT),
    OnCommand<&DefineImportDlg::CmDelete>(IDC_IMPORT_DELETE),
    OnCommand<&DefineImportDlg::CmAdd>(IDC_IMPORT_ADD),
    OnCommand<&DefineImportDlg::CmRemove>(IDC_IMPORT_REMOVE),
    OnCommand<&DefineImportDlg::CmLink>(IDC_IMPORT_LINK),
    OnChildNotify<&DefineImportDlg::TreeSelected>(IDC_IMPORT_PASSES, TKN_SELCHANGE),
    OnChildNotify<&DefineImportDlg::TreeActivated>(IDC_IMPORT_PASSES, TKN_ACTIVATE),
    OnCommandEnable<&DefineImportDlg::CePassCommand>(IDC_IMPORT_NEW),
    OnCommandEnable<&DefineImportDlg::CePassCommand>(IDC_IMPORT_INSERT),
    OnCommandEnable<&DefineImportDlg::CePassCommand>(IDC_IMPORT_DELETE),
    OnCommandEnable<&DefineImportDlg::CeRecordCommand>(IDC_IMPORT_LINK),
    OnCommandEnable<&DefineImportDlg::CeRecordCommand>(IDC_IMPORT_REMOVE),
    OnCommandEnable<&DefineImportDlg::CeRecordCommand>(IDC_IMPORT_ADD),
    OnCommandEnable<&DefineImportDlg::CeRecordCommand>(IDOK),
};

bool DefineImportDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

DefineImportDlg::DefineImportDlg(TWindow* parent)
    : DefinitionDialog(parent, IDD_IMPORT, true),
      passes_(new PassList(tdf::CurrentDefinition(), tdf::kImportSection)) {
    records_ = new TListBox(this, IDC_IMPORT_RECORDS);
    tree_ = new SSftTree(this, IDC_IMPORT_PASSES);
    new TGlyphButton(this, IDC_IMPORT_ADD, IDB_ADD_TO_GROUP, IDB_ADD_TO_GROUP_DISABLED);
    new TGlyphButton(this, IDC_IMPORT_REMOVE, IDB_REMOVE, IDB_REMOVE_DISABLED);
    const int pictures[3] = {IDB_FOLDED, IDB_UNFOLDED, IDB_LEAF};
    for (int i = 0; i < 3; ++i)
        pictures_[i] = GetCurrentModule().LoadBitmap(pictures[i]);
}

DefineImportDlg::~DefineImportDlg() {
    for (HBITMAP picture : pictures_)
        if (picture) DeleteObject(picture);
}

void DefineImportDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    tree_->SendMessage(TKM_DELETEALL);
    tree_->SendMessage(TKM_SETITEMBITMAPS, 0, reinterpret_cast<LPARAM>(pictures_));
    HINISECTION records = tdf::TdfFindSection(tdf::kRecordSection);
    for (HINISECTION record = ini_GetSubSection(records); record; record = ini_GetNextSection(record)) {
        const std::string name = tdf::SectionName(record);
        if (!name.empty()) records_->AddString(name.c_str());
    }
    records_->SendMessage(LB_SETCURSEL, 0);
    workable_ = records != nullptr;
    if (!workable_) {
        RunControlEnablers();
        return;
    }
    passes_->Load();
    ShowPasses(0, -1);
    RunControlEnablers();
}

void DefineImportDlg::ShowPasses(int selectPass, int selectItem) {
    tree_->SendMessage(TKM_DELETEALL);
    int selectRow = 0;
    const std::vector<PassEntry>& passes = passes_->Passes();
    for (int pass = 0; pass < int(passes.size()); ++pass) {
        const int row =
            int(tree_->SendMessage(TKM_ADDROW, 0, LPARAM(std::to_string(passes[pass].number).c_str())));
        if (pass == selectPass && selectItem < 0) selectRow = row;
        for (int item = 0; item < int(passes[pass].items.size()); ++item) {
            const int line = int(tree_->SendMessage(TKM_ADDROW, 0, LPARAM(passes[pass].items[item].c_str())));
            tree_->SendMessage(TKM_SETLEVEL, WPARAM(line), 1);
            if (pass == selectPass && item == selectItem) selectRow = line;
        }
        tree_->SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(1, 0));
    }
    if (tree_->GetRowCount() > 0) {
        tree_->SendMessage(TKM_SETSELECTEDROW, WPARAM(selectRow));
        tree_->SendMessage(TKM_SETCARET, WPARAM(selectRow));
    }
}

bool DefineImportDlg::Selected(int& pass, int& item) const {
    const int row = int(tree_->SendMessage(TKM_GETSELECTEDROW));
    if (row < 0) return false;
    pass = -1;
    item = -1;
    for (int at = 0; at <= row; ++at) {
        if (tree_->GetLevel(at) == 0) {
            ++pass;
            item = -1;
        } else {
            ++item;
        }
    }
    return pass >= 0;
}

std::string DefineImportDlg::Identifier(const std::string& record) const {
    HINISECTION records = tdf::TdfFindSection(tdf::kRecordSection);
    HINISECTION section = records ? ini_FindSubSection(records, record.c_str()) : nullptr;
    return tdf::IniReadEntry(section, tdf::kIdentifier);
}

void DefineImportDlg::CmNew() {
    const int pass = passes_->Append();
    if (pass >= 0) ShowPasses(pass, -1);
}

void DefineImportDlg::CmInsert() {
    int pass, item;
    if (!Selected(pass, item) || item >= 0) return;
    const int inserted = passes_->InsertAfter(pass);
    if (!passes_->RenumberedCleanly())
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_UNABLE_TO_RENAME).c_str());
    ShowPasses(inserted >= 0 ? inserted : 0, -1);
}

void DefineImportDlg::CmDelete() {
    int pass, item;
    if (!Selected(pass, item) || item >= 0 || pass == 0) return;
    if (passes_->HasLinks(pass) &&
        SMessageBox(GetHandle(), "There are link definitions for this pass\ndelete?",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    passes_->Delete(pass);
    if (!passes_->RenumberedCleanly())
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_UNABLE_TO_RENAME).c_str());
    ShowPasses(pass - 1, -1);
}

void DefineImportDlg::CmAdd() {
    int pass, item;
    const int selection = int(records_->SendMessage(LB_GETCURSEL));
    if (!Selected(pass, item) || selection < 0) return;
    const std::string record = records_->GetString(selection);
    if (passes_->ListedAnywhere(record)) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_DUPLICATE_RECORD_ADD).c_str());
        return;
    }
    std::string missing;
    if (Identifier(record).empty()) missing += fmtdefs::LoadText(IDS_CURRENT_SELECTION) + record + "\n";
    int listed = 0;
    for (const PassEntry& entry : passes_->Passes()) {
        for (const std::string& other : entry.items) {
            ++listed;
            if (Identifier(other).empty()) missing += other + "\n";
        }
    }
    // One or two records need no identifiers; from the third on, every one needs its own.
    if (!missing.empty() && listed > 1) {
        fmtdefs::ErrorBox(GetHandle(), fmtdefs::LoadText(IDS_MISSING_IDENTIFIERS_LIST) + missing);
        return;
    }
    ShowPasses(pass, passes_->AddItem(pass, item + 1, record));
}

void DefineImportDlg::CmRemove() {
    int pass, item;
    if (!Selected(pass, item) || item < 0) return;
    const std::string record = passes_->Passes()[pass].items[item];
    if (passes_->ItemHasLinks(pass, record) &&
        SMessageBox(GetHandle(), "There are link definitions for this record\ndelete?",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    passes_->RemoveItem(pass, item);
    ShowPasses(pass, item - 1);
    TreeSelected();
}

void DefineImportDlg::CmLink() {
    int pass, item;
    if (!Selected(pass, item) || item < 0) return;
    const std::string record = passes_->Passes()[pass].items[item];
    if (!passes_->LinkSection(pass, record)) {
        fmtdefs::ErrorBox(GetHandle(), fmtdefs::LoadText(IDS_IMPORT_LINK_FAILED) + "\n" + record);
        return;
    }
    ImportLinkDlg links(this, record, passes_->Passes()[pass].number);
    links.Execute();
}

void DefineImportDlg::TreeSelected() {
    int pass, item;
    if (!Selected(pass, item) || item < 0) return;
    const std::string record = passes_->Passes()[pass].items[item];
    const int found = int(records_->SendMessage(LB_FINDSTRING, 0, LPARAM(record.c_str())));
    if (found >= 0) records_->SendMessage(LB_SETCURSEL, WPARAM(found));
}

void DefineImportDlg::TreeActivated() {
    const int row = int(tree_->SendMessage(TKM_GETCARET));
    if (row < 0) return;
    const bool expanded = tree_->SendMessage(TKM_ISEXPANDED, WPARAM(row)) != 0;
    tree_->SendMessage(TKM_EXPAND, WPARAM(row), MAKELPARAM(expanded ? 0 : 1, 0));
}

void DefineImportDlg::CePassCommand(TCommandEnabler& enabler) {
    if (!workable_) {
        enabler.Enable(false);
        return;
    }
    int pass, item;
    const bool onPass = Selected(pass, item) && item < 0;
    if (tree_->GetRowCount() == 0)
        enabler.Enable(enabler.GetId() == IDC_IMPORT_NEW);
    else
        enabler.Enable(onPass);
}

void DefineImportDlg::CeRecordCommand(TCommandEnabler& enabler) {
    if (!workable_) {
        enabler.Enable(false);
        return;
    }
    int pass, item;
    const bool onRecord = Selected(pass, item) && item >= 0;
    switch (enabler.GetId()) {
    case IDC_IMPORT_LINK:
        enabler.Enable(onRecord && records_->GetCount() > 0);
        break;
    case IDC_IMPORT_REMOVE:
        enabler.Enable(onRecord);
        break;
    default:
        enabler.Enable(true);
        break;
    }
}

void DefineImportDlg::CmOk() {
    if (!workable_) return;
    passes_->WriteLists();
    EndModal(IDOK);
}
