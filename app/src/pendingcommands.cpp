// Commands and view services whose work comes with parts of the program that are not built
// yet: the field book editor's window, field book management, reductions, import and export,
// printing and the plug-in dialogs. Each command is routed and enabled as it will be, and
// does nothing when chosen; no editor window exists, so the editor queries answer for a
// program without it.
#include "vantorapp.h"

bool VantorApp::ListFieldBooks(std::vector<std::string>&, int& currentPage, size_t) {
    currentPage = -1;
    return false;
}

void VantorApp::SelectFieldBookPage(int) {}
void VantorApp::EditorBeginUpdate() {}

bool VantorApp::EditorHasRecords() const {
    return false;
}
bool VantorApp::EditorHasCurrentPage() const {
    return false;
}
int VantorApp::EditorPageCount() const {
    return 0;
}
bool VantorApp::ReducedPointsExist() const {
    return false;
}

void VantorApp::CmSendReceive() {}
void VantorApp::CmImport() {}
void VantorApp::CmExport() {}
void VantorApp::CmPrint() {}
void VantorApp::CmPrintSetup() {}
void VantorApp::CmFieldBookEditor() {}
void VantorApp::CmNewFieldBook() {}
void VantorApp::CmReduce() {}
void VantorApp::RefreshReducedPoints() {}
void VantorApp::CmRenameFieldBook() {}
void VantorApp::CmRemoveFieldBook() {}
void VantorApp::CmFieldBookSettings() {}
void VantorApp::UseCurrentFieldBook() {}
void VantorApp::UseAllFieldBooks() {}
void VantorApp::ChooseFieldBooks() {}
void VantorApp::CmShowExcluded() {}
void VantorApp::CmUnitSettings() {}
void VantorApp::CmConversionDefinitions() {}
void VantorApp::CmCoordinateSystems() {}
