// The application's response table: every command of the program that the application
// answers, with its enabler. Commands without an enabler are enabled whenever they are
// routed here; the editing commands and the point commands are answered by the view
// windows, so they stay disabled while no such window is open.
#include "framework/help.h"
#include "objserver/objserver.h"
#include "printmanager.h"
#include "recschema/project.h"
#include "resource.h"
#include "vantorapp.h"
#include "winlib/enabler.h"
#include "winlib/window.h"

// Ties command ids to their handlers and enablers, and works out each item's enabled and checked
// state from the project, the view windows and a few flags. Find looks in this table before the
// base class's, so an entry here wins over a base entry for the same event. The enablers change
// nothing but the item they are given, so they can run at any time and in any order. The print and
// help handlers at the end pass their work on to the print manager and to WinHelp.
const TResponse VantorApp::Responses[] = {
    // Project files.
    OnCommand<&SProjectApplication::CmNewProject>(CM_NEWPROJECT),
    OnCommand<&SProjectApplication::CmOpenProject>(CM_OPENPROJECT),
    OnCommand<&SProjectApplication::CmCloseProject>(CM_CLOSEPROJECT),
    OnCommandEnable<&VantorApp::CeProjectOpen>(CM_CLOSEPROJECT),
    OnCommand<&SProjectApplication::CmRenameMoveProject>(CM_RENAMEMOVEPROJECT),
    OnCommandEnable<&VantorApp::CeProjectOpen>(CM_RENAMEMOVEPROJECT),
    OnCommand<&SProjectApplication::CmSnapshotCopy>(CM_SNAPSHOTCOPY),
    OnCommandEnable<&VantorApp::CeProjectOpen>(CM_SNAPSHOTCOPY),
    OnCommand<&SProjectApplication::CmAbandonChanges>(CM_ABANDONCHANGES),
    OnCommandEnable<&VantorApp::CeAbandonChanges>(CM_ABANDONCHANGES),
    OnCommand<&SProjectApplication::CmUpdateBackup>(CM_UPDATEBACKUP),
    OnCommandEnable<&VantorApp::CeProjectOpen>(CM_UPDATEBACKUP),
    // Transfers, import, export and printing.
    OnCommand<&VantorApp::CmSendReceive>(CM_SENDRECEIVE),
    OnCommand<&VantorApp::CmImport>(CM_IMPORT),
    OnCommandEnable<&VantorApp::CeImport>(CM_IMPORT),
    OnCommand<&VantorApp::CmExport>(CM_EXPORT),
    OnCommandEnable<&VantorApp::CeExport>(CM_EXPORT),
    OnCommand<&VantorApp::CmPrint>(CM_PRINT),
    OnCommandEnable<&VantorApp::CePrint>(CM_PRINT),
    OnCommand<&VantorApp::CmPrintSetup>(CM_PRINTSETUP),
    // Views.
    OnCommand<&VantorApp::CmFieldBookEditor>(CM_FIELDBOOKEDITOR),
    OnCommandEnable<&VantorApp::CeProjectOpen>(CM_FIELDBOOKEDITOR),
    OnCommand<&VantorApp::CmReducedCoordinates>(CM_REDUCEDCOORDINATES),
    OnCommandEnable<&VantorApp::CeProjectOpen>(CM_REDUCEDCOORDINATES),
    // Field books.
    OnCommand<&VantorApp::CmNewFieldBook>(CM_NEWFIELDBOOK),
    OnCommandEnable<&VantorApp::CeEditorOpen>(CM_NEWFIELDBOOK),
    OnCommand<&VantorApp::CmReduce>(CM_REDUCE),
    OnCommandEnable<&VantorApp::CeReduce>(CM_REDUCE),
    OnCommand<&VantorApp::CmRenameFieldBook>(CM_RENAMEFIELDBOOK),
    OnCommandEnable<&VantorApp::CeEditorOpen>(CM_RENAMEFIELDBOOK),
    OnCommand<&VantorApp::CmRemoveFieldBook>(CM_REMOVEFIELDBOOK),
    OnCommandEnable<&VantorApp::CeRemoveFieldBook>(CM_REMOVEFIELDBOOK),
    OnCommand<&VantorApp::CmFieldBookSettings>(CM_FIELDBOOKSETTINGS),
    OnCommandEnable<&VantorApp::CeFieldBookSettings>(CM_FIELDBOOKSETTINGS),
    OnCommand<&VantorApp::UseCurrentFieldBook>(CM_USECURRENTFIELDBOOK),
    OnCommandEnable<&VantorApp::CeUseCurrentFieldBook>(CM_USECURRENTFIELDBOOK),
    OnCommand<&VantorApp::UseAllFieldBooks>(CM_USEALLFIELDBOOKS),
    OnCommandEnable<&VantorApp::CeUseAllFieldBooks>(CM_USEALLFIELDBOOKS),
    OnCommand<&VantorApp::ChooseFieldBooks>(CM_FIELDBOOKCOMBINATION),
    OnCommandEnable<&VantorApp::CeFieldBookCombination>(CM_FIELDBOOKCOMBINATION),
    // Points.
    OnCommand<&VantorApp::CmShowExcluded>(CM_SHOWEXCLUDED),
    OnCommandEnable<&VantorApp::CeShowExcluded>(CM_SHOWEXCLUDED),
    // Options.
    OnCommand<&VantorApp::CmUnitSettings>(CM_UNITSETTINGS),
    OnCommand<&VantorApp::CmPreferences>(CM_PREFERENCES),
    OnCommand<&VantorApp::CmConversionDefinitions>(CM_CONVERSIONDEFINITIONS),
    OnCommand<&VantorApp::CmCoordinateSystems>(CM_COORDINATESYSTEMS),
    // Help.
    OnCommand<&VantorApp::CmHelpContents>(CM_HELPCONTENTS),
    OnCommandEnable<&VantorApp::CeHelp>(CM_HELPCONTENTS),
    OnCommand<&VantorApp::CmHelpSearch>(CM_HELPSEARCH),
    OnCommandEnable<&VantorApp::CeHelp>(CM_HELPSEARCH),
    OnCommand<&VantorApp::CmHelpOnHelp>(CM_HELPONHELP),
    OnCommandEnable<&VantorApp::CeHelp>(CM_HELPONHELP),
    OnCommand<&VantorApp::CmAbout>(CM_ABOUT),
};

