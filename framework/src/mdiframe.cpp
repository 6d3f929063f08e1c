// The main frame's recently-used file list: profile entries, the menu and the hints.
#include "framework/mdiframe.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "framework/application.h"
#include "winlib/enabler.h"
#include "winlib/mdi.h"

namespace {

// Keeps a list of recently used file paths in the application's profile and shows it as menu items
// that reopen the files. The frame does not cache the paths: Entries reads them afresh for each
// update, menu build and command, and UpdateMru writes the whole list back. Enabling the
// place-holder or the first file item triggers RebuildMenu, and a chosen item reaches CmMruFile,
// which turns its id back into a list position.
const char kSection[] = "MRU";
const UINT kWindowListFirst = 32001;
const UINT kWindowListLast = 32032;

SApplication* Application(const TWindow& window) {
    return dynamic_cast<SApplication*>(window.GetApplication());
}

// Ignores case but compares text alone, so a relative and a full path of one file stay separate
// entries.
bool SamePath(const std::string& a, const char* b) {
    return _stricmp(a.c_str(), b) == 0;
}

// "&<position> <path>": the folders in lower case, the file name in upper case.
std::string ItemText(int position, const std::string& path) {
    std::string text = path;
    size_t slash = text.find_last_of('\\');
    // For position 1 and "C:\Docs\Plan.txt" the split is 7, giving "&1 c:\docs\PLAN.TXT"; without
    // a backslash it is 0 and the whole name goes to upper case.
    size_t split = slash == std::string::npos ? 0 : slash;
    if (split > 0) CharLowerBuffA(&text[0], DWORD(split));
    if (split < text.size()) CharUpperBuffA(&text[split], DWORD(text.size() - split));
    char prefix[16];
    snprintf(prefix, sizeof prefix, "&%d ", position);
    return prefix + text;
}

} // namespace

// The ids are spelled out, so a change to kFirstMruCommand or kMostEntries has to be carried into
// this table too.
const TResponse SDecoratedMDIFrame::Responses[] = {
    On<WM_MENUSELECT, &SDecoratedMDIFrame::EvMenuSelect>(),
    OnCommandWithId<&SDecoratedMDIFrame::CmMruFile>(31990),
    OnCommandWithId<&SDecoratedMDIFrame::CmMruFile>(31991),
    OnCommandWithId<&SDecoratedMDIFrame::CmMruFile>(31992),
    OnCommandWithId<&SDecoratedMDIFrame::CmMruFile>(31993),
    OnCommandWithId<&SDecoratedMDIFrame::CmMruFile>(31994),
    OnCommandWithId<&SDecoratedMDIFrame::CmMruFile>(31995),
    OnCommandWithId<&SDecoratedMDIFrame::CmMruFile>(31996),
    OnCommandWithId<&SDecoratedMDIFrame::CmMruFile>(31997),
    OnCommandWithId<&SDecoratedMDIFrame::CmMruFile>(31998),
    OnCommandWithId<&SDecoratedMDIFrame::CmMruFile>(31999),
};

// Clamps maximum to 0..kMostEntries, then counts the stored entries so that EvCommandEnable can
// tell an empty list.
SDecoratedMDIFrame::SDecoratedMDIFrame(const char* title, TResId menuId, TMDIClient& client,
                                       bool trackMenuSelection, TModule* module, UINT placeholderId,
                                       int maximum)
    : TDecoratedMDIFrame(title, menuId, client, trackMenuSelection, module), placeholderId_(placeholderId),
      maximum_(std::max(0, std::min(maximum, kMostEntries))) {
    char path[256];
    for (int i = 0; i < maximum_; ++i)
        if (GetMruEntry(i, path, sizeof path)) ++count_;
}

bool SDecoratedMDIFrame::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TDecoratedMDIFrame::Find(event);
}

// Index 0 reads the key "MRU0". A missing, empty or blank-led value counts as no entry, though the
// buffer may have been written by then.
bool SDecoratedMDIFrame::GetMruEntry(int index, char* buffer, int size) {
    SApplication* application = Application(*this);
    if (!application || !buffer || size <= 0) return false;
    char key[16];
    snprintf(key, sizeof key, "%s%d", "MRU", index);
    if (!application->GetProfile().ReadStringBuf(kSection, key, buffer, std::min(size, 256))) return false;
    return buffer[0] != '\0' && buffer[0] != ' ';
}

