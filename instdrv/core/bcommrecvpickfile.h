// BCommRecvPickFile: the receive pick dialog of the packet link. Its list comes from the
// device through the file-list dialog, grouped under headings by file type in list order, with
// each job's GPS files one level under it; GPS files of a job number that has no job are not
// listed. Save As keeps the chosen name but gives the target the extension "VQB" (other files,
// type 16, keep theirs).
#pragma once

#include "recvpickfile.h"

class CommBase;

class BCommRecvPickFile : public BaseRecvPickFile {
public:
    // text: at most 127 characters are kept; null for none. The link stays the caller's.
    BCommRecvPickFile(TWindow* parent, CommBase* link, const char* text = nullptr);
    // Frees the entries and their directory records (blocks of the C heap).
    ~BCommRecvPickFile() override;

    void SetupWindow() override;
    const char* Text() const { return text_; }

protected:
    bool BuildList() override;
    bool SaveAs() override;

private:
    int AddEntryRow(DeviceFileRecord& entry, int level);

    CommBase* link_;
    char text_[128];
};

// The target of a Save As: the chosen path with everything after the first full stop of its
// file name replaced by "VQB" (".VQB" appended when the name has none); type 16 keeps it.
std::string PacketTargetOf(const std::string& chosen, uint16_t fileType);
