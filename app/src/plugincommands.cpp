// The Options menu's plug-in dialogs: the unit settings, the conversion definition manager
// over the "Tdf" folder and the coordinate system manager, which may replace the current
// transformation. While a project is open the unit settings shown are the project's.
#include "classservices.h"
#include "fmtdefs/fmtdefs.h"
#include "mainframe.h"
#include "objserver/classids.h"
#include "objserver/fmtparse.h"
#include "recschema/project.h"
#include "unitsdialog/unitsdialog.h"
#include "vantorapp.h"
#include "winlib/application.h"

namespace {

const uint32_t kUnitsDialogClass = 0x4000;
const uint32_t kFormatDefinitionsClass = 0x4508;
const char kUnitSettingsSection[] = "UnitSettings";
const char kCoordSysSection[] = "COORDSYS";
const uint16_t kManagerFlags = 3; // show the current sequence, restricted node types

} // namespace

void VantorApp::CmUnitSettings() {
    if (!client_ || !currentUnits_) return;
    const std::string& profileFile = GetProfile().GetFileName();
    VString* profile = SvrCreateStringW(profileFile.c_str(), 0, -1);
    VString* section = SvrCreateStringW(kUnitSettingsSection, 0, -1);
    VusUnitsDlg::Ctor record = {
        {0}, uint32_t(reinterpret_cast<uintptr_t>(client_->GetHandle())), profile, section, currentUnits_};
    auto* dialog = static_cast<VusUnitsDlg*>(SvrCreateObject(kUnitsDialogClass, &record));
    if (profile) profile->Release(); // the dialog keeps references of its own
    if (section) section->Release();
    if (!dialog) return; // the unit settings library is missing: nothing is written
    dialog->Execute();
    if (project_) {
        BOOL changed = TRUE;
        SvrSetPropValue(project_, ClassId::VProject, ProjectProp::FPAllChanged, &changed);
    }
    if (ownUnits_) ownUnits_->WriteSettings(profileFile.c_str(), kUnitSettingsSection);
    SvrDeleteObject(dialog);
}

void VantorApp::CmConversionDefinitions() {
    auto* manager = static_cast<VFMTDEFSDLG*>(SvrCreateObject(kFormatDefinitionsClass, nullptr));
    if (!manager) return;
    VFMTDEFSDLG::ExecuteRecord record = {GetTdfFolder().c_str()};
    manager->Execute(GetMainWindow() ? GetMainWindow()->GetHandle() : nullptr, &record);
    SvrDeleteObject(manager);
}

void VantorApp::CmCoordinateSystems() {
    if (!client_) return;
    auto* coordinateSystems = static_cast<VCoordSys*>(SvrCreateObject(ClassId::VCoordSys, nullptr));
    if (!coordinateSystems) return;
    const std::string& profileFile = GetProfile().GetFileName();
    coordinateSystems->RunManager(client_->GetHandle(), currentUnits_, &currentTransformation_,
                                  profileFile.c_str(), kCoordSysSection, kManagerFlags);
    if (currentTransformation_)
        coordinateSystems->SaveCurrent(profileFile.c_str(), kCoordSysSection, currentTransformation_);
    SvrDeleteObject(coordinateSystems);
}
