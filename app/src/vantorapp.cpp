// The application object's life: construction, start-up in its fixed order, termination
// and destruction.
#include "vantorapp.h"

#include <stdio.h>
#include <string.h>

#include "classservices.h"
#include "dbstore/dbstore.h"
#include "fieldbookdefaults.h"
#include "framework/transformfolder.h"
#include "mainframe.h"
#include "objserver/objserver.h"
#include "printmanager.h"
#include "resource.h"
#include "splashwindow.h"
#include "unitsettings.h"

namespace {

// Brings the application object up and takes it down. InitInstance depends on its order: the title
// is loaded before the main window that shows it, the class servers are registered before the
// printer, database and schema objects are created, and the data folder is set before the import
// and export folders that default to it. TermInstance lets go of the project before deleting the
// database, and leaves the object server last. DeleteObjects clears each pointer it deletes, so
// the destructor can call it again after a normal run.
const char kApplicationSection[] = "VantorApp";
const char kCoordSysSection[] = "COORDSYS";
const char kImportDirectory[] = "ImportDirectory";
const char kExportDirectory[] = "ExportDirectory";
const char kProjectExtension[] = "TPQ";

const UINT kSplashTimeout = 3000; // milliseconds
const int kSplashVersionX = 520;  // pixels of the splash picture
const int kSplashVersionY = 260;
const int kMostRecentFiles = 10;

bool EnvironmentIsNT() {
    char value[32] = {};
    DWORD length = GetEnvironmentVariableA("OS", value, sizeof value);
    // A missing variable gives 0, and a value too long for the buffer gives the size needed, which
    // is at least 32; both count as not NT.
    return length > 0 && length < sizeof value && strcmp(value, "Windows_NT") == 0;
}

} // namespace

VantorApp::VantorApp() : SProjectApplication(kApplicationSection) {
    isNT_ = EnvironmentIsNT();
    snprintf(folderNames_[0], sizeof folderNames_[0], "%s", "Data");
    snprintf(folderNames_[1], sizeof folderNames_[1], "%s", "Tdf");
    snprintf(folderNames_[2], sizeof folderNames_[2], "%s", "Ydf");
    // Runs in the body because it needs the base class's profile and sets members whose
    // initializers must already have run.
    CreateUnitSettings();
}

VantorApp::~VantorApp() {
    splash_.reset();
    // What a run that never reached its termination made.
    DeleteObjects();
    // The placements and the title are given up by Release here; DeleteObjects does not touch
    // them.
    if (editorPlacement_) editorPlacement_->Release();
    if (reducedPlacement_) reducedPlacement_->Release();
    if (title_) title_->Release();
}

std::string VantorApp::GetTransformationFolder() {
    return FindTransformationFolder().path;
}

void VantorApp::CreateUnitSettings() {
    ownUnits_ = CreateApplicationUnitSettings(GetProfile().GetFileName().c_str());
    // Both pointers name the same object at first; only ownUnits_ is ever deleted.
    currentUnits_ = ownUnits_;
}

ADecoratedMDIFrame* VantorApp::GetFrame() const {
    // Null while there is no main window or when it is of another type.
    return dynamic_cast<ADecoratedMDIFrame*>(GetMainWindow());
}

void VantorApp::InitMainWindow() {
    client_ = new VantorMDIClient(*this);
    auto* frame = new ADecoratedMDIFrame(*this, titleText_.c_str(), IDM_MAIN, *client_, CM_REOPENPROJECT,
                                         kMostRecentFiles);
    frame->Attr.AccelTable = IDA_MAIN;
    frame->SetIconResource(this, IDI_PROGRAM);
    SetMainWindow(frame);
}

void VantorApp::InitInstance() {
    titleText_ = LoadString(IDS_TITLE);
    // Kept as a string object beside titleText_, which supplies the plain text for the frame and
    // the application name.
    title_ = SvrCreateStringW(titleText_.c_str(), 0, -1);
    SetName(titleText_.c_str());

    splash_.reset(new SSplashWindow(IDB_SPLASH, *this, kSplashTimeout, kSplashVersionX, kSplashVersionY));
    splash_->ShowSplash();
    splash_->DrawVersionText();

    SProjectApplication::InitInstance();

    RegisterClassServers();

    VPrinter::Ctor printer = {{0}, GetName()};
    printer_ = SvrCreateObject(ClassId::VPrinter, &printer);
    // Needs the main window and the printer object, so it follows the steps that make both.
    printManager_.reset(new PrintManager(GetMainWindow(), static_cast<VPrinter*>(printer_)));

    CreateProgramFolders();
    ReadCurrentTransformation();

    database_ = static_cast<VDB*>(SvrCreateObject(ClassId::VDB, nullptr));
    project_ = nullptr;
    editorWindow_ = nullptr;
    reducedWindow_ = nullptr;
    schemaRoot_ = SvrCreateObject(ClassId::VVantorSchema, nullptr);

    SetProjectExtension(kProjectExtension);
    SetFileFilter(LoadString(IDS_PROJECTFILTER));
    ReadImportExportFolders();
    WriteDefaultFieldBookSettings(GetProfile(), *this);

    // Takes the splash window down when start-up ends, even if its 3000 milliseconds are not over.
    splash_.reset();
}

