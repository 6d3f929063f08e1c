// The stand-in of the field book editor's view: every slot records its call and answers from
// the shared state; the pages are the names of the field book list's members, read from the
// store when the view is made.
#include "standins.h"

#include "apptools/printer.h"

#include <stdio.h>
#include <string.h>

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "recschema/fieldbook.h"
#include "standinclasses.h"

namespace {

// One shared state stands behind the view: the constructor loads the page names from the store
// into it, the slots log their calls and change it, and the window procedure paints from it. Tests
// set the answers before a call and read the log afterwards. Because the pages, window and current
// index live here and not in the object, the code supports one living view at a time. CreateWindow
// must run before there is anything to repaint, and Destroy takes down both window and object.
EditorStandInState gState;
const char kWindowClass[] = "TessarunEditorStandIn";

LRESULT CALLBACK StandInProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_RBUTTONDOWN:
        // The parameters go on unchanged, so the parent receives a position measured in this
        // window's client area.
        if (HWND parent = GetParent(window)) SendMessageA(parent, WM_RBUTTONDOWN, wParam, lParam);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint must enclose the drawing: they validate the update region, and
        // without them Windows would keep sending WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        // The window class has no background brush, so the old lines are cleared here before the
        // new ones are drawn.
        FillRect(dc, &area, GetSysColorBrush(COLOR_WINDOW));
        SetBkMode(dc, TRANSPARENT);
        int y = 4;
        // Lines are 18 pixels apart, at y = 4, 22, 40 and so on. A current page of -1 matches no
        // index, so no line gets the marker.
        for (size_t page = 0; page < gState.pages.size(); ++page, y += 18) {
            std::string line = (int(page) == gState.currentPage ? "> " : "  ") + gState.pages[page];
            TextOutA(dc, 6, y, line.c_str(), int(line.size()));
        }
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Reads the names in list order and gives back an empty vector when the database or the list is
// not there. A book that cannot be opened is skipped, so a page index can be lower than the book's
// position in the list.
std::vector<std::string> FieldBookNames(const VBookeditWin::Ctor& record) {
    std::vector<std::string> names;
    if (!record.Database) return names;
    VObject* list = record.Database->GetContainer(record.FieldBookListId, 0);
    if (!list) return names;
    auto* books = static_cast<VDBContainerBase*>(list);
    for (int32_t id = books->FirstId(); id != kNullObjectId; id = books->NextId()) {
        VObject* book = record.Database->GetObject(id, 0);
        if (!book) continue;
        // Must start as null because the result of the property read is not checked; a missing
        // name becomes an empty page title, which keeps a page for the book.
        VString* name = nullptr;
        SvrGetPropValue(static_cast<VRtti*>(book), ClassId::VFieldBook, FieldBookProp::Name, &name);
        names.push_back(name && name->GetText() ? name->GetText() : "");
        if (name) name->Release();
        record.Database->ReleaseObject(book);
    }
    record.Database->ReleaseContainer(list);
    return names;
}

class StandInEditor final : public VBookeditWin {
public:
    // Replaces the pages and record left by an earlier view. The record is copied member by
    // member, so pointers in it are valid only as long as the caller keeps their objects.
    explicit StandInEditor(const Ctor& record) {
        gState.record = record;
        gState.pages = FieldBookNames(record);
        gState.currentPage = gState.pages.empty() ? -1 : 0;
        gState.view = this;
        ++gState.created;
    }

    bool Copy(VObject*) override { return false; }
    void Destroy() override {
        Note("Destroy");
        // Windows destroys child windows along with their parent, so the handle may already be
        // dead by now; IsWindow keeps DestroyWindow from being called on it.
        if (gState.window && IsWindow(gState.window)) DestroyWindow(gState.window);
        // Clearing the handle and the view pointer keeps tests and Repaint from using them after
        // the object is gone.
        gState.window = nullptr;
        gState.view = nullptr;
        ++gState.destroyed;
        delete this;
    }
    VMetaClass* GetMetaClass() override { return gEditorStandInMeta; }

