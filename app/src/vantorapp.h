// VantorApp: the program's one application object. It brings the program up in a fixed
// order (title, splash window, main window, object server, printer, program folders,
// current transformation, database and schema objects, import and export folders, the
// field book settings' first-run defaults), holds every object it made for the whole run,
// answers the program's commands and their enablers, and takes everything down again in
// order: the folders written back, the objects deleted, the object server left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objserver/objects.h"
#include "projectapp.h"
#include "recschema/project.h"

class ADecoratedMDIFrame;
class VDB;
class SSplashWindow;
class VFmtParseAll;
class VString;
class VantorMDIClient;
class VPointview;
class VProgress;
class VLinkList;
struct XebListNode;
struct FileTypeEntry;
class VExport;
enum class ExportSource : int;
class VBookeditWin;
class EditWin;
class PrintManager;

// The values of the project's "FieldBook Usage": which field books the views use.
enum class FieldBookUsage : int32_t { CurrentFieldBook = 0, AllFieldBooks = 1, Combination = 2 };

class VantorApp : public SProjectApplication {
public:
    static const size_t kMostListedFieldBooks = 25;

    VantorApp();
    ~VantorApp() override;

    bool Find(TEventInfo& event) override;
    TControlBar* CreateControlBar(TDecoratedFrame* frame) override;
    TStatusBar* CreateStatusBar(TDecoratedFrame* frame) override;
    void InitMainWindow() override;
    void InitInstance() override;
    int TermInstance(int status) override;

    bool ProjectCreated() override;
    bool ProjectOpened() override;
    bool ProjectClosing() override;
    bool CanOpenStore(const char* folder, std::string* problem) override;
    bool IsStoreInUse(const char* folder, std::string* problem) override;
    std::string StoreProblem() override { return storeProblem_; }
    virtual void SetPrintTitle();
    virtual void SaveViews();
    virtual void RestoreViews();

    // The frame's services: a change of the Windows settings, the field books that the Field
    // Book menu lists, and the choice of one of them.
    void RegionalSettingsChanged(const char* section);
    // The field book names of the open project in list order (at most `most`) and the
    // editor's current page (-1 for none); false while there is no project or no editor.
    virtual bool ListFieldBooks(std::vector<std::string>& names, int& currentPage, size_t most);
    virtual void SelectFieldBookPage(int index);
    // The editor's window and view while the window is open, else none.
    EditWin* EditorWindow() const;
    VBookeditWin* EditorView() const;
    // Reduction runs and the reduced point list: the points a book's reducer appended after
    // lastBefore moved by the book's calculated plane transformation (when it asks for it), the
    // list put in point id order after a run (cancellable), the window's caption, and the
    // editor's notice that its current page changed.
    void TransformNewPoints(VRtti* book, int32_t bookId, XebListNode* lastBefore);
    void RebuildReducedPoints(VProgress* progress);
    void UpdateReducedCaption();
    void FieldBookPageChanged();
    // The choices of the field books in use (commands 413 to 415); each rebuilds the list.
    void UseCurrentFieldBook();
    void UseAllFieldBooks();
    void ChooseFieldBooks();
    void RefreshReducedPoints();
    // The import session: the importers' conversions appended to the list, and the current
    // entry's importer run over the chosen files (a list of full paths) into the current
    // page's book; false when the ordering of several files was cancelled or nothing could be
    // read.
    void ListImporters(VLinkList* list);
    bool RunImportConverter(VLinkList* files);
    // The export session: the exporters' conversions appended to the list, and the current
    // entry's exporter run over the source into the file chosen. Each source deletes the
    // exporter before it returns.
    void ListExporters(VLinkList* list);
    void RunExportConverter(ExportSource source);
    void ExportFieldBook(VExport* exporter);
    void ExportReducedPoints(VExport* exporter);
    // The message of an export that wrote nothing (answer 0) and was not cancelled.
    void ReportExportFailure(uint32_t answer, bool cancelled);
    // The MDI client's notice that a child window is about to be destroyed.
    void ChildClosing(HWND child);

    // While the transfer window runs, closing the main window asks it to close first and ends
    // the program once it has (sendreceive.cpp).
    bool CanClose() override;

    const std::string& GetTitle() const { return titleText_; }
    bool IsProjectOpen() const { return project_ != nullptr; }
    bool IsNT() const { return isNT_; }
    VFmtParseAll* GetUnitSettings() const { return currentUnits_; }
    VObject* GetCurrentTransformation() const { return currentTransformation_; }
    VDB* GetDatabase() const { return database_; }
    VObject* GetSchemaRoot() const { return schemaRoot_; }
    VObject* GetPrinterObject() const { return printer_; }
    const std::string& GetImportFolder() const { return importFolder_; }
    const std::string& GetExportFolder() const { return exportFolder_; }
    const std::string& GetTdfFolder() const { return tdfFolder_; }
    const std::string& GetYdfFolder() const { return ydfFolder_; }
    ADecoratedMDIFrame* GetFrame() const;
    SSplashWindow* GetSplash() const { return splash_.get(); }

