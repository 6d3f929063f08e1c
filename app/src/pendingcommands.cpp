// Commands and view services whose work comes with parts of the program that are not built
// yet: import and export, printing and the plug-in dialogs. Each command is routed and enabled
// as it will be, and does nothing when chosen.
#include "vantorapp.h"

bool VantorApp::ReducedPointsExist() const {
    return false;
}

void VantorApp::CmSendReceive() {}
void VantorApp::CmImport() {}
void VantorApp::CmExport() {}
void VantorApp::CmPrint() {}
void VantorApp::CmPrintSetup() {}
void VantorApp::CmShowExcluded() {}
void VantorApp::CmUnitSettings() {}
void VantorApp::CmConversionDefinitions() {}
void VantorApp::CmCoordinateSystems() {}
