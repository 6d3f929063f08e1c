// The view commands of the application: the reduced coordinates window opened (or shown
// again) at its saved place or in the bottom half of the MDI client, its caption naming the
// field books in use, and the views saved into the project's view list when the project
// closes and opened again from it when the project opens.
#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>

#include "bookedit/bookedit.h"
#include "dbstore/dbstore.h"
#include "editwindow.h"
#include "mainframe.h"
#include "objserver/classids.h"
#include "pointview/pointview.h"
#include "progress.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "recschema/viewlist.h"
#include "resource.h"
#include "vantorapp.h"
#include "viewwindows.h"
#include "winlib/mdi.h"

namespace {

const char kEditorLayout[] = "FieldBook";
const char kReducedLayout[] = "ReducedPoints";
// The caption is cut to this many characters, its end marked with "...".
const size_t kMostCaption = 255;
const size_t kMostPlacement = 100;

enum ViewType : int32_t { kEditorView = 0, kReducedView = 1 };
enum ViewState : int32_t { kNormal = 0, kMinimised = 1, kMaximised = 2 };

int32_t ObjectIdOf(VObject* object) {
    int32_t id = kNullObjectId;
    if (object) SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id);
    return id;
}

// Four integers, each starting one character after the end of the one before; false when the
// text does not hold four.
bool ParsePlacement(const char* text, RECT* rect) {
    if (!text) return false;
    long values[4];
    const char* at = text;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        values[i] = strtol(at, &end, 10);
        if (end == at) return false;
        if (i < 3 && *end == '\0') return false;
        at = end + 1;
    }
    *rect = {values[0], values[1], values[2], values[3]};
    return true;
}

std::string TextOf(VRtti* object, uint32_t classId, uint16_t index) {
    VString* value = nullptr;
    if (!SvrGetPropValue(object, classId, index, &value) || !value) return "";
    std::string text = value->GetText() ? value->GetText() : "";
    value->Release();
    return text;
}

} // namespace

RECT VantorApp::ViewPlacement(VString* saved, bool topHalf) const {
    RECT placement = {};
    if (!newProject_ && saved && ParsePlacement(saved->GetText(), &placement)) return placement;
    RECT client = {};
    if (client_ && client_->GetHandle()) {
        // An MDI client without children may still show the scroll bars of windows it had:
        // they would take their room from the halves.
        if (client_->GetMDIChildren().empty()) ShowScrollBar(client_->GetHandle(), SB_BOTH, FALSE);
        GetClientRect(client_->GetHandle(), &client);
    }
    int half = client.bottom / 2;
    return topHalf ? RECT{0, 0, client.right, half} : RECT{0, half, client.right, client.bottom};
}

VPointview* VantorApp::ReducedView() const {
    auto* window = dynamic_cast<RPWin*>(reducedWindow_);
    return window ? window->GetPointview() : nullptr;
}

EditWin* VantorApp::EditorWindow() const {
    return dynamic_cast<EditWin*>(editorWindow_);
}

VBookeditWin* VantorApp::EditorView() const {
    EditWin* window = EditorWindow();
    return window ? window->GetEditor() : nullptr;
}

// Shows a view window that exists again: a minimised one normally, any other on top.
static bool ShowExistingView(TWindow* window) {
    if (!window || !window->GetHandle()) return false;
    if (IsIconic(window->GetHandle()))
        ShowWindow(window->GetHandle(), SW_SHOWNORMAL);
    else
        BringWindowToTop(window->GetHandle());
    return true;
}