    // The folder of transformation files, looked up afresh (framework/transformfolder.h):
    // the registry value "XFMDir", else the coordinate system manager's folder; empty when the
    // value is there but unusable.
    static std::string GetTransformationFolder();

protected:
    // The command handlers and enablers of the response table.
    void CmSendReceive();
    void CmImport();
    void CmExport();
    void CmPrint();
    void CmPrintSetup();
    void CmFieldBookEditor();
    void CmReducedCoordinates();
    void CmNewFieldBook();
    void CmReduce();
    void CmRenameFieldBook();
    void CmRemoveFieldBook();
    void CmFieldBookSettings();
    void CmShowExcluded();
    void CmUnitSettings();
    void CmPreferences();
    void CmConversionDefinitions();
    void CmCoordinateSystems();
    void CmHelpContents();
    void CmHelpSearch();
    void CmHelpOnHelp();
    void CmAbout();

    void CeProjectOpen(TCommandEnabler& enabler);
    void CeAbandonChanges(TCommandEnabler& enabler);
    void CeImport(TCommandEnabler& enabler);
    void CeExport(TCommandEnabler& enabler);
    void CePrint(TCommandEnabler& enabler);
    void CeEditorOpen(TCommandEnabler& enabler);
    void CeRemoveFieldBook(TCommandEnabler& enabler);
    void CeFieldBookSettings(TCommandEnabler& enabler);
    void CeReduce(TCommandEnabler& enabler);
    void CeUseCurrentFieldBook(TCommandEnabler& enabler);
    void CeUseAllFieldBooks(TCommandEnabler& enabler);
    void CeFieldBookCombination(TCommandEnabler& enabler);
    void CeShowExcluded(TCommandEnabler& enabler);
    void CeHelp(TCommandEnabler& enabler);

    // What the enablers ask of the open views and of the project.
    bool EditorHasRecords() const;
    bool EditorHasCurrentPage() const;
    int EditorPageCount() const;
    // The open project's reduced point list holds a point.
    bool ReducedPointsExist() const;
    bool ReducedViewHasRows() const;
    void CeFieldBookUsage(TCommandEnabler& enabler, FieldBookUsage usage);

    // Start-up steps. The class servers are those of the program's list file.
    virtual void RegisterClassServers();
    void CreateUnitSettings();
    void CreateProgramFolders();
    void ReadCurrentTransformation();
    void ReadImportExportFolders();
    // Gives the open project's container back to the store and closes the store.
    void ReleaseProjectAndCloseStore();
    void DeleteObjects();
    // Marks the editor's pages busy while its window goes.
    void EditorBeginUpdate();

    // The view windows: a view's place (the saved text, or the top or bottom half of the MDI
    // client in a new project or with none saved), the reduced point view when its window is
    // open, the reduced window's caption and the rebuild of the reduced point list.
    RECT ViewPlacement(VString* saved, bool topHalf) const;
    VPointview* ReducedView() const;
    // The reduced point list rebuilt from the stored points of the field books in use, the
    // list written from entries in their order, and one entry inserted into the list in point
    // id order (the reference consumed).
    void CollectReducedPoints(VProgress* progress);
    std::vector<int32_t> PointListsInUse();
    void WriteReducedPoints(VLinkList* points, const std::vector<ReducedPointEntry>& entries);
    bool InsertReducedPoint(uint32_t objectId, VString* pointId);
    void SetLocked(bool locked);

    // The project's store: its container and lists, its first field book, and the store let go.
    bool CreateProjectObjects();
    bool CreateFirstFieldBook(VString* profile);
    void AbandonStore();
    // Closes a store that an earlier close left open; false while it still cannot be closed.
    bool CloseStore();
    void NoteStoreProblem();

    // The open project's container (held from the store, never deleted) and the view windows.
    VRtti* project_ = nullptr;
    // The printer object, none while its class is not registered, and the print commands' link
    // to it (made with it at start-up, kept for the whole run).
    VObject* printer_ = nullptr;
    std::unique_ptr<PrintManager> printManager_;
    TWindow* editorWindow_ = nullptr;
    TWindow* reducedWindow_ = nullptr;
    int newProject_ = 0;
    int showExcluded_ = 1;
    // The folders the import and export dialogs start in.
    std::string importFolder_, exportFolder_;

private:
    VString* title_ = nullptr;
    std::string titleText_;
    VFmtParseAll* ownUnits_ = nullptr;
    VFmtParseAll* currentUnits_ = nullptr;
    VObject* currentTransformation_ = nullptr;
    VDB* database_ = nullptr;
    VObject* schemaRoot_ = nullptr;
    bool storeOpen_ = false; // the database object has a project folder open
    std::string storeProblem_;
    FileTypeEntry* currentEntry_ = nullptr; // the chosen conversion, while an import or export runs
    VString* editorPlacement_ = nullptr;
    VString* reducedPlacement_ = nullptr;
    char folderNames_[3][80] = {};
    std::string tdfFolder_, ydfFolder_;
    bool isNT_ = false;
    std::unique_ptr<SSplashWindow> splash_;
    VantorMDIClient* client_ = nullptr;
    // Send/Receive: the transfer window runs (modal, over the main window), and the main window
    // was asked to close meanwhile.
    bool transferRunning_ = false;
    bool closeAfterTransfer_ = false;

    static const TResponse Responses[];
};
