// The field book editor library (bookedit.dll): its view, VBookeditWin (class 0x2011, derived
// from the view base VView 0x0700), which the main program creates through the object server
// with a VBookeditWin::Ctor, builds inside an MDI child (CreateWindow) and drives with the
// editor's commands. The view's window has one tab per field book of the project; a page
// operation acts on the selected tab's page and answers the value noted "no page" when there
// is none.
//
// Ownership: the view owns its window and pages; Destroy deletes them. Texts handed out
// (GetTitle) belong to the view. Window thread only.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include "apptools/view.h"
#include "objserver/classids.h"

class VDB;
class VFmtParseAll;
class VProgress;
class VProject;
class VTransformSequence;

// Slot order is part of the interface: 0-2 are VObject's, 3-9 VView's.
class VBookeditWin : public VView {
public:
#pragma pack(push, 1)
    struct Ctor {
        uint32_t Header;              // 0
        VFmtParseAll* UnitSettings;   // kept, not used by the window
        VTransformSequence* Sequence; // the current transformation, may be null
        int32_t FieldBookListId;      // object id of the project's field book list
        VProject* Project;
        VDB* Database;
    };
#pragma pack(pop)

    virtual int ReloadCurrentPage(VProgress* progress) = 0;    // 10; no page: 0
    virtual int ReloadAllPages(VProgress* progress) = 0;       // 11; the page count
    virtual int GetCurrentPage() = 0;                          // 12; no page: -1
    virtual int SetCurrentPage(int index) = 0;                 // 13
    virtual int GetPageCount() = 0;                            // 14
    virtual int AddFieldBookPage(const char* name) = 0;        // 15
    virtual int RemovePage(int index) = 0;                     // 16
    virtual int SetPageTitle(int index, const char* text) = 0; // 17
    virtual void ShowSettingsDialog(HWND owner) = 0;           // 18
    virtual int InsertRecord(HWND owner) = 0;                  // 19; no page: 0
    virtual int DeleteRecord() = 0;                            // 20; no page: 0
    virtual int Cut() = 0;                                     // 21; no page: -1
    virtual int CopyCell() = 0;                                // 22; no page: -1
    virtual int Paste() = 0;                                   // 23; no page: -1
    virtual int Search(HWND owner) = 0;                        // 24; no page: 0
    virtual int Replace(HWND owner) = 0;                       // 25; no page: 0
    virtual int CanCut() = 0;                                  // 26; no page: 0
    virtual int CanCopy() = 0;                                 // 27; no page: 0
    virtual int CanPaste() = 0;                                // 28; no page: 0
    virtual int CanDelete() = 0;                               // 29; no page: 0
    virtual int ExpandLevel() = 0;                             // 30; no page: -1
    virtual int ExpandBranch() = 0;                            // 31; no page: -1
    virtual int ExpandAll() = 0;                               // 32; no page: -1
    virtual int CollapseBranch() = 0;                          // 33; no page: -1
    virtual int CollapseAll() = 0;                             // 34; no page: -1
    virtual bool HasRecords() = 0;                             // 35; no page: false
    virtual int Undo() = 0;                                    // 36; no page: 0
    // Copies the last action's description into out (256 characters with the terminator);
    // "" and false when there is nothing to undo.
    virtual bool GetUndoText(char* out) = 0;                              // 37
    virtual int ShowContextMenu() = 0;                                    // 38; no page: -1
    virtual bool HasUnreducedChanges() = 0;                               // 39
    virtual int BeginUpdate() = 0;                                        // 40; the page count
    virtual int EndUpdate() = 0;                                          // 41; the page count
    virtual int LoadLayout(const char* profileFile, const char* key) = 0; // 42
    virtual int SaveLayout(const char* profileFile, const char* key) = 0; // 43
    virtual VObject* Impl() = 0;                                          // 44
};

static_assert(offsetof(VBookeditWin::Ctor, UnitSettings) == 4 &&
                  offsetof(VBookeditWin::Ctor, Sequence) == 8 &&
                  offsetof(VBookeditWin::Ctor, FieldBookListId) == 12 &&
                  offsetof(VBookeditWin::Ctor, Project) == 16 &&
                  offsetof(VBookeditWin::Ctor, Database) == 20 && sizeof(VBookeditWin::Ctor) == 24,
              "VBookeditWin creation record");

// The length of the main program's buffer for GetUndoText, terminator included.
constexpr size_t kUndoTextSize = 256;
