// The export session (command 114): the source and conversion chosen in the export dialog,
// the output file in the save dialog (its folder kept as the next export's), and the chosen
// exporter run over the current page's field book or over a temporary point list of the
// reduced points marked for output.
//
// The temporary point list lives in the project's store only while the export runs: its
// records and the list itself are deleted again on every way out. Only the data-collector
// field book exporters (kinds of 0x4504 and 0x450D) are handed the field book before Export:
// the others have another operation in that place.
#include <string.h>

#include <string>
#include <vector>

#include "baselib/sharedheap.h"
#include "bookedit/bookedit.h"
#include "conversions.h"
#include "currentbook.h"
#include "dbstore/dbstore.h"
#include "exportdialog.h"
#include "exportids.h"
#include "framework/messagebox.h"
#include "importids.h"
#include "messagetext.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/nullreal.h"
#include "objserver/vstring.h"
#include "progress.h"
#include "projectprompts.h"
#include "recschema/lists.h"
#include "recschema/project.h"
#include "recschema/redcoord.h"
#include "resource.h"
#include "vantorapp.h"

namespace {

const DWORD kExportDialogFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP;
const char kExportExtension[] = "vqx";
const char kPointIdIndex[] = "PointID";
const UINT kDuplicateQuestion = MB_YESNO | MB_ICONEXCLAMATION;

int32_t IdOf(VObject* object) {
    int32_t id = kNullObjectId;
    if (object) SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id);
    return id;
}

// The values an exported reduced point carries over.
struct PointValues {
    VString* pointId = nullptr;
    VString* featureCode = nullptr;
    double xyz[3] = {objsvr::NullReal(), objsvr::NullReal(), objsvr::NullReal()};
    double llh[3] = {objsvr::NullReal(), objsvr::NullReal(), objsvr::NullReal()};
    ~PointValues() {
        if (pointId) pointId->Release();
        if (featureCode) featureCode->Release();
    }
    void Read(VRtti* point) {
        SvrGetPropValue(point, ClassId::VRedCoord, RedCoordProp::PointId, &pointId);
        SvrGetPropValue(point, ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
        SvrGetPropValue(point, ClassId::VRedCoord, RedCoordProp::FeatureCode, &featureCode);
        SvrGetPropValue(point, ClassId::VRedCoord, RedCoordProp::LLH, llh);
    }
    void Write(VRtti* point) {
        SvrSetPropValue(point, ClassId::VRedCoord, RedCoordProp::PointId, &pointId);
        SvrSetPropValue(point, ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
        SvrSetPropValue(point, ClassId::VRedCoord, RedCoordProp::FeatureCode, &featureCode);
        SvrSetPropValue(point, ClassId::VRedCoord, RedCoordProp::LLH, llh);
    }
};

// The temporary point list of a reduced export: made in the store at once, and deleted with
// every record put into it when it goes.
class TemporaryPointList {
public:
    explicit TemporaryPointList(VDB* store)
        : store_(store),
          list_(static_cast<VDBContainerBase*>(store->CreateContainer(ClassId::VPointList, nullptr))) {
        if (list_) list_->SetIndex(kPointIdIndex);
    }
    ~TemporaryPointList() {
        if (!list_) return;
        for (int32_t id : members_)
            store_->DeleteObject(id);
        int32_t id = IdOf(list_);
        store_->ReleaseContainer(list_);
        store_->DeleteContainer(id);
    }
    TemporaryPointList(const TemporaryPointList&) = delete;
    TemporaryPointList& operator=(const TemporaryPointList&) = delete;

    VDBContainerBase* get() const { return list_; }
    bool Holds(VString* pointId) const {
        const char* text = pointId ? pointId->GetText() : "";
        return list_->FindByKey(text) != kNullObjectId;
    }
    // A new reduced point record with the values, put into the list.
    void Add(PointValues& values) {
        VObject* point = store_->CreateObject(ClassId::VRedCoord, nullptr);
        if (!point) return;
        int32_t id = IdOf(point);
        values.Write(static_cast<VRtti*>(point));
        members_.push_back(id);
        list_->Put(id, nullptr);
        store_->ReleaseObject(point);
    }

private:
    VDB* store_;
    VDBContainerBase* list_;
    std::vector<int32_t> members_;
};

} // namespace

// Only a project whose store is open has a point list to ask.
bool VantorApp::ReducedPointsExist() const {
    if (!project_ || !storeOpen_) return false;
    VLinkList* points = static_cast<VProject*>(static_cast<VObject*>(project_))->GetReducedPointList();
    return points && points->GetCount() > 0;
}

void VantorApp::ListExporters(VLinkList* list) {
    ListConverters(list, tdfFolder_.c_str(),
                   [](VMetaClass* meta) { return IsConverterOf(meta, ClassId::VExport); });
}

void VantorApp::CmExport() {
    if (!IsProjectOpen()) return;
    ExportDialog dialog(GetMainWindow(), GetProfile(), GetAppName(), tdfFolder_, EditorHasRecords(),
                        ReducedPointsExist());
    if (dialog.Execute() != IDOK) return;
    VLinkList* conversions = CreateConversionList();
    if (!conversions) return;
    ListExporters(conversions);
    const SelectedConversion& chosen = dialog.GetSelection();
    currentEntry_ = FindConversion(conversions, chosen.classId, chosen.description.c_str());
    if (currentEntry_) RunExportConverter(dialog.GetSource());
    currentEntry_ = nullptr;
    FreeConversionList(conversions);
}

void VantorApp::RunExportConverter(ExportSource source) {
    ProjectFileRequest request;
    request.save = true;
    request.title = LoadString(IDS_EXPORTFILETITLE);
    request.helpId = IDH_EXPORTFILE;
    request.flags = kExportDialogFlags;
    request.filter = std::string(currentEntry_->description) + LoadString(IDS_ALLFILESFILTER);
    request.initialFolder = exportFolder_;
    request.defaultExtension = kExportExtension;
    VLinkList* chosen = Prompts().ChooseDataFiles(GetMainWindow(), request);
    if (!chosen) return;
    std::string path = chosen->GetHead() ? XebNodePointer<char>(chosen->GetHead()) : "";
    for (XebListNode* node = chosen->GetHead(); node; node = node->next)
        _free(XebNodePointer<char>(node));
    chosen->Destroy();
    _free(currentEntry_->extension);
    currentEntry_->extension = path.empty() ? nullptr : CopyText(path.c_str());
    size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos) exportFolder_ = path.substr(0, slash);

