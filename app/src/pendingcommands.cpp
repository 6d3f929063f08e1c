// Commands and view services whose work comes with parts of the program that are not built
// yet: export and printing. Each command is routed and enabled
// as it will be, and does nothing when chosen.
#include "vantorapp.h"

bool VantorApp::ReducedPointsExist() const {
    return false;
}

void VantorApp::CmExport() {}
void VantorApp::CmPrint() {}
void VantorApp::CmPrintSetup() {}
