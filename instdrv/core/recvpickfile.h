// BaseRecvPickFile: the dialog in which the user picks the device files to receive, on
// template 157. The list shows each file with a check box, its size and the PC file it will
// be written to; the target folder is kept per device in the library's settings file (the
// library's path with ".INI") under the device's name, key "DefPath", written as soon as the
// user sets it. Targets are made only through SafePcPath, so no device file name reaches
// outside the target folder; a file whose target does not fit stays unchecked, with a message.
// An entry is to be received when its receive mark is set, and then always has a target.
//
// Every file to be received has a PC file of its own, names compared as the file system
// compares them (SamePcPath): a computed target that another marked file has already gets the
// lowest number "(n)" that names neither another target nor an existing file; a target that
// exists on the PC is replaced only when the user answers the question with Overwrite; a name
// chosen with Save As that another marked file has is refused with a message, and one that
// the link's own extension turns into an existing file is asked about as well.
//
// Derived dialogs fill the list (BuildList) and pick a single file's target (SaveAs).
#pragma once

#include "framework/dialog.h"
#include "instdrv/devicefile.h"

#include <string>

class TCheckList;

class BaseRecvPickFile : public SDialog {
public:
    // nameId: the string of the device's name, the settings section. filter: the save
    // dialog's filter ("text|pattern|" pairs), null for the string the derived dialog names.
    BaseRecvPickFile(TWindow* parent, UINT nameId, const char* filter);
    ~BaseRecvPickFile() override;

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;

    // The entries as the user left them; they stay the dialog's.
    DeviceFileRecord* Entries() const { return entries_; }
    const std::string& TargetFolder() const { return folder_; }
    const std::string& SettingsFile() const { return settingsFile_; }
    TCheckList* List() const { return list_; }

    // The library's settings file: its module path with the extension ".INI".
    static std::string LibrarySettingsFile();

protected:
    // Fills the list; false ends the dialog.
    virtual bool BuildList() { return true; }
    // The derived dialogs' set-up step: BuildList, then true when it listed a file; else the
    // dialog ends (after telling the user there is no file to receive when the list is empty).
    bool ListOrEnd();
    // Picks a target for the selected row's entry; false when none was chosen.
    virtual bool SaveAs() { return false; }

    // Computes the row's target, asking when the file exists; see the class comment.
    void ComputeTarget(int row);
    // Asks for one target file, starting from the selected entry's target: 1 with the path in
    // buffer (when it fits in size characters with its zero), else 0.
    int AskSaveAs(char* buffer, size_t size, UINT filterId, UINT captionId);
    // The entry of a row, null for a heading.
    DeviceFileRecord* EntryOf(int row) const;
    // The row that Save As acts on: the caret row when selected, else the first selected.
    int SelectedRow() const;
    void SetTargetText(int row, const char* text);
    void SetEntryTarget(DeviceFileRecord& entry, const std::string& target);

    DeviceFileRecord* entries_ = nullptr;
    TCheckList* list_;

private:
    void CmSetPath();
    void CmAll();
    void CmSaveAs();
    void ToggleCaretRow();
    // Checks every row (every row with a selected entry when onlySelected), puts it into the
    // selection and computes its target.
    void CheckRows(bool onlySelected);
    void ReadFolder();
    void RefuseTarget(int row, DeviceFileRecord& entry);
    // Whether a marked entry other than this one has the target.
    bool TakenByAnother(const std::string& target, const DeviceFileRecord* entry) const;
    // The target itself when no other entry has it, else its lowest free numbered form; false
    // when none fits.
    bool OwnTarget(const std::string& target, const DeviceFileRecord* entry, std::string& own) const;
    // SaveAs for the row, refused (the old target kept) when the chosen target is another
    // entry's or the user does not want an existing file replaced.
    bool CheckedSaveAs(int row);

    int renameRow_ = -1; // the row whose target is being renamed, for SelectedRow
    UINT nameId_;
    std::string filter_;
    std::string folder_;
    std::string settingsFile_;
    static const TResponse Responses[];
};
