// SDecoratedMDIFrame: the system's main window, the decorated MDI frame with a list of up
// to ten recently used files in the application's profile, shown as numbered items in the
// popup that holds the place-holder command.
//
// Profile section "MRU": keys "MRU0" (the newest) to "MRU9", one path each. An entry counts
// when its key exists and its text is neither empty nor begins with a blank. Menu items
// 31990 + n - 1 stand for the n-th entry shown.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "winlib/decoratedframe.h"

class TMDIClient;

class SDecoratedMDIFrame : public TDecoratedMDIFrame {
public:
    static const UINT kFirstMruCommand = 31990;
    static const UINT kMruPopupHint = 31989; // the hint id of the popup that holds the list
    static const int kMostEntries = 10;

    SDecoratedMDIFrame(const char* title, TResId menuId, TMDIClient& client, bool trackMenuSelection,
                       TModule* module, UINT placeholderId, int maximum);

    bool Find(TEventInfo& event) override;
    // The entry of that key index (at most 255 characters); false when it does not count.
    bool GetMruEntry(int index, char* buffer, int size);
    // Removes a path (answers whether it was there) and puts one at the front.
    bool UpdateMru(const char* removePath, const char* addPath);
    bool RemoveMru(const char* path) { return UpdateMru(path, nullptr); }
    int GetMruCount() const { return count_; }
    int GetMruMaximum() const { return maximum_; }

    void EvCommandEnable(TCommandEnabler& enabler) override;

protected:
    void EvMenuSelect(UINT item, UINT flags, HMENU menu);
    void CmMruFile(UINT id);

private:
    // The entries that count, in key order, at most the maximum.
    std::vector<std::string> Entries();
    void RebuildMenu(HMENU popup);

    UINT placeholderId_;
    int maximum_;
    int count_ = 0;
    std::string placeholderText_;
    static const TResponse Responses[];
};
