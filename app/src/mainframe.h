// The main window: ADecoratedMDIFrame, the decorated MDI frame with the recently-used
// project list, and VantorMDIClient, the MDI client that holds the view windows.
//
// The frame keeps the Field Book menu's list of the open project's field books (commands 450
// to 474, at most 25 books, the current editor page checked), passes a change of the
// regional settings to the application, and sends the commands of the listed books to the
// editor. The client tells the application which view window goes before it is destroyed,
// and offers the project commands on a right-button press in its empty area.
#pragma once

#include <windows.h>

#include "framework/mdiframe.h"
#include "winlib/mdi.h"

class VantorApp;

class VantorMDIClient : public TMDIClient {
public:
    explicit VantorMDIClient(VantorApp& application);
    bool Find(TEventInfo& event) override;

protected:
    void EvMDIDestroy(HWND child);
    void EvRButtonDown(UINT keys, const TPoint& point);

private:
    VantorApp& application_;
    static const TResponse Responses[];
};

class ADecoratedMDIFrame : public SDecoratedMDIFrame {
public:
    ADecoratedMDIFrame(VantorApp& application, const char* title, TResId menuId, VantorMDIClient& client,
                       UINT placeholderId, int mostRecentFiles);

    bool Find(TEventInfo& event) override;
    LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;
    VantorMDIClient& GetClient() const { return client_; }
    // The open views into the project and back, through the application.
    virtual void SaveViews();
    virtual void RestoreViews();

protected:
    void EvInitMenuPopup(HMENU popup, UINT index, bool isSystem);
    void EvSettingChange(const char* section);

private:
    void ListFieldBooks(HMENU popup);

    VantorApp& application_;
    VantorMDIClient& client_;
    // The Field Book popup's item count before any field book was listed; 0 until it opens.
    int fieldBookMenuItems_ = 0;
    static const TResponse Responses[];
};