bool VantorApp::Find(TEventInfo& event) {
    // The base is searched only when nothing here matches; a true result ends the lookup.
    return event.Search(this, Responses) || SProjectApplication::Find(event);
}

void VantorApp::CeProjectOpen(TCommandEnabler& enabler) {
    enabler.Enable(IsProjectOpen());
}

void VantorApp::CeAbandonChanges(TCommandEnabler& enabler) {
    // On NT the item stays disabled even with a project open.
    enabler.Enable(IsProjectOpen() && !IsNT());
}

void VantorApp::CeImport(TCommandEnabler& enabler) {
    // An open project alone is not enough: without the editor window the item is disabled.
    enabler.Enable(IsProjectOpen() && editorWindow_);
}

void VantorApp::CeExport(TCommandEnabler& enabler) {
    // Either source will do. EditorHasRecords is false while the editor is closed, so a project
    // with reduced points can still be exported then.
    enabler.Enable(IsProjectOpen() && (EditorHasRecords() || ReducedPointsExist()));
}

void VantorApp::CePrint(TCommandEnabler& enabler) {
    // The project is not tested here, because the first query already answers false without an
    // editor view. One view with something to print is enough.
    enabler.Enable(EditorHasRecords() || ReducedViewHasRows());
}

void VantorApp::CeEditorOpen(TCommandEnabler& enabler) {
    enabler.Enable(editorWindow_ != nullptr);
}

