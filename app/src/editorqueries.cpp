// What the application asks of the field book editor's view while its window is open: the
// pages behind the Field Book menu's list, the choice of a page, whether it has records and a
// current page, and its pages marked busy as the window goes. Without the window every
// question answers for an editor with no page.
#include "bookedit/bookedit.h"
#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "vantorapp.h"

bool VantorApp::ListFieldBooks(std::vector<std::string>& names, int& currentPage, size_t most) {
    currentPage = -1;
    names.clear();
    VBookeditWin* editor = EditorView();
    if (!project_ || !database_ || !editor) return false;
    VObject* list =
        database_->GetContainer(static_cast<VProject*>(static_cast<VObject*>(project_))->GetFBListId(), 0);
    if (!list) return false;
    auto* books = static_cast<VDBContainerBase*>(list);
    for (int32_t id = books->FirstId(); id != kNullObjectId && names.size() < most; id = books->NextId()) {
        VObject* book = database_->GetObject(id, 0);
        std::string name;
        VString* text = nullptr;
        if (book &&
            SvrGetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Name, &text) &&
            text) {
            name = text->GetText() ? text->GetText() : "";
            text->Release();
        }
        if (book) database_->ReleaseObject(book);
        names.push_back(name);
    }
    database_->ReleaseContainer(list);
    currentPage = editor->GetCurrentPage();
    return true;
}

void VantorApp::SelectFieldBookPage(int index) {
    if (VBookeditWin* editor = EditorView()) editor->SetCurrentPage(index);
}

void VantorApp::EditorBeginUpdate() {
    if (VBookeditWin* editor = EditorView()) editor->BeginUpdate();
}

bool VantorApp::EditorHasRecords() const {
    VBookeditWin* editor = EditorView();
    return editor && editor->HasRecords();
}

bool VantorApp::EditorHasCurrentPage() const {
    VBookeditWin* editor = EditorView();
    return editor && editor->GetCurrentPage() != -1;
}

int VantorApp::EditorPageCount() const {
    VBookeditWin* editor = EditorView();
    return editor ? editor->GetPageCount() : 0;
}
