// The Define Export dialog; see exportdialog.h.
#include "exportdialog.h"

#include <string.h>

#include "exportlinkdialog.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "framework/messagebox.h"
#include "messages.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "resource_ids.h"
#include "winlib/controls.h"

namespace {

// The dialog supplies the export-specific parts of PassTreeDialog: the control ids, the record
// classes on offer, the rule for adding one to a pass, and the link editor. Classes travel through
// these methods as their descriptions, not their ids, so FillItems, MayAdd and RunLinks have to
// use the same text.
const PassTreeDialog::Ids kExportIds = {
    IDD_EXPORT,        IDC_EXPORT_CLASSES, IDC_EXPORT_PASSES, IDC_EXPORT_ADD,  IDC_EXPORT_REMOVE,
    IDC_EXPORT_INSERT, IDC_EXPORT_NEW,     IDC_EXPORT_DELETE, IDC_EXPORT_LINK, IDS_EXPORT_LINK_FAILED};
// The user-defined record class's description ("User Defined").
std::string UserDefinedDescription() {
    VMetaClass* meta = SvrGetMetaClass(ClassId::VRecUserDefined);
    return meta && meta->GetDescription() ? meta->GetDescription() : "User Defined";
}

// A coordinate definition admits two named classes, while any other definition admits what is not
// excluded here. A record class added to the server therefore shows up in raw-data definitions
// without a change to this test.
bool Offered(VMetaClass* meta, bool coordinate) {
    const uint32_t id = meta->GetId();
    if (coordinate) return id == ClassId::VRedCoord || id == ClassId::VRecUserDefined;
    return strcmp(meta->GetName(), "VRecBase") != 0 && id != ClassId::VRedCoord &&
           id != ClassId::VRecHeader && id != ClassId::VRecVertCurve && id != ClassId::VRecHorizCurve;
}

} // namespace

DefineExportDlg::DefineExportDlg(TWindow* parent) : PassTreeDialog(parent, kExportIds, tdf::kExportSection) {}

bool DefineExportDlg::FillItems(TListBox& list) {
    // Read as text: only exactly "Coordinate" makes a coordinate definition.
    const bool coordinate = tdf::IniReadEntry(tdf::TdfFindSection(tdf::kDescriptionSection),
                                              tdf::kFileType) == tdf::kFileTypes[tdf::ftCoordinate];
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        const char* description = meta->GetDescription();
        // A class without a description is passed over, because the description is both the list
        // text and the key under which a pass holds the class.
        if (meta->IsAbstract() || !meta->IsKindOf(ClassId::VRecBase) || !description || !*description)
            continue;
        if (Offered(meta, coordinate)) list.AddString(description);
    }
    return true;
}

bool DefineExportDlg::MayAdd(int pass, const std::string& description) {
    // With the user-defined class in pass 1, adding it to pass 2 succeeds, since ListedIn looks at
    // the target pass alone; another class in pass 1 is refused for pass 2.
    const bool duplicate = description == UserDefinedDescription() ? Passes().ListedIn(pass, description)
                                                                   : Passes().ListedAnywhere(description);
    if (duplicate) SWarningBox(GetHandle(), fmtdefs::LoadText(IDS_DUPLICATE_RECORD_ADD).c_str());
    return !duplicate;
}

void DefineExportDlg::RunLinks(int pass, const std::string& description) {
    // The result of Execute is not needed, as the link dialog writes to the definition itself.
    ExportLinkDlg links(this, pass, description);
    links.Execute();
}