void VantorApp::CeRemoveFieldBook(TCommandEnabler& enabler) {
    // The last field book cannot be removed: with one page 1 > 1 is false, with two the item is
    // enabled.
    enabler.Enable(editorWindow_ && EditorPageCount() > 1);
}

void VantorApp::CeFieldBookSettings(TCommandEnabler& enabler) {
    // The window can be open with no page chosen (the view then gives -1), which disables the
    // settings.
    enabler.Enable(editorWindow_ && EditorHasCurrentPage());
}

void VantorApp::CeReduce(TCommandEnabler& enabler) {
    // Stricter than the settings item: a current page in an editor without records leaves Reduce
    // disabled.
    enabler.Enable(editorWindow_ && EditorHasCurrentPage() && EditorHasRecords());
}

// Shared by the three field book usage items. They are enabled together by the editor window, and
// each compares the project's one stored value with its own constant. With AllFieldBooks stored,
// CeUseAllFieldBooks checks its item while the other two clear theirs.
void VantorApp::CeFieldBookUsage(TCommandEnabler& enabler, FieldBookUsage usage) {
    enabler.Enable(editorWindow_ != nullptr);
    // Without a project there is no stored usage to read, so the check mark is left as it was; the
    // enabled state is already set above.
    if (!IsProjectOpen()) return;
    int32_t current = -1;
    // A failed read returns before SetCheck, so the starting -1 is not taken for a usage.
    if (!SvrGetPropValue(project_, ClassId::VProject, ProjectProp::FieldBookUsage, &current)) return;
    enabler.SetCheck(current == static_cast<int32_t>(usage) ? TCommandEnabler::Checked
                                                            : TCommandEnabler::Unchecked);
}

void VantorApp::CeUseCurrentFieldBook(TCommandEnabler& enabler) {
    CeFieldBookUsage(enabler, FieldBookUsage::CurrentFieldBook);
}

void VantorApp::CeUseAllFieldBooks(TCommandEnabler& enabler) {
    CeFieldBookUsage(enabler, FieldBookUsage::AllFieldBooks);
}

void VantorApp::CeFieldBookCombination(TCommandEnabler& enabler) {
    CeFieldBookUsage(enabler, FieldBookUsage::Combination);
}

void VantorApp::CeShowExcluded(TCommandEnabler& enabler) {
    // Either window is enough, since the flag is kept by the application and not by one view. The
    // check mark follows the flag even while the item is disabled.
    enabler.Enable(editorWindow_ || reducedWindow_);
    enabler.SetCheck(showExcluded_ ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
}

// The help file is known only when the program's ".HLP" file exists.
void VantorApp::CeHelp(TCommandEnabler& enabler) {
    enabler.Enable(!GetHelpFile().empty());
}

void VantorApp::CmHelpContents() {
    TWindow* main = GetMainWindow();
    // Without a main window, help is called with a null owner handle; the two handlers below do
    // the same.
    WinHelp(main ? main->GetHandle() : nullptr, HELP_CONTENTS, 0);
}

void VantorApp::CmHelpSearch() {
    static const char kEmpty[] = "";
    TWindow* main = GetMainWindow();
    // HELP_PARTIALKEY takes its key as a pointer inside the integer argument, hence the cast. The
    // static array keeps that pointer valid after this function returns.
    WinHelp(main ? main->GetHandle() : nullptr, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(kEmpty));
}

void VantorApp::CmHelpOnHelp() {
    TWindow* main = GetMainWindow();
    WinHelp(main ? main->GetHandle() : nullptr, HELP_HELPONHELP, 0);
}

void VantorApp::CmPrint() {
    // CePrint looks only at the views and not at the manager, so the manager is tested here;
    // without one the command does nothing.
    if (printManager_) printManager_->Print();
}

void VantorApp::CmPrintSetup() {
    // The table gives this command no enabler, so it can arrive with no project or view open, and
    // this test is the one condition on it.
    if (printManager_) printManager_->Setup(nullptr);
}
