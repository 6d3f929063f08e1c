// The Define Import dialog; see importdialog.h.
#include "importdialog.h"

#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/messagebox.h"
#include "importlinkdialog.h"
#include "messages.h"
#include "resource_ids.h"
#include "winlib/controls.h"

namespace {

// The entries are matched to the members of PassTreeDialog::Ids by position, so their order must
// follow that struct.
const PassTreeDialog::Ids kImportIds = {
    IDD_IMPORT,        IDC_IMPORT_RECORDS, IDC_IMPORT_PASSES, IDC_IMPORT_ADD,  IDC_IMPORT_REMOVE,
    IDC_IMPORT_INSERT, IDC_IMPORT_NEW,     IDC_IMPORT_DELETE, IDC_IMPORT_LINK, IDS_IMPORT_LINK_FAILED};

} // namespace

DefineImportDlg::DefineImportDlg(TWindow* parent) : PassTreeDialog(parent, kImportIds, tdf::kImportSection) {}

// Returns false only when the definition has no record section; a section without records still
// gives true, with an empty list.
bool DefineImportDlg::FillItems(TListBox& list) {
    HINISECTION records = tdf::TdfFindSection(tdf::kRecordSection);
    for (HINISECTION record = ini_GetSubSection(records); record; record = ini_GetNextSection(record)) {
        const std::string name = tdf::SectionName(record);
        if (!name.empty()) list.AddString(name.c_str());
    }
    return records != nullptr;
}

std::string DefineImportDlg::Identifier(const std::string& record) const {
    HINISECTION records = tdf::TdfFindSection(tdf::kRecordSection);
    HINISECTION section = records ? ini_FindSubSection(records, record.c_str()) : nullptr;
    return tdf::IniReadEntry(section, tdf::kIdentifier);
}

// The pass number is ignored: a record already listed in a different pass is refused as well.
bool DefineImportDlg::MayAdd(int, const std::string& record) {
    if (Passes().ListedAnywhere(record)) {
        SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_DUPLICATE_RECORD_ADD).c_str());
        return false;
    }
    std::string missing;
    // The record being added is in no pass yet, so the loop below would not reach it; it is tested
    // here on its own.
    if (Identifier(record).empty()) missing += fmtdefs::LoadText(IDS_CURRENT_SELECTION) + record + "\n";
    // Counts the records already listed, without the new one. With A and B listed, adding C finds
    // 2 and a missing identifier blocks it; with only A listed the count is 1 and the addition
    // passes.
    int listed = 0;
    for (const PassEntry& entry : Passes().Passes()) {
        for (const std::string& other : entry.items) {
            ++listed;
            if (Identifier(other).empty()) missing += other + "\n";
        }
    }
    // One or two records need no identifiers; from the third on, every one needs its own.
    if (!missing.empty() && listed > 1) {
        fmtdefs::ErrorBox(GetHandle(), fmtdefs::LoadText(IDS_MISSING_IDENTIFIERS_LIST) + missing);
        return false;
    }
    return true;
}

// The result of Execute is not needed, because the link dialog writes its changes to the
// definition itself.
void DefineImportDlg::RunLinks(int pass, const std::string& record) {
    ImportLinkDlg links(this, record, pass);
    links.Execute();
}