// Places a view's child hidden at the place given, before its window is made.
static void PlaceHidden(TWindow& window, const RECT& placement) {
    window.Attr.Style &= ~DWORD(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    window.Attr.X = placement.left;
    window.Attr.Y = placement.top;
    window.Attr.W = placement.right - placement.left;
    window.Attr.H = placement.bottom - placement.top;
}

void VantorApp::CmFieldBookEditor() {
    if (!project_ || !client_ || ShowExistingView(editorWindow_)) return;
    RECT placement = ViewPlacement(editorPlacement_, true);
    auto* project = static_cast<VProject*>(static_cast<VObject*>(project_));
    VBookeditWin::Ctor record = {0,
                                 currentUnits_,
                                 static_cast<VTransformSequence*>(currentTransformation_),
                                 project->GetFBListId(),
                                 project,
                                 database_};
    auto* view = static_cast<VBookeditWin*>(SvrCreateObject(ClassId::VBookeditWin, &record));
    if (!view) return; // the editor's library is missing: no window, nothing changed
    auto* window = new EditWin(*client_, view, database_, project, LoadString(IDS_EDITORTITLE).c_str());
    PlaceHidden(*window, placement);
    editorWindow_ = window;
    if (!window->Create()) {
        editorWindow_ = nullptr;
        delete window;
        return;
    }
    window->SetIconResource(GetMainWindow() ? GetMainWindow()->GetModule() : nullptr, IDI_EDITORVIEW);
    window->ReloadAllPagesWithProgress();
    view->LoadLayout(GetProfile().GetFileName().c_str(), kEditorLayout);
    ShowWindow(window->GetHandle(), SW_SHOW);
    BringWindowToTop(window->GetHandle());
}

void VantorApp::CmReducedCoordinates() {
    if (!project_ || !client_ || ShowExistingView(reducedWindow_)) return;
    RECT placement = ViewPlacement(reducedPlacement_, false);
    SProgress progress(false, true);
    VPointview::Ctor record = {{0},
                               currentUnits_,
                               static_cast<VProject*>(static_cast<VObject*>(project_)),
                               database_,
                               progress.GetProgress()};
    auto* view = static_cast<VPointview*>(SvrCreateObject(ClassId::VPointview, &record));
    if (!view) return; // the view's library is missing: no window, nothing changed
    auto* window = new RPWin(*client_, view, database_, LoadString(IDS_REDUCEDTITLE).c_str());
    PlaceHidden(*window, placement);
    reducedWindow_ = window;
    if (!window->Create()) {
        reducedWindow_ = nullptr;
        delete window;
        return;
    }
    window->SetIconResource(GetMainWindow() ? GetMainWindow()->GetModule() : nullptr, IDI_REDUCEDVIEW);
    view->LoadLayout(GetProfile().GetFileName().c_str(), kReducedLayout);
    ShowWindow(window->GetHandle(), SW_SHOW);
    if (!newProject_ && !editorWindow_) RefreshReducedPoints();
    UpdateReducedCaption();
    BringWindowToTop(window->GetHandle());
}

void VantorApp::UpdateReducedCaption() {
    if (!reducedWindow_ || !reducedWindow_->GetHandle() || !project_) return;
    std::string caption = LoadString(IDS_REDUCEDTITLE) + ": ";
    int32_t usage = -1;
    SvrGetPropValue(project_, ClassId::VProject, ProjectProp::FieldBookUsage, &usage);
    if (usage == int32_t(FieldBookUsage::AllFieldBooks)) {
        caption += LoadString(IDS_ALLFIELDBOOKS);
    } else if (usage == int32_t(FieldBookUsage::CurrentFieldBook) ||
               usage == int32_t(FieldBookUsage::Combination)) {
        std::string names =
            usage == int32_t(FieldBookUsage::CurrentFieldBook) ? LoadString(IDS_CURRENTFIELDBOOK) : "";
        VObject* list = database_->GetContainer(
            static_cast<VProject*>(static_cast<VObject*>(project_))->GetFBListId(), 0);
        if (list) {
            auto* books = static_cast<VDBContainerBase*>(list);
            for (int32_t id = books->FirstId(); id != kNullObjectId; id = books->NextId()) {
                VObject* book = database_->GetObject(id, 0);
                if (!book) continue;
                BOOL selected = FALSE;
                auto* rtti = static_cast<VRtti*>(book);
                if (SvrGetPropValue(rtti, ClassId::VFieldBook, FieldBookProp::Selected, &selected) &&
                    selected)
                    names += TextOf(rtti, ClassId::VFieldBook, FieldBookProp::Name) + ", ";
                database_->ReleaseObject(book);
            }
            database_->ReleaseContainer(list);
        }
        if (names.size() >= 2) names.resize(names.size() - 2);
        caption += names;
    }
    if (caption.size() > kMostCaption) caption = caption.substr(0, kMostCaption - 3) + "...";
    SetWindowTextA(reducedWindow_->GetHandle(), caption.c_str());
}

void VantorApp::SaveViews() {
    if (!project_ || !database_ || !client_) return;
    auto* project = static_cast<VProject*>(static_cast<VObject*>(project_));
    VObject* listObject = database_->GetContainer(project->GetViewListId(), 0);
    if (!listObject) return;
    auto* list = static_cast<VDBContainerBase*>(listObject);
    std::vector<int32_t> old;
    for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
        old.push_back(id);
    for (int32_t id : old)
        database_->DeleteObject(id);

    // The states are read before the first window goes: the MDI client hands the state of a
    // maximised child that closes to the child it activates next.
    std::map<HWND, int32_t> states;
    for (TMDIChild* child : client_->GetMDIChildren()) {
        HWND window = child->GetHandle();
        states[window] = IsIconic(window) ? kMinimised : IsZoomed(window) ? kMaximised : kNormal;
    }
    while (TMDIChild* child = client_->GetActiveMDIChild()) {
        HWND window = child->GetHandle();
        bool reduced = child == reducedWindow_;
        if (!reduced && child != editorWindow_) {
            child->Destroy(); // not a view window: nothing to keep
            if (IsWindow(window)) break;
            continue;
        }
        VObject* info = database_->CreateObject(ClassId::VViewInfo, nullptr);
        if (!info) break;
        auto* rtti = static_cast<VRtti*>(info);
        BOOL visible = TRUE;
        SvrSetPropValue(rtti, ClassId::VViewInfo, ViewInfoProp::Visible, &visible);
        int32_t state = states.count(window) ? states[window] : kNormal;
        SvrSetPropValue(rtti, ClassId::VViewInfo, ViewInfoProp::ViewState, &state);
        // The normal place, also of a minimised or maximised window, so that it comes back at
        // its own size.
        WINDOWPLACEMENT place = {sizeof place};
        GetWindowPlacement(window, &place);
        char text[kMostPlacement + 1];
        snprintf(text, sizeof text, "%d,%d,%d,%d", int(place.rcNormalPosition.left),
                 int(place.rcNormalPosition.top), int(place.rcNormalPosition.right),
                 int(place.rcNormalPosition.bottom));
        VString* placement = SvrCreateStringW(text, 0, -1);
        SvrSetPropValue(rtti, ClassId::VViewInfo, ViewInfoProp::SizeAndPosition, &placement);
        if (placement) placement->Release();
        int32_t type = reduced ? kReducedView : kEditorView;
        SvrSetPropValue(rtti, ClassId::VViewInfo, ViewInfoProp::ViewType, &type);
        if (reduced) {
            if (VPointview* view = ReducedView())
                view->SaveLayout(GetProfile().GetFileName().c_str(), kReducedLayout);
        } else if (VBookeditWin* editor = EditorView()) {
            editor->SaveLayout(GetProfile().GetFileName().c_str(), kEditorLayout);
        }
        child->Destroy();
        list->Put(ObjectIdOf(info), nullptr);
        database_->ReleaseObject(info);
        if (IsWindow(window)) break; // a window that stays would be saved again and again
    }
    database_->ReleaseContainer(listObject);
}

void VantorApp::RestoreViews() {
    if (!project_ || !database_) return;
    auto* project = static_cast<VProject*>(static_cast<VObject*>(project_));
    VObject* listObject = database_->GetContainer(project->GetViewListId(), 0);
    if (!listObject) return;
    auto* list = static_cast<VDBContainerBase*>(listObject);
    std::vector<int32_t> members;
    for (int32_t id = list->LastId(); id != kNullObjectId; id = list->PrevId())
        members.push_back(id);
    for (int32_t id : members) {
        VObject* info = database_->GetObject(id, 0);
        if (!info) continue; // a member the store cannot give is passed over
        auto* rtti = static_cast<VRtti*>(info);
        BOOL visible = FALSE;
        SvrGetPropValue(rtti, ClassId::VViewInfo, ViewInfoProp::Visible, &visible);
        if (!visible) {
            database_->ReleaseObject(info);
            continue;
        }
        VString* placement = nullptr;
        SvrGetPropValue(rtti, ClassId::VViewInfo, ViewInfoProp::SizeAndPosition, &placement);
        int32_t type = -1, state = -1;
        SvrGetPropValue(rtti, ClassId::VViewInfo, ViewInfoProp::ViewType, &type);
        SvrGetPropValue(rtti, ClassId::VViewInfo, ViewInfoProp::ViewState, &state);
        TWindow* opened = nullptr;
        bool known = true;
        if (type == kReducedView) {
            std::swap(reducedPlacement_, placement);
            CmReducedCoordinates();
            opened = reducedWindow_;
        } else if (type == kEditorView) {
            std::swap(editorPlacement_, placement);
            CmFieldBookEditor();
            opened = editorWindow_;
        } else {
            known = false;
        }
        static const int kShow[3] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
        bool stateKnown = state >= kNormal && state <= kMaximised;
        if (known && stateKnown && opened && opened->GetHandle())
            ShowWindow(opened->GetHandle(), kShow[state]);
        if (placement) placement->Release();
        database_->ReleaseObject(info);
        if (!known || !stateKnown) break;
    }
    database_->ReleaseContainer(listObject);
}

bool VantorApp::ReducedViewHasRows() const {
    VPointview* view = ReducedView();
    return view && view->GetRowCount() != 0;
}

// The excluded points leave the reduced list or all come back, the editor's pages kept busy
// meanwhile; with no reduced view open only the flag flips.
void VantorApp::CmShowExcluded() {
    if (VPointview* view = ReducedView()) {
        VBookeditWin* editor = EditorView();
        if (editor) editor->BeginUpdate();
        if (showExcluded_)
            view->RemoveExcluded();
        else
            view->Reload();
        if (editor) editor->EndUpdate();
    }
    showExcluded_ = !showExcluded_;
}
