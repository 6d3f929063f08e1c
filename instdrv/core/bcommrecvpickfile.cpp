// The packet link's receive pick dialog; see bcommrecvpickfile.h.
#include "bcommrecvpickfile.h"

#include "bcommdialogs.h"
#include "checklist.h"
#include "librarystrings.h"
#include "../resource.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Fills the receive pick list from the device's directory and turns a Save As choice into a target
// path. BuildList gets the records through the file-list dialog and adds the heading and file
// rows; SaveAs later finds the record behind the selected row and stores the target in it. Rows
// point at the records in entries_, so these must outlive every use of the rows.
const uint16_t kGpsFileType = 128;
const uint16_t kMiscFileType = 16;

// The heading string of a file type; 0 for a type outside the table.
UINT HeadingOf(uint16_t type) {
    switch (type) {
    case 1:
        return IDS_JOB_FILES;
    case 2:
        return IDS_ROAD_FILES;
    case 4:
        return IDS_TEMPLATE_FILES;
    case 8:
        return IDS_FEATURE_CODE_FILES;
    case 16:
        return IDS_MISC_FILES;
    default:
        return 0;
    }
}

} // namespace

std::string PacketTargetOf(const std::string& chosen, uint16_t fileType) {
    if (fileType == kMiscFileType) return chosen;
    // The search for the full stop starts after the last slash, so one in a folder name does not
    // count: "C:\a.b\job.x.y" becomes "C:\a.b\job.VQB", and so does "C:\a.b\job".
    const size_t slash = chosen.find_last_of("\\/");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = chosen.find('.', nameStart);
    if (dot == std::string::npos) return chosen + ".VQB";
    return chosen.substr(0, dot + 1) + "VQB";
}

BCommRecvPickFile::BCommRecvPickFile(TWindow* parent, CommBase* link, const char* text)
    : BaseRecvPickFile(parent, IDS_PACKET_PICK_NAME, nullptr), link_(link) {
    memset(text_, 0, sizeof text_);
    // The buffer was zeroed and its last byte is never written, so a text cut at 127 characters
    // still ends in a zero.
    if (text) strncpy(text_, text, sizeof text_ - 1);
}

BCommRecvPickFile::~BCommRecvPickFile() {
    // A record's device value is the link's value (the packet link keeps the file id there),
    // never a block of its own: freeing the list frees all there is.
    FreeDeviceFileRecords(entries_);
    entries_ = nullptr;
}

void BCommRecvPickFile::SetupWindow() {
    BaseRecvPickFile::SetupWindow();
    if (!ListOrEnd()) return;
    SetCaption(LibraryString(IDS_PACKET_RECEIVE_CAPTION).c_str());
}

int BCommRecvPickFile::AddEntryRow(DeviceFileRecord& entry, int level) {
    const int row = list_->AddCheckRow(entry.name);
    // A row that could not be added leaves the record untouched.
    if (row < 0) return row;
    if (level) list_->SendMessage(TKM_SETLEVEL, WPARAM(row), LPARAM(level));
    char size[16];
    snprintf(size, sizeof size, "%lu", static_cast<unsigned long>(entry.size));
    list_->SetTextColumn(1);
    list_->SendMessage(TKM_SETTEXT, WPARAM(row), LPARAM(size));
    // Back to the name column, so that the size column is selected for this one text only.
    list_->SetTextColumn(0);
    SetTargetText(row, "");
    SetEntryTarget(entry, std::string());
    // Clears the receive mark: each file starts unselected, and BCommRecvDlg would pass over it
    // until the mark is set.
    entry.dialogValue = 0;
    list_->SendMessage(TKM_SETROWDATA, WPARAM(row), LPARAM(&entry));
    return row;
}

bool BCommRecvPickFile::BuildList() {
    BCommGetFileListDlg reading(this, link_, &entries_);
    if (reading.Execute() != IDOK) return false;
    // No 16-bit file type equals -1, so the first listed entry always gets a heading.
    int group = -1;
    for (DeviceFileRecord* entry = entries_; entry; entry = entry->next) {
        const uint16_t type = DeviceFileType(*entry);
        // Skipped before group is touched, so a GPS file between two jobs does not cause a second
        // job heading.
        if (type == kGpsFileType) continue;
        // Compares with the previous listed type only: types 1, 1, 8, 1 give three headings, the
        // job heading twice.
        if (type != group) {
            const UINT heading = HeadingOf(type);
            if (!heading) {
                MessageBoxA(GetHandle(), LibraryString(IDS_INVALID_FILE_TYPE).c_str(),
                            LibraryString(IDS_ERROR_CAPTION).c_str(), MB_OK | MB_ICONSTOP);
                return false;
            }
            list_->AddRow(LibraryString(heading).c_str());
            group = type;
        }
        AddEntryRow(*entry, 0);
        if (type != 1) continue;
        // Searches the whole list from its start, because a job's GPS files may stand before or
        // after it.
        for (DeviceFileRecord* gps = entries_; gps; gps = gps->next)
            if (DeviceFileType(*gps) == kGpsFileType &&
                DeviceFileJobNumber(*gps) == DeviceFileJobNumber(*entry))
                AddEntryRow(*gps, 1);
    }
    list_->SendMessage(TKM_FITCOLUMN, WPARAM(-1));
    return true;
}

bool BCommRecvPickFile::SaveAs() {
    const int row = SelectedRow();
    DeviceFileRecord* entry = EntryOf(row);
    if (!entry) return false;
    char chosen[MAX_PATH] = {};
    if (!AskSaveAs(chosen, sizeof chosen, IDS_PACKET_FILE_FILTER, IDS_PACKET_SAVE_CAPTION)) return false;
    // The record gets the adjusted path while the row shows the chosen one: for "C:\a.txt" the
    // target is "C:\a.VQB" and the row reads "C:\a.txt".
    SetEntryTarget(*entry, PacketTargetOf(chosen, DeviceFileType(*entry)));
    SetTargetText(row, chosen);
    return true;
}
