// The import dialogs: ImportDialog ("Import", 240) offers the conversions of the importers by
// their display texts and remembers the last one chosen under "ImportFilter"; FileOrdering
// ("Multiple File Ordering", 3300) puts several chosen files in the order they are read.
#pragma once

#include <string>
#include <vector>

#include "conversions.h"
#include "framework/dialog.h"

class SProfile;

class ImportDialog : public SDialog {
public:
    // The list stays the caller's; the profile holds "ImportFilter" under the section.
    ImportDialog(TWindow* parent, VLinkList* conversions, SProfile& profile, const std::string& section);
    ~ImportDialog() override;
    // After IDOK: the chosen item's record.
    const SelectedConversion& GetSelection() const { return selection_; }

protected:
    void SetupWindow() override;
    void CleanupWindow() override;
    void CmOk() override;

private:
    HWND Combo() const;

    VLinkList* conversions_;
    SProfile& profile_;
    std::string section_;
    Session remembered_;
    SelectedConversion selection_;
};

class FileOrdering : public SDialog {
public:
    // The files: a list of pointers to full paths, which stays the caller's.
    FileOrdering(TWindow* parent, VLinkList* files);
    ~FileOrdering() override;
    bool Find(TEventInfo& event) override;
    // After IDOK: the paths in the chosen order (pointers to texts on the shared heap, owned by
    // the dialog and freed with it); empty after Cancel.
    VLinkList* GetOrderedList() const { return ordered_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    HWND List() const;
    int Selected() const;
    // Swaps the texts of the items at first and first + 1 and selects `select`.
    void Swap(int first, int select);
    void LbnSelChange();
    void CmMoveUp();
    void CmMoveDown();
    void CeMoveUp(TCommandEnabler& enabler);
    void CeMoveDown(TCommandEnabler& enabler);

    VLinkList* files_;
    VLinkList* ordered_;
    static const TResponse Responses[];
};
