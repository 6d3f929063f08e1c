// FBWindow: the field book editor's window inside the main program's MDI child: a tab strip
// (control 121) with one tab per open field book page and the pages (FBTab) below it, of which
// only the selected one is shown. It announces the current page with hook message 1027 and
// keeps the current page's column widths in the profile section "FieldBookEdit".
#pragma once

#include <windows.h>

#include <string>

#include "tabcontrol.h"
#include "winlib/window.h"

class FBTab;
class VBookeditWin;
class VDB;
class VFmtParseAll;
class VProject;
class VTransformSequence;

constexpr int kTabStripId = 121;
constexpr int kTabStripHeight = 30;
constexpr int kPictureCount = 10;

class FBWindow : public TWindow {
public:
    FBWindow(TWindow* parent, VTransformSequence* sequence, int32_t fieldBookListId, VProject* project,
             VDB* database, VBookeditWin* view, TModule* module);
    ~FBWindow() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;

    int GetPageCount() const { return tabs_->GetCount(); }
    int GetCurrentIndex() const { return tabs_->GetSelected(); }
    FBTab* GetCurrentPage() const;
    FBTab* GetPage(int index) const;
    STabControl& GetTabs() const { return *tabs_; }
    HBITMAP GetPicture(int index) const;
    // The view that owns the window: the pages' print feeder.
    VBookeditWin* GetView() const { return view_; }

    int SetCurrentPage(int index);
    int AddFieldBookPage(const char* name);
    int RemovePage(int index);
    int SetPageTitle(int index, const char* text);
    // Selects the page's tab and announces it with the notice value.
    void SelectPage(FBTab* page, uintptr_t notice);
    int LoadLayout(const char* profileFile, const char* key);
    int SaveLayout(const char* profileFile, const char* key);

protected:
    void EvSize(UINT type, const TSize& size);
    LRESULT TcnSelChange(NMHDR& header);
    LRESULT TcnKeyDown(NMHDR& header);
    void EvRButtonDown(UINT keys, const TPoint& point);
    LRESULT EvKillFocus(WPARAM wParam, LPARAM lParam);

private:
    void SetBoolTexts();
    void OpenPage(int32_t fieldBookId, const char* name);
    void ShowCurrentPage();
    void Announce(uintptr_t notice);
    void FocusPageTree();

    VTransformSequence* sequence_;
    int32_t fieldBookListId_;
    VProject* project_;
    VDB* database_;
    VBookeditWin* view_;
    VFmtParseAll* units_ = nullptr;
    STabControl* tabs_; // a child window object: deleted with the window's children
    HBITMAP pictures_[kPictureCount] = {};
    static const TResponse Responses[];
};
