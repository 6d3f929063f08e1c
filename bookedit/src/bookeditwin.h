// CBookeditWin: the field book editor's view object (class 0x2011). It owns the field book
// window and forwards the editor's commands to the window's current page.
#pragma once

#include "bookedit/bookedit.h"

class FBTab;
class FBWindow;
class TWindow;

extern VMetaClass* gBookeditWinMeta;

class CBookeditWin final : public VBookeditWin {
public:
    explicit CBookeditWin(const Ctor* record);

    bool Copy(VObject* source) override;
    void Destroy() override;
    VMetaClass* GetMetaClass() override { return gBookeditWinMeta; }
    bool BeginPrint(VPrinter* printer, RECT* area) override;
    bool CanClose() override { return true; }
    const char* GetTitle() override;
    bool PrintPage(RECT* area) override;
    void EndPrint(char subPageLetter) override;
    HWND CreateWindow(HWND parent) override;
    int Reserved9() override { return 1; }
    int ReloadCurrentPage(VProgress* progress) override;
    int ReloadAllPages(VProgress* progress) override;
    int GetCurrentPage() override;
    int SetCurrentPage(int index) override;
    int GetPageCount() override;
    int AddFieldBookPage(const char* name) override;
    int RemovePage(int index) override;
    int SetPageTitle(int index, const char* text) override;
    void ShowSettingsDialog(HWND owner) override;
    int InsertRecord(HWND owner) override;
    int DeleteRecord() override;
    int Cut() override;
    int CopyCell() override;
    int Paste() override;
    int Search(HWND owner) override;
    int Replace(HWND owner) override;
    int CanCut() override;
    int CanCopy() override;
    int CanPaste() override;
    int CanDelete() override;
    int ExpandLevel() override;
    int ExpandBranch() override;
    int ExpandAll() override;
    int CollapseBranch() override;
    int CollapseAll() override;
    bool HasRecords() override;
    int Undo() override;
    bool GetUndoText(char* out) override;
    int ShowContextMenu() override;
    bool HasUnreducedChanges() override;
    int BeginUpdate() override;
    int EndUpdate() override;
    int LoadLayout(const char* profileFile, const char* key) override;
    int SaveLayout(const char* profileFile, const char* key) override;
    VObject* Impl() override { return this; }

private:
    ~CBookeditWin() = default;
    FBTab* Page() const;

    TWindow* parent_ = nullptr; // the wrapper of the MDI child handed to CreateWindow
    FBWindow* window_ = nullptr;
    bool ownsWindow_ = false; // of two copies only the one that took the window over deletes it
    VPrinter* printer_ = nullptr;
    Ctor values_ = {};
};