    bool BeginPrint(VPrinter* printer, RECT*) override {
        Note("BeginPrint");
        RECT body = {};
        // The tests run left to right, so NextPage is not called when printing is switched off or
        // no printer is given. On success it fills body, whose top left corner places the text.
        if (!gState.printsPage || !printer || !printer->NextPage(&body)) return false;
        static const char kLine[] = "Field Book Editor rows";
        TextOutA(printer->GetDC(), body.left, body.top, kLine, int(sizeof kLine - 1));
        // Printing is ended on the printer here, within BeginPrint, so the view's own PrintPage
        // and EndPrint have nothing to do.
        printer->EndPrint(0);
        return true;
    }
    bool CanClose() override { return Note("CanClose"), gState.canClose; }
    const char* GetTitle() override { return "Field Book Editor"; }
    bool PrintPage(RECT*) override { return false; }
    void EndPrint(char) override {}
    HWND CreateWindow(HWND parent) override {
        Note("CreateWindow");
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = StandInProcedure;
        // Registers the class under the library's module, where the window procedure lives, and
        // not under the test program's.
        windowClass.hInstance = GetModuleHandleA("appstandins.dll");
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClass;
        // A second view registers the same name again; that call fails harmlessly, as its result
        // is ignored and the class from the first registration is used.
        RegisterClassA(&windowClass);
        gState.parent = parent;
        gState.window = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                                        nullptr, windowClass.hInstance, nullptr);
        return gState.window;
    }
    int Reserved9() override { return 1; }