// The object server loads every class server of its list file now; classes of servers that
// are not there are simply not registered, and creating them yields nothing.
void VantorApp::RegisterClassServers() {
    SvrRegisterClient(LoadString(IDS_SERVERLIST).c_str());
}

void VantorApp::CreateProgramFolders() {
    std::string program = GetFileName();
    // "C:\Prog\app.exe" gives the program folder "C:\Prog" and, below, the data folder
    // "C:\Prog\Data".
    size_t slash = program.find_last_of('\\');
    SetProgramFolder(slash == std::string::npos ? std::string() : program.substr(0, slash));
    std::string paths[3];
    for (int i = 0; i < 3; ++i) {
        // Room for a folder of 259 characters, the backslash, a name of 79 and the terminator: 340
        // in all.
        char path[MAX_PATH + 80];
        snprintf(path, sizeof path, "%s\\%s", GetProgramFolder(), folderNames_[i]);
        paths[i] = path;
        // A folder that can be neither found nor made leaves its commands to report the
        // path they cannot use; start-up goes on.
        EnsureFolder(paths[i]);
    }
    // The indexes follow the order in which the constructor filled folderNames_.
    SetDataFolder(paths[0]);
    tdfFolder_ = paths[1];
    ydfFolder_ = paths[2];
}

void VantorApp::ReadCurrentTransformation() {
    // The coordinate system object serves only to load the transformation and is deleted here; the
    // loaded transformation stays until DeleteObjects. Without the class, currentTransformation_
    // is left as it was.
    VObject* coordinateSystems = SvrCreateObject(ClassId::VCoordSys, nullptr);
    if (!coordinateSystems) return;
    currentTransformation_ = static_cast<VCoordSys*>(coordinateSystems)
                                 ->LoadCurrent(GetProfile().GetFileName().c_str(), kCoordSysSection);
    SvrDeleteObject(coordinateSystems);
}

void VantorApp::ReadImportExportFolders() {
    // Both start as the data folder, and a stored value that is not empty replaces each
    // separately. TermInstance writes both back, so a default is stored too.
    importFolder_ = exportFolder_ = GetDataFolder();
    std::string stored = GetProfile().ReadString(GetAppName().c_str(), kImportDirectory);
    if (!stored.empty()) importFolder_ = stored;
    stored = GetProfile().ReadString(GetAppName().c_str(), kExportDirectory);
    if (!stored.empty()) exportFolder_ = stored;
}

int VantorApp::TermInstance(int status) {
    GetProfile().WriteString(GetAppName().c_str(), kImportDirectory, importFolder_.c_str());
    GetProfile().WriteString(GetAppName().c_str(), kExportDirectory, exportFolder_.c_str());
    ReleaseProjectAndCloseStore();
    DeleteObjects();
    // The result is held so that the object server can be left after the base class has finished.
    int result = SProjectApplication::TermInstance(status);
    SvrUnregisterClient();
    return result;
}

void VantorApp::ReleaseProjectAndCloseStore() {
    if (!project_) return;
    if (database_) {
        // The container belongs to the store, so it goes back before the store closes and is never
        // deleted.
        database_->ReleaseContainer(project_);
        database_->Close();
    }
    project_ = nullptr;
}

void VantorApp::DeleteObjects() {
    SvrDeleteObject(currentTransformation_);
    currentTransformation_ = nullptr;
    SvrDeleteObject(database_);
    database_ = nullptr;
    SvrDeleteObject(schemaRoot_);
    schemaRoot_ = nullptr;
    // The print manager was given the printer object, so it goes first.
    printManager_.reset();
    if (printer_) SvrDeleteObject(printer_);
    printer_ = nullptr;
    DeleteUnitSettings(ownUnits_);
    // Both are cleared, since currentUnits_ may name the object just deleted.
    ownUnits_ = currentUnits_ = nullptr;
}

void VantorApp::RegionalSettingsChanged(const char* section) {
    // Windows names the changed section; only "intl", in upper or lower case, concerns the
    // formatters.
    if (!section || _stricmp(section, "intl") != 0) return;
    if (currentUnits_) ReadRegionalUnitSettings(currentUnits_);
    // The hooks run after the formatters have been updated, and only with a project open.
    if (IsProjectOpen()) SvrCallHookChain(hmIntlChanged, nullptr);
}

void VantorApp::ChildClosing(HWND child) {
    if (editorWindow_ && editorWindow_->GetHandle() == child) {
        // Called while editorWindow_ is still set; the pointer is then cleared so that nothing
        // uses the window once it is destroyed.
        EditorBeginUpdate();
        editorWindow_ = nullptr;
    } else if (reducedWindow_ && reducedWindow_->GetHandle() == child) {
        reducedWindow_ = nullptr;
    }
}
