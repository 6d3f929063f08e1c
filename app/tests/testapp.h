// The application object of the in-process tests: the program's application, started once
// for the whole test program (the object server takes one client per process), with what the
// tests need to stand in for the parts of a project that are not there: a field book list,
// the choice of an editor page and the auto-update count; and the seams of the project
// commands: the data folder, a printer object, a failing copy of companion folders.
#pragma once

#include <string>
#include <vector>

#include "classservices.h"
#include "printmanager.h"
#include "vantorapp.h"

class TestVantorApp : public VantorApp {
public:
    bool ListFieldBooks(std::vector<std::string>& names, int& currentPage, size_t most) override;
    void SelectFieldBookPage(int index) override {
        selectedPages.push_back(index);
        VantorApp::SelectFieldBookPage(index);
    }

    // Stands in for an open project container (never called through) or none.
    void SetProjectForTest(VRtti* project) { project_ = project; }
    void SetDataFolderForTest(const std::string& folder) { SetDataFolder(folder); }
    void SetProgramFolderForTest(const std::string& folder) { SetProgramFolder(folder); }
    void ForgetSuggestedName() { lastSuggestedName_.clear(); }
    // The open project's container (none when closed) and the reduced window's caption.
    VRtti* ProjectForTest() const { return project_; }
    void UpdateReducedCaptionForTest() { UpdateReducedCaption(); }
    void CollectReducedPointsForTest(VProgress* progress) { CollectReducedPoints(progress); }
    void RefreshReducedPointsForTest() { RefreshReducedPoints(); }
    void UseAllFieldBooksForTest() { UseAllFieldBooks(); }
    void SetImportFolderForTest(const std::string& folder) { importFolder_ = folder; }
    void SetExportFolderForTest(const std::string& folder) { exportFolder_ = folder; }
    // The printer object in use (none: no printer); the caller keeps it.
    void SetPrinterForTest(VObject* printer) {
        printer_ = printer;
        printManager_.reset(new PrintManager(GetMainWindow(), static_cast<VPrinter*>(printer)));
    }
    // The entry of this name (a project file or companion folder) fails to be copied or moved.
    std::string failTransferOf;
    // The store answers that it could not be closed (an object it could not write).
    bool failStoreClose = false;
    bool ProjectClosing() override { return VantorApp::ProjectClosing() && !failStoreClose; }

    bool listFieldBooks = false;
    std::vector<std::string> fieldBooks;
    int currentPage = -1;
    std::vector<int> selectedPages;

protected:
    // The program's list with the stand-ins in place of the plug-ins they stand in for.
    void RegisterClassServers() override;
    bool TransferEntry(VDirectory* from, const std::string& name, VDirectory* to, const std::string& newName,
                       bool copy) override;
};

// The tests' own class-server list, one library a line: the program's list with the stand-in
// library (full path) in place of the plug-ins it stands in for.
std::vector<std::string> TestServerList();

// The started application; the test program's main starts it before the first test and
// takes it down after the last.
TestVantorApp& App();
HWND MainFrame();
