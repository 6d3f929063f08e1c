// Reduction runs and the project's reduced point list: the editor window's run over the field
// books in use (each book's new points moved by its calculated plane transformation as soon as
// its reducer returns), the list put in point id order after a run, the list rebuilt from the
// stored points when the choice of books changes, and the hook that starts runs from the
// editor.
#include <stdio.h>

#include <string>
#include <vector>

#include "baselib/linklist.h"
#include "bookedit/bookedit.h"
#include "editwindow.h"
#include "geoxform/xform.h"
#include "objserver/classids.h"
#include "objserver/nullreal.h"
#include "progress.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "recschema/redcoord.h"
#include "reducedlist.h"
#include "reducer/reducer.h"
#include "resource.h"
#include "storeholders.h"
#include "vantorapp.h"
#include "winlib/application.h"

namespace {

// The growth of a working list, in elements.
const uint32_t kListGrowth = 16;

bool BoolOf(VRtti* object, uint32_t classId, uint16_t index) {
    BOOL value = FALSE;
    return object && SvrGetPropValue(object, classId, index, &value) && value;
}

std::string TextOf(VRtti* object, uint32_t classId, uint16_t index) {
    VString* value = nullptr;
    if (!object || !SvrGetPropValue(object, classId, index, &value) || !value) return "";
    std::string text = value->GetText() ? value->GetText() : "";
    value->Release();
    return text;
}

VantorApp* ApplicationOf(TWindow& window) {
    return dynamic_cast<VantorApp*>(window.GetApplication());
}

bool Report(VProgress* progress, const std::string& text, uint16_t percent) {
    return progress && progress->Progress(SvrCreateStringW(text.c_str(), 0, -1), percent);
}

} // namespace

void CReduceHook::OnMessage(uint32_t message, void* data) {
    if (message == hmReduceRequest) {
        owner_.ReduceFieldBooks();
    } else if (message == hmFieldBookChanged && !data) {
        if (VantorApp* application = ApplicationOf(owner_)) application->FieldBookPageChanged();
    }
}

void VantorApp::FieldBookPageChanged() {
    int32_t usage = -1;
    if (project_ && SvrGetPropValue(project_, ClassId::VProject, ProjectProp::FieldBookUsage, &usage) &&
        usage == int32_t(FieldBookUsage::CurrentFieldBook))
        UseCurrentFieldBook();
}

void VantorApp::CmReduce() {
    if (EditWin* window = EditorWindow()) window->ReduceFieldBooks();
}

void EditWin::ReduceFieldBooks() {
    SProgress progress(true, true);
    VantorApp* application = ApplicationOf(*this);
    if (!editor_ || !store_ || !project_ || !application || editor_->GetCurrentPage() == -1) return;
    VLinkList* points = project_->GetReducedPointList();
    if (!points) return;
    points->RemoveAll();
    HeldContainer books(store_, project_->GetFBListId());
    if (!books) return;
    uint32_t count = books->Count();
    books->Rewind();
    editor_->BeginUpdate();
    for (uint32_t member = 0; member < count; ++member) {
        int32_t bookId = books->NextId();
        if (bookId == kNullObjectId) break;
        HeldObject book(store_, bookId);
        if (!book || !BoolOf(book.rtti(), ClassId::VFieldBook, FieldBookProp::Selected)) continue;
        auto* reducer = static_cast<VReducer*>(SvrCreateObject(ClassId::VReducer, nullptr));
        if (!reducer) continue; // without the reducer the book adds nothing
        XebListNode* lastBefore = points->GetTail();
        uint32_t answer = reducer->Reduce(bookId, project_, store_, progress.GetProgress(), GetHandle());
        SvrDeleteObject(reducer);
        application->TransformNewPoints(book.rtti(), bookId, lastBefore);
        if (answer == 1) {
            editor_->EndUpdate();
            return;
        }
    }
    application->RebuildReducedPoints(progress.GetProgress());
    SvrCallHookChain(hmReducedChanged, nullptr);
    editor_->EndUpdate();
    application->UpdateReducedCaption();
}

// The points that the book's reducer appended after lastBefore take the book's calculated
// plane transformation once, when the book asks for it.
void VantorApp::TransformNewPoints(VRtti* book, int32_t bookId, XebListNode* lastBefore) {
    if (!BoolOf(book, ClassId::VFieldBook, FieldBookProp::ApplyTransform)) return;
    VXFormHelm* helmert = nullptr;
    if (!SvrGetPropValue(book, ClassId::VFieldBook, FieldBookProp::HelmXForm, &helmert) || !helmert) return;
    VLinkList* points = static_cast<VProject*>(static_cast<VObject*>(project_))->GetReducedPointList();
    for (XebListNode* node = lastBefore ? lastBefore->next : points->GetHead(); node; node = node->next) {
        const auto& entry = *static_cast<const ReducedPointEntry*>(XebNodeElement(node));
        HeldObject point(database_, int32_t(entry.objectId));
        if (!point) continue;
        int32_t owner = kNullObjectId;
        SvrGetPropValue(point.rtti(), ClassId::VRedCoord, RedCoordProp::FieldBookOid, &owner);
        if (owner != bookId) continue;
        double xyz[3] = {objsvr::NullReal(), objsvr::NullReal(), objsvr::NullReal()};
        if (!SvrGetPropValue(point.rtti(), ClassId::VRedCoord, RedCoordProp::XYZ, xyz)) continue;
        helmert->Forward(xyz);
        SvrSetPropValue(point.rtti(), ClassId::VRedCoord, RedCoordProp::XYZ, xyz);
    }
}

