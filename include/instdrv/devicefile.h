// The records by which the device links and the device objects hand files to each other: the
// device file record of a listing or a receive, and the node of a list of PC files to send.
// Both are fixed layouts shared by every link of the instrument library (32-bit pointers).
#pragma once

#include <stddef.h>
#include <stdint.h>

#pragma pack(push, 1)

// One instrument file. Its creator allocates it zeroed with new; the receiver of a list owns
// every record of it and frees the list with FreeDeviceFileRecords. 567 bytes.
struct DeviceFileRecord {
    DeviceFileRecord* next; // the next record of a list; null at the end
    uint32_t kind;          // file kind code of the link; the file's icon is resource 4800 + kind
    char pcPath[260];       // zero-terminated: the PC file to write when receiving
    char name[260];         // zero-terminated: the file's name in the instrument
    uint32_t size;          // bytes
    uint8_t fileId;         // the link's id of the file, where it has one
    uint32_t fileNumber;    // the link's number of the file, where it has one
    uint8_t reserved[21];   // zero
    uint8_t type;           // type byte of the link
    uint32_t dialogValue;   // kept by the receive dialogs (the row's receive mark)
    uint32_t deviceValue;   // a value or pointer the link attaches and gets back with a receive
};

// One PC file of a send: a 260-byte zero-terminated path, then the next node (null at the end).
struct SendFileNode {
    char path[260];
    SendFileNode* next;
};

#pragma pack(pop)

static_assert(offsetof(DeviceFileRecord, next) == 0, "next at 0");
static_assert(offsetof(DeviceFileRecord, kind) == 4, "kind at 4");
static_assert(offsetof(DeviceFileRecord, pcPath) == 8, "PC path at 8");
static_assert(offsetof(DeviceFileRecord, name) == 268, "name at 268");
static_assert(offsetof(DeviceFileRecord, size) == 528, "size at 528");
static_assert(offsetof(DeviceFileRecord, fileId) == 532, "file id at 532, in the reserved bytes");
static_assert(offsetof(DeviceFileRecord, fileNumber) == 533, "file number at 533");
static_assert(offsetof(DeviceFileRecord, reserved) == 537, "reserved to 558");
static_assert(offsetof(DeviceFileRecord, type) == 558, "type at 558");
static_assert(offsetof(DeviceFileRecord, dialogValue) == 559, "dialog value at 559");
static_assert(offsetof(DeviceFileRecord, deviceValue) == 563, "device value at 563");
static_assert(sizeof(DeviceFileRecord) == 567, "DeviceFileRecord is 567 bytes");

static_assert(offsetof(SendFileNode, next) == 260, "next node at 260");
static_assert(sizeof(SendFileNode) == 264, "SendFileNode is 264 bytes");

// What the receive pick dialog groups a listed record by: its file type (the kind code of the
// link: 1 job, 2 road, 4 template, 8 feature code, 16 other files, 128 a GPS file of a job) and
// the number of the job it belongs to (the link's one-byte file id: a job's own number, or the
// number of the job a GPS file belongs to).
inline uint16_t DeviceFileType(const DeviceFileRecord& record) {
    return uint16_t(record.kind);
}
inline uint8_t DeviceFileJobNumber(const DeviceFileRecord& record) {
    return record.fileId;
}

// Deletes every record of a list made with new (the records only: what a record's device value
// points to is its link's).
inline void FreeDeviceFileRecords(DeviceFileRecord* list) {
    while (list) {
        DeviceFileRecord* next = list->next;
        delete list;
        list = next;
    }
}
