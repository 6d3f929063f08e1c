// The import session (command 113): the importers' conversions offered in the import dialog,
// the files chosen in the open dialog (their folder kept as the next import's), and the run
// of the chosen importer over them into the field book of the editor's current page; then
// the page read again and, when the project reduces automatically, the books reduced.
//
// The importer gets the transformation folder once, before its first file, whether one file
// or several are read: a batch reads transformation files named by its data as a single file
// does.
#include <string.h>

#include <string>
#include <vector>

#include "baselib/sharedheap.h"
#include "bookedit/bookedit.h"
#include "conversions.h"
#include "currentbook.h"
#include "editwindow.h"
#include "importdialogs.h"
#include "importids.h"
#include "objserver/classids.h"
#include "objserver/vstring.h"
#include "progress.h"
#include "projectprompts.h"
#include "recschema/project.h"
#include "vantorapp.h"

namespace {

const DWORD kImportDialogFlags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
const size_t kImportNameBuffer = 4096;
const int32_t kAutomaticReduction = 1;

std::vector<std::string> PathsOf(VLinkList* files) {
    std::vector<std::string> paths;
    if (!files) return paths;
    for (XebListNode* node = files->GetHead(); node; node = node->next)
        if (const char* path = XebNodePointer<char>(node)) paths.push_back(path);
    return paths;
}

void FreePathList(VLinkList* files) {
    if (!files) return;
    for (XebListNode* node = files->GetHead(); node; node = node->next)
        _free(XebNodePointer<char>(node));
    files->Destroy();
}

// The entry's file becomes a copy of the path, the copy before it freed.
void SetEntryFile(FileTypeEntry& entry, const std::string* path) {
    _free(entry.extension);
    entry.extension = path ? CopyText(path->c_str()) : nullptr;
}

} // namespace

void VantorApp::ListImporters(VLinkList* list) {
    ListConverters(list, tdfFolder_.c_str(),
                   [](VMetaClass* meta) { return IsConverterOf(meta, ClassId::VImport); });
}

void VantorApp::CmImport() {
    VBookeditWin* editor = EditorView();
    if (!IsProjectOpen() || !editor) return;
    VLinkList* conversions = CreateConversionList();
    if (!conversions) return;
    ListImporters(conversions);
    ImportDialog dialog(GetMainWindow(), conversions, GetProfile(), GetAppName());
    if (dialog.Execute() != IDOK) {
        FreeConversionList(conversions);
        return;
    }
    const SelectedConversion& chosen = dialog.GetSelection();
    currentEntry_ = FindConversion(conversions, chosen.classId, chosen.description.c_str());
    VLinkList* files = nullptr;
    if (currentEntry_) {
        ProjectFileRequest request;
        request.save = false;
        request.title = LoadString(IDS_IMPORTFILESTITLE);
        request.helpId = IDH_IMPORTFILES;
        request.flags = kImportDialogFlags;
        request.filter = std::string(currentEntry_->description) + LoadString(IDS_ALLFILESFILTER);
        request.initialFolder = importFolder_;
        request.nameBufferSize = kImportNameBuffer;
        files = Prompts().ChooseDataFiles(GetMainWindow(), request);
    }
    if (files) {
        std::vector<std::string> paths = PathsOf(files);
        size_t slash = paths.empty() ? std::string::npos : paths.front().find_last_of('\\');
        if (slash != std::string::npos) importFolder_ = paths.front().substr(0, slash);
        editor->BeginUpdate();
        if (!paths.empty() && RunImportConverter(files)) {
            int32_t reduction = 0;
            if (SvrGetPropValue(project_, ClassId::VProject, ProjectProp::FBReduction, &reduction) &&
                reduction == kAutomaticReduction)
                if (EditWin* window = EditorWindow()) window->ReduceFieldBooks();
        }
        editor->EndUpdate();
        FreePathList(files);
    }
    currentEntry_ = nullptr;
    FreeConversionList(conversions);
}

// False when the ordering of several files was cancelled, and when nothing could be read: no
// importer of the entry's class, or no book behind the current page.
bool VantorApp::RunImportConverter(VLinkList* files) {
    SProgress progress(true, true);
    VBookeditWin* editor = EditorView();
    EditWin* window = EditorWindow();
    if (!currentEntry_ || !editor || !window) return false;
    VXchange::Ctor record = ConverterRecord();
    auto* importer = static_cast<VImport*>(SvrCreateObject(currentEntry_->kind, &record));
    bool ran = false;
    {
        auto* project = static_cast<VProject*>(static_cast<VObject*>(project_));
        CurrentPageBook target(database_, project, editor->GetCurrentPage());
        std::vector<std::string> paths = PathsOf(files);
        bool ordered = true;
        if (importer && target.Found() && paths.size() >= 2) {
            FileOrdering ordering(GetMainWindow(), files);
            ordered = ordering.Execute() == IDOK;
            paths = PathsOf(ordering.GetOrderedList());
        }
        if (importer && target.Found() && ordered) {
            VString* option = nullptr;
            if (SvrForkString(&option)) {
                option->Assign(GetTransformationFolder().c_str());
                importer->SetOptionString(option->AddRef());
            }
            if (paths.empty()) paths.push_back(std::string());
            for (const std::string& path : paths) {
                SetEntryFile(*currentEntry_, path.empty() ? nullptr : &path);
                importer->Import(currentEntry_, database_, target.RawData(), project, target.Book(),
                                 progress.GetProgress());
            }
            if (option) option->Release();
            ran = true;
        }
    }
    if (importer) SvrDeleteObject(importer);
    if (ran) window->ReloadCurrentPageWithProgress();
    return ran;
}