// Closes gaps: with only MRU0 and MRU2 stored, and room for both, the list has two entries at
// positions 0 and 1.
std::vector<std::string> SDecoratedMDIFrame::Entries() {
    std::vector<std::string> entries;
    char path[256];
    for (int i = 0; i < kMostEntries && int(entries.size()) < maximum_; ++i)
        if (GetMruEntry(i, path, sizeof path)) entries.push_back(path);
    return entries;
}

// Removes first, then adds, and answers only whether removePath was found, not whether anything
// was saved. With a maximum of 3 and A, B, C stored, adding B gives B, A, C and adding D gives D,
// A, B.
bool SDecoratedMDIFrame::UpdateMru(const char* removePath, const char* addPath) {
    SApplication* application = Application(*this);
    if (!application) return false;
    std::vector<std::string> entries = Entries();
    bool removed = false;
    if (removePath) {
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const std::string& e) { return SamePath(e, removePath); });
        if (found != entries.end()) {
            entries.erase(found);
            removed = true;
        }
    }
    if (addPath && *addPath) {
        // An entry of the same path moves to the front with the new text.
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const std::string& e) { return SamePath(e, addPath); });
        if (found != entries.end()) entries.erase(found);
        entries.insert(entries.begin(), addPath);
        if (int(entries.size()) > maximum_) entries.resize(size_t(maximum_));
    }
    SProfile& profile = application->GetProfile();
    // Clearing the section first leaves no old keys behind when the list has become shorter.
    profile.DeleteSection(kSection);
    for (size_t i = 0; i < entries.size(); ++i) {
        char key[16];
        snprintf(key, sizeof key, "%s%d", "MRU", int(i));
        profile.WriteString(kSection, key, entries[i].c_str());
    }
    count_ = int(entries.size());
    return removed;
}

void SDecoratedMDIFrame::RebuildMenu(HMENU popup) {
    char text[256];
    // The text must be fetched before the loop below deletes the place-holder; later calls find it
    // kept.
    if (placeholderText_.empty() &&
        GetMenuStringA(popup, placeholderId_, text, sizeof text, MF_BYCOMMAND) > 0)
        placeholderText_ = text;
    while (GetMenuItemCount(popup) > 0)
        DeleteMenu(popup, 0, MF_BYPOSITION);
    std::vector<std::string> entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        AppendMenuA(popup, MF_STRING, kFirstMruCommand + i, ItemText(int(i) + 1, entries[i]).c_str());
    // An emptied list shows the place-holder again, disabled.
    if (entries.empty()) AppendMenuA(popup, MF_STRING | MF_GRAYED, placeholderId_, placeholderText_.c_str());
}

// After a rebuild with entries the first file item stands where the place-holder was, so either id
// can trigger the next rebuild.
void SDecoratedMDIFrame::EvCommandEnable(TCommandEnabler& enabler) {
    auto* item = dynamic_cast<TMenuItemEnabler*>(&enabler);
    UINT id = enabler.GetId();
    if (item && id == placeholderId_ && count_ == 0) {
        enabler.Enable(false);
        return;
    }
    if (item && (id == placeholderId_ || id == kFirstMruCommand)) {
        // Must come before RebuildMenu, which deletes the item this enabler stands for.
        enabler.Enable(true);
        RebuildMenu(item->GetMenu());
        return;
    }
    TDecoratedMDIFrame::EvCommandEnable(enabler);
}

void SDecoratedMDIFrame::EvMenuSelect(UINT item, UINT flags, HMENU menu) {
    bool command = !MenuClosed(flags, menu) && !(flags & (MF_POPUP | MF_SEPARATOR));
    // File items share the place-holder's hint, as window-list items share that of their first id.
    if (command && item >= kFirstMruCommand && item < kFirstMruCommand + kMostEntries) {
        ShowMenuHint(placeholderId_);
    } else if (command && item >= kWindowListFirst && item <= kWindowListLast) {
        ShowMenuHint(kWindowListFirst);
    } else if (!MenuClosed(flags, menu) && MenuHintId(item, flags, menu) == kMruPopupHint) {
        ShowMenuHint(placeholderId_ - 1);
    } else {
        TDecoratedMDIFrame::EvMenuSelect(item, flags, menu);
        return;
    }
    DefaultProcessing();
}

void SDecoratedMDIFrame::CmMruFile(UINT id) {
    SApplication* application = Application(*this);
    if (!application) return;
    // The same entries, in the same order, as the menu shows.
    std::vector<std::string> entries = Entries();
    // Positions count from 1 here; an id below kMruPopupHint wraps to a large number and fails the
    // range check.
    size_t position = id - kMruPopupHint;
    if (position >= 1 && position <= entries.size()) application->OpenMruFile(entries[position - 1].c_str());
}