bool VantorApp::InsertReducedPoint(uint32_t objectId, VString* pointId) {
    ReducedPointEntry entry =
        MakeReducedPointEntry(objectId, pointId && pointId->GetText() ? pointId->GetText() : "");
    if (pointId) pointId->Release();
    return project_ &&
           InsertReducedPointEntry(
               static_cast<VProject*>(static_cast<VObject*>(project_))->GetReducedPointList(), entry);
}

// The entries the reducers left are put in point id order by one stable sort, then written
// back in that order, the progress counting them; a cancel leaves them as they are.
void VantorApp::RebuildReducedPoints(VProgress* progress) {
    VLinkList* points = static_cast<VProject*>(static_cast<VObject*>(project_))->GetReducedPointList();
    if (!points) return;
    std::vector<ReducedPointEntry> entries;
    entries.reserve(points->GetCount());
    for (XebListNode* node = points->GetHead(); node; node = node->next)
        entries.push_back(*static_cast<const ReducedPointEntry*>(XebNodeElement(node)));
    SortReducedPointEntries(entries);
    std::string text = LoadString(IDS_BUILDINGREDUCED);
    uint32_t count = static_cast<uint32_t>(entries.size()), done = 0;
    for (size_t k = 0; k < entries.size(); ++k)
        if (Report(progress, text, ProgressPercentage(++done, count))) return;
    WriteReducedPoints(points, entries);
}

void VantorApp::WriteReducedPoints(VLinkList* points, const std::vector<ReducedPointEntry>& entries) {
    points->RemoveAll();
    for (const ReducedPointEntry& entry : entries)
        if (!points->AddTail(&entry)) break;
}

void VantorApp::RefreshReducedPoints() {
    if (!project_ || !database_) return;
    SProgress progress(false, true);
    VBookeditWin* editor = EditorView();
    if (editor) editor->BeginUpdate();
    CollectReducedPoints(progress.GetProgress());
    SvrCallHookChain(hmReducedChanged, nullptr);
    if (editor) editor->EndUpdate();
    UpdateReducedCaption();
}

// The point list ids of the field books in use, in list order.
std::vector<int32_t> VantorApp::PointListsInUse() {
    std::vector<int32_t> lists;
    HeldContainer books(database_, static_cast<VProject*>(static_cast<VObject*>(project_))->GetFBListId());
    if (!books) return lists;
    for (int32_t id = books->FirstId(); id != kNullObjectId; id = books->NextId()) {
        HeldObject book(database_, id);
        if (book && BoolOf(book.rtti(), ClassId::VFieldBook, FieldBookProp::Selected))
            lists.push_back(static_cast<VFieldBook*>(book.get())->GetPointListId());
    }
    return lists;
}

// The list is filled from the stored points of the books in use, put in point id order by one
// stable sort; the percentage counts the points of all of them. A cancel leaves the list empty.
void VantorApp::CollectReducedPoints(VProgress* progress) {
    VLinkList* points = static_cast<VProject*>(static_cast<VObject*>(project_))->GetReducedPointList();
    if (!points) return;
    std::string text = LoadString(IDS_BUILDINGREDUCED);
    points->RemoveAll();
    std::vector<int32_t> lists = PointListsInUse();
    uint32_t total = 0, done = 0;
    for (int32_t listId : lists) {
        HeldContainer list(database_, listId);
        if (list) total += list->Count();
    }
    std::vector<ReducedPointEntry> entries;
    entries.reserve(total);
    for (size_t book = 0; book < lists.size(); ++book) {
        HeldContainer list(database_, lists[book]);
        if (!list) continue;
        for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId()) {
            HeldObject point(database_, id);
            if (point) {
                std::string pointId = TextOf(point.rtti(), ClassId::VRedCoord, RedCoordProp::PointId);
                entries.push_back(MakeReducedPointEntry(uint32_t(id), pointId.c_str()));
            }
            if (Report(progress, text, ProgressPercentage(++done, total))) return;
        }
    }
    SortReducedPointEntries(entries);
    WriteReducedPoints(points, entries);
}