    VXchange::Ctor record = ConverterRecord();
    auto* exporter = static_cast<VExport*>(SvrCreateObject(currentEntry_->kind, &record));
    if (!exporter) return; // a class that cannot be made writes nothing
    if (source == ExportSource::FieldBook)
        ExportFieldBook(exporter);
    else
        ExportReducedPoints(exporter);
}

// An exporter answers 0 when it wrote nothing (its file is then not there, and a file that
// was at the path before is kept): unless the user cancelled, the program says so, after the
// exporter's own messages and once the progress text is gone.
void VantorApp::ReportExportFailure(uint32_t answer, bool cancelled) {
    if (answer || cancelled || !currentEntry_) return;
    ShowMessage(MessageText(IDS_EXPORTFAILED, {currentEntry_->extension ? currentEntry_->extension : ""}));
}

void VantorApp::ExportFieldBook(VExport* exporter) {
    uint32_t answer = 1;
    bool cancelled = false;
    {
        SProgress progress(true, true);
        VBookeditWin* editor = EditorView();
        auto* project = static_cast<VProject*>(static_cast<VObject*>(project_));
        CurrentPageBook source(database_, project, editor ? editor->GetCurrentPage() : 0);
        if (source.Found() && source.RawData()->Count() > 0) {
            VMetaClass* meta = exporter->GetMetaClass();
            if (meta && (meta->IsKindOf(ClassId::VExpVQX) || meta->IsKindOf(ClassId::VExpVQX57)))
                static_cast<VExpVQX57*>(exporter)->SetFieldBook(source.Book());
            VString* profile = SvrCreateStringW(GetProfile().GetFileName().c_str(), 0, -1);
            answer = exporter->Export(currentEntry_, database_, source.RawData(), project,
                                      progress.GetProgress(), &profile);
            if (profile) profile->Release();
        }
        cancelled = progress.IsCancelled();
    }
    SvrDeleteObject(exporter);
    ReportExportFailure(answer, cancelled);
}

void VantorApp::ExportReducedPoints(VExport* exporter) {
    uint32_t answer = 1;
    bool cancelled = false;
    auto* project = static_cast<VProject*>(static_cast<VObject*>(project_));
    {
        SProgress progress(true, true);
        std::string text = LoadString(IDS_BUILDINGREDUCED);
        TemporaryPointList temporary(database_);
        VLinkList* points = project->GetReducedPointList();
        BOOL warn = FALSE;
        SvrGetPropValue(project_, ClassId::VProject, ProjectProp::WarnDuplicates, &warn);
        bool asked = false, stopped = !temporary.get() || !points;
        uint32_t total = points ? points->GetCount() : 0, done = 0;
        for (XebListNode* node = points ? points->GetHead() : nullptr; node && !stopped; node = node->next) {
            const auto& entry = *static_cast<const ReducedPointEntry*>(XebNodeElement(node));
            VObject* point = database_->GetObject(int32_t(entry.objectId), 0);
            if (!point) continue;
            BOOL include = FALSE;
            SvrGetPropValue(static_cast<VRtti*>(point), ClassId::VRedCoord, RedCoordProp::IncludeOutput,
                            &include);
            if (include) {
                PointValues values;
                values.Read(static_cast<VRtti*>(point));
                if (!asked && warn && temporary.Holds(values.pointId)) {
                    HWND owner = GetMainWindow() ? GetMainWindow()->GetHandle() : nullptr;
                    stopped = SMessageBox(owner, LoadString(IDS_DUPLICATEPOINTS).c_str(),
                                          kDuplicateQuestion) != IDYES;
                    asked = true;
                }
                if (!stopped) {
                    temporary.Add(values);
                    stopped = progress.Progress(SvrCreateStringW(text.c_str(), 0, -1),
                                                ProgressPercentage(++done, total));
                }
            }
            database_->ReleaseObject(point);
        }
        if (!stopped && temporary.get()->Count() > 0) {
            VString* profile = SvrCreateStringW(GetProfile().GetFileName().c_str(), 0, -1);
            answer = exporter->Export(currentEntry_, database_, temporary.get(), project,
                                      progress.GetProgress(), &profile);
            if (profile) profile->Release();
        }
        cancelled = progress.IsCancelled();
    }
    SvrDeleteObject(exporter);
    ReportExportFailure(answer, cancelled);
}