    int ReloadCurrentPage(VProgress* progress) override {
        return Note("ReloadCurrentPage", progress != nullptr), 1;
    }
    int ReloadAllPages(VProgress* progress) override {
        Note("ReloadAllPages", progress != nullptr);
        return int(gState.pages.size());
    }
    int GetCurrentPage() override { return gState.currentPage; }
    // An index out of range is logged but changes nothing. The return value is the page in force
    // afterwards: with three pages and page 1 current, a call with 5 returns 1.
    int SetCurrentPage(int index) override {
        Note("SetCurrentPage", index);
        if (index >= 0 && index < int(gState.pages.size())) gState.currentPage = index;
        Repaint();
        return gState.currentPage;
    }
    int GetPageCount() override { return int(gState.pages.size()); }
    // The new page goes last and becomes current. The result is the page count, not the index:
    // adding to two pages returns 3 while the current index is 2.
    int AddFieldBookPage(const char* name) override {
        Note(std::string("AddFieldBookPage(") + (name ? name : "") + ")");
        gState.pages.push_back(name ? name : "");
        gState.currentPage = int(gState.pages.size()) - 1;
        Repaint();
        return int(gState.pages.size());
    }
    int RemovePage(int index) override {
        Note("RemovePage", index);
        if (index < 0 || index >= int(gState.pages.size())) return 0;
        gState.pages.erase(gState.pages.begin() + index);
        if (gState.removeAllPages) gState.pages.clear();
        // Pulls the index back to the last page. Removing page 2 of pages 0 to 2 while it is
        // current gives 1; when no page is left, the size of 0 gives -1, the value for no page.
        if (gState.currentPage >= int(gState.pages.size())) gState.currentPage = int(gState.pages.size()) - 1;
        Repaint();
        return 1;
    }
    int SetPageTitle(int index, const char* text) override {
        Note(std::string("SetPageTitle(") + std::to_string(index) + "," + (text ? text : "") + ")");
        if (index < 0 || index >= int(gState.pages.size())) return 0;
        gState.pages[size_t(index)] = text ? text : "";
        Repaint();
        return 1;
    }
    void ShowSettingsDialog(HWND) override { Note("ShowSettingsDialog"); }
    int InsertRecord(HWND owner) override { return NoteOwner("InsertRecord", owner), 1; }
    int DeleteRecord() override { return Note("DeleteRecord"), 1; }
    int Cut() override { return Note("Cut"), 1; }
    int CopyCell() override { return Note("CopyCell"), 1; }
    int Paste() override { return Note("Paste"), 1; }
    int Search(HWND owner) override { return NoteOwner("Search", owner), 1; }
    int Replace(HWND owner) override { return NoteOwner("Replace", owner), 1; }
    int CanCut() override { return gState.canCut; }
    int CanCopy() override { return gState.canCopy; }
    int CanPaste() override { return gState.canPaste; }
    int CanDelete() override { return gState.canDelete; }
    int ExpandLevel() override { return Note("ExpandLevel"), 1; }
    int ExpandBranch() override { return Note("ExpandBranch"), 1; }
    int ExpandAll() override { return Note("ExpandAll"), 1; }
    int CollapseBranch() override { return Note("CollapseBranch"), 1; }
    int CollapseAll() override { return Note("CollapseAll"), 1; }
    bool HasRecords() override { return gState.hasRecords; }
    int Undo() override { return Note("Undo"), 1; }
    // The caller's buffer must hold kUndoTextSize bytes; longer text is cut and still ends in a
    // zero. With nothing to undo the buffer becomes an empty string and the answer is false.
    bool GetUndoText(char* out) override {
        snprintf(out, kUndoTextSize, "%s", gState.undoText.c_str());
        return !gState.undoText.empty();
    }
    int ShowContextMenu() override { return Note("ShowContextMenu"), 1; }
    bool HasUnreducedChanges() override { return false; }
    int BeginUpdate() override { return Note("BeginUpdate"), int(gState.pages.size()); }
    int EndUpdate() override { return Note("EndUpdate"), int(gState.pages.size()); }
    int LoadLayout(const char*, const char* key) override {
        return Note(std::string("LoadLayout(") + (key ? key : "") + ")"), 1;
    }
    int SaveLayout(const char*, const char* key) override {
        return Note(std::string("SaveLayout(") + (key ? key : "") + ")"), 1;
    }
    VObject* Impl() override { return this; }

private:
    static void Note(const std::string& call) { gState.calls.push_back(call); }
    static void Note(const char* call, int argument) {
        gState.calls.push_back(std::string(call) + "(" + std::to_string(argument) + ")");
    }
    // An owner is recorded as "main" when it is the process's main window, else "other".
    static void NoteOwner(const char* call, HWND owner) {
        // The main window is looked for two levels above the window that CreateWindow was given.
        // The check for a null owner matters because GetParent also gives null when there is no
        // such window, and the two would compare equal.
        bool main = owner && GetParent(GetParent(gState.parent)) == owner;
        gState.calls.push_back(std::string(call) + (main ? "(main)" : "(other)"));
    }
    static void Repaint() {
        // InvalidateRect with a null handle would redraw every window on the screen, so nothing is
        // done before CreateWindow or after Destroy.
        if (gState.window) InvalidateRect(gState.window, nullptr, TRUE);
    }
};

} // namespace

VMetaClass* gEditorStandInMeta = nullptr;

VObject* CreateEditorStandIn(uint32_t, void* record) {
    if (gState.refuseCreation || !record) return nullptr;
    return (new StandInEditor(*static_cast<VBookeditWin::Ctor*>(record)))->Impl();
}

// Resets only the answers and the log. Pages, record, window, view and the created and destroyed
// counts stay, so a test that counts objects must compare with the counts it started from.
void ResetEditorStandIn() {
    gState.refuseCreation = false;
    gState.hasRecords = gState.canCut = gState.canCopy = gState.canPaste = gState.canDelete = false;
    gState.removeAllPages = false;
    gState.canClose = true;
    gState.printsPage = false;
    gState.undoText.clear();
    gState.calls.clear();
}

extern "C" EditorStandInState* EditorStandIn() {
    return &gState;
}
