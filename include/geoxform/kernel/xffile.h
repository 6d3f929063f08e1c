// The binary transformation file ("*.xfm"): named transformation sequences as records behind a
// signature line. The module works on an operating-system file handle and knows nothing of
// objects: a sequence record is built and taken apart through callbacks, so the transformation
// stream, the transformation sequence and the coordinate reduction all use it.
//
// File layout (little-endian, no alignment; S = 29, the length of the signature text):
//   0      S    "Olvaris Transformation File\r\n" (readers do not compare it)
//   S      1    0x1A                 the first 0x1A of the file, below offset 100
//   S+1    1    0                    (the header-field offset)
//   S+2    u16  record count
//   S+4    u16  file kind            0 plain, 0x8001 datum file, 0x8002 zone file
//   S+6    u32  end of data          offset of the first byte after the last record
//   S+10   d+1  description and its terminating zero; the header ends within 256 bytes
//   ...         records, one after the other
//
// Record (offsets from its start; n name length, N node count, m_i node name lengths, P_i
// payload lengths):
//   0      u16  record length L, this field included: L = 22 + n + 6N + Σ(m_i + 1 + P_i)
//   2      u16  node count N
//   4      u8   input coordinate kind of the sequence (1 geodetic, 2 grid)
//   5      f64  semi-major axis
//   13     f64  flattening, or inverse flattening when above 1
//   21     n+1  sequence name and its zero
//   22+n   6N   per node: u16 family (2 datum, 3 projection, 4 plane, 0 other), u16 class id,
//               u16 payload length P_i
//   ...         per node: its name and zero, then its P_i payload bytes
// A record is at most 512 bytes.
//
// Every length inside a record is checked against the record's own length and against the
// bytes at hand: a record that is too short for its fixed part, a name without its zero, or a
// descriptor table or payload that runs past the record is damaged, and the reader stops there
// with XF_FILE_DAMAGED instead of reading beyond it.
#pragma once

#include "geoxform/kernel/xftypes.h"

#include <windows.h>

#include <stdint.h>

enum : int {
    XF_FILE_ERROR = -1,    // null or read-only handle, failed input/output, no memory
    XF_FILE_TOO_LONG = -2, // a record's length exceeds what the reader or writer takes
    XF_FILE_DAMAGED = -3,  // a length inside a record runs past the record or the data
};

enum : uint16_t {
    XF_FILE_KIND_PLAIN = 0,
    XF_FILE_KIND_DATUM = 0x8001,
    XF_FILE_KIND_ZONE = 0x8002,
};

enum : uint32_t {
    XF_RECORD_MAX = 512,      // the largest record written or read singly
    XF_WALK_BUFFER = 1536,    // the largest record a walk can take
    XF_RECORD_MIN = 22,       // the fixed fields and an empty name with its zero
    XF_HEADER_READ = 256,     // the header lies within the first 256 bytes
    XF_SIGNATURE_LIMIT = 100, // the 0x1A byte lies below this offset
    XF_DESCRIPTION_MAX = 216, // the longest description the header has room for
};

// "Olvaris Transformation File\r\n", without a terminating zero in the file.
extern const char XF_FILE_SIGNATURE[];

// An open transformation file. Allocated zero-filled, freed by XfFileClose. The counts and the
// end of data always match the header on disk.
struct XfFile {
    HANDLE handle;    // INVALID_HANDLE_VALUE while none
    uint8_t readOnly; // set when only reading was possible, or the header is damaged
    uint16_t recordCount;
    uint16_t firstRecord; // offset of the first record
    uint16_t kind;
    uint16_t headerField; // offset of the zero byte after 0x1A
    uint16_t descriptionLength;
    uint32_t endOfData;
};

// One node descriptor of a record, decoded.
struct XfNodeDescriptor {
    uint16_t family;
    uint16_t classId;
    uint16_t payloadLength;
};

enum : uint16_t {
    XF_NODE_FAMILY_OTHER = 0,
    XF_NODE_FAMILY_DATUM = 2,
    XF_NODE_FAMILY_PROJECTION = 3,
    XF_NODE_FAMILY_PLANE = 4,
};

// What a parse hands to its callback. Every pointer points into the caller's record bytes and
// lives only during the callback.
struct XfParsedRecord {
    const char* name;
    uint16_t nodeCount;
    XfEllipsoidPair pair;           // copied out of the record
    int32_t inputKind;              // the record's byte, sign-extended
    const uint8_t* descriptorTable; // the 6·N raw descriptor bytes
    const XfNodeDescriptor* nodes;  // the same, decoded, N entries
    const char* const* nodeNames;   // N zero-terminated names
    const uint8_t* const* payloads; // N payloads of nodes[i].payloadLength bytes
    uint16_t length;                // the record length L
};

typedef int (*XfParseCallback)(void* user, const XfParsedRecord* record);
typedef int (*XfRecordCallback)(void* user, uint32_t offset, const XfParsedRecord* record,
                                const uint8_t* raw);

// The node source of a record build answers these commands for its current node:
enum : uint32_t {
    XF_NODE_CMD_FAMILY = 0,   // the node family
    XF_NODE_CMD_CLASS_ID = 1, // the class id
    XF_NODE_CMD_NAME = 2,     // write the name and its zero at destination and answer 0, or
                              // answer a pointer to the zero-terminated name, which is copied
    XF_NODE_CMD_PAYLOAD = 3,  // write the payload at destination and answer 0, or answer a
                              // pointer to the payload bytes, which are copied
    XF_NODE_CMD_PAYLOAD_LENGTH = 4,
    XF_NODE_CMD_NEXT = 5,        // go to the next node
    XF_NODE_CMD_NAME_LENGTH = 6, // the name's length without its zero; asked before the name
                                 // so the record is sized before anything is written in place
};
typedef uintptr_t (*XfNodeCallback)(uint32_t command, void* nodeSource, uint8_t* destination);

// Opens an existing file for reading and writing, or for reading only (readOnly set) when
// writing is not allowed, and reads its header. A header whose end of data lies before the
// first record or past the end of the file marks the handle read-only, so its records can
// still be read but nothing is written behind a damaged end. When description is given, at
// most descriptionMax − 1 characters of the description are copied into it, terminated.
// A missing file or a bad header (no 0x1A below offset 100 followed by 0, or a header that does
// not end within 256 bytes) gives null with the file closed again.
XfFile* XfFileOpen(uint16_t descriptionMax, char* description, const char* path);

// Creates a new file (failing when the path exists) and writes the header: signature, 0x1A, 0,
// count 0, kind, end of data = header length, description (null: empty). A description longer
// than XF_DESCRIPTION_MAX is refused. A failed or short write gives null; the partly written
// file stays on disk.
XfFile* XfFileCreate(uint16_t kind, const char* description, const char* path);

// Closes the file handle and frees the handle; null is ignored.
void XfFileClose(XfFile* file);

uint16_t XfFileGetKind(const XfFile* file);
uint16_t XfFileGetRecordCount(const XfFile* file);

// Reads the description from the file: all of it when it is shorter than max, else its first
// max − 1 characters; out is terminated. A null handle or a max of 0 does nothing.
void XfFileGetDescription(uint16_t max, char* out, XfFile* file);

// Walks the header's record count of records from the first, calling callback(user, file
// offset, parsed record, raw bytes) for each; a zero answer ends the walk. Answers the number
// of records handed to the callback, XF_FILE_ERROR for a null handle or a failed read, and
// XF_FILE_DAMAGED when a damaged record, a record past the end of data or a file that ends
// before the header's count ended the walk (the records before it were handed over).
int XfFileForEachRecord(void* user, XfRecordCallback callback, XfFile* file);

// Reads the record at offset (up to 512 bytes, never past the end of data) and parses it:
// XF_FILE_ERROR for a null handle or a failed read, XF_FILE_TOO_LONG when its length field
// exceeds 512, XF_FILE_DAMAGED when the record is damaged or not wholly within the data,
// otherwise the answer of parseCallback.
int XfFileReadRecord(void* user, XfParseCallback parseCallback, uint32_t offset, XfFile* file);

// Parses the record at record, of which available bytes may be read, and hands it to
// parseCallback, whose answer it returns; XF_FILE_DAMAGED when the record is damaged or longer
// than available, XF_FILE_ERROR when its tables cannot be allocated.
int XfFileParseRecord(void* user, XfParseCallback parseCallback, const uint8_t* record, uint32_t available);

// Builds a record into buffer (capacity bytes, at most XF_RECORD_MAX taken): the fixed fields,
// the name, then for each node the descriptor from commands 0, 1 and 4, and the body from
// commands 6, 2 and 3, then command 5. A null pair writes entry 0 of the ellipsoid table
// (WGS84); a null name an empty one. The record is sized as it is built, before each part is
// written: one that would exceed the capacity is refused with 0 and the buffer holds no valid
// record. Answers the record length.
uint16_t XfFileBuildRecord(uint8_t* buffer, uint32_t capacity, void* nodeSource, XfNodeCallback nodeCallback,
                           const XfEllipsoidPair* pair, uint8_t inputKind, uint16_t nodeCount,
                           const char* name);

// Writes the record (its length from its first field) at the end of data and updates the
// header: answers the offset at which it was written, 0 when the record or the header could
// not be written whole (the header is then left as it was), XF_FILE_ERROR for a null or
// read-only handle, XF_FILE_TOO_LONG for a record length outside 22 to 512.
int XfFileAppendRecord(const uint8_t* record, XfFile* file);

// Replaces the record at offset by record, moving the records behind it by the difference in
// length; false for a null or read-only handle, an offset that holds no record within the
// data, a new record length outside 22 to 512, or a failed move; true when the whole record
// and the header were written.
bool XfFileReplaceRecord(const uint8_t* record, uint32_t offset, XfFile* file);

// Inserts record at offset (the first record's offset up to the end of data), moving what
// follows; true when the whole record and the header were written.
bool XfFileInsertRecord(const uint8_t* record, uint32_t offset, XfFile* file);

// Moves the rest of the file from position by length bytes toward its end (the file grows by
// length; the bytes of the gap keep their old contents until overwritten), or toward its start
// (the file shrinks by length). 0 on success, −1 on any failed seek, read or write, or when the
// file's volume has less free space than length.
int XfFileOpenGap(uint32_t length, uint32_t position, HANDLE handle);
int XfFileCloseGap(uint32_t length, uint32_t position, HANDLE handle);

// The free bytes of the volume that holds the file, as a 64-bit figure, plus the part of the
// file's last cluster that the file does not fill; −1 when the volume cannot be asked.
int64_t XfFileFreeSpace(HANDLE handle);

// Saving a whole file: the records are written to a temporary file beside path (XfFileTempPath)
// and the temporary file then replaces path (XfFileCommitTemp). The source is asked for each
// record by index into a buffer of capacity bytes and answers its length, or 0 or less to stop
// the save. false when path is longer than 260 characters, exists but may not be both read and
// written, the temporary file cannot be created or written (it is then deleted and path stays
// as it was), or the replacement fails (the temporary file is then kept beside path, which
// stays as it was).
typedef int (*XfRecordSource)(void* user, uint16_t index, uint8_t* buffer, uint32_t capacity);
bool XfFileSave(const char* path, uint16_t kind, const char* description, uint16_t recordCount, void* user,
                XfRecordSource source);

// The same steps for a file of any form: writer(tempPath, user) creates and writes the
// temporary file and answers whether every write succeeded; the temporary file is deleted when
// it did not, and replaces path when it did.
typedef bool (*XfTempWriter)(const char* tempPath, void* user);
bool XfFileSaveThroughTemp(const char* path, void* user, XfTempWriter writer);

// The temporary path beside path: its file-name part (after the last '\') replaced by the
// smallest number 0, 1, 2, … written in lower-case hexadecimal that names no existing file.
// false when none fits in outSize or no free name is found.
bool XfFileTempPath(const char* path, char* out, uint32_t outSize);

// Replaces path by tempPath in one step (the old file is not removed first); false, with both
// files left as they were, when the replacement fails.
bool XfFileCommitTemp(const char* tempPath, const char* path);

// Zero-filled allocation from the shared heap (freed with _free).
void* XfCallocBytes(uint32_t size);
// Copies source into destination; answers destination.
char* XfStrCopy(const char* source, char* destination);
// Copies at most max − 1 characters of source into destination and terminates it (a max of 0
// writes nothing); answers destination.
char* XfStrCopyN(uint32_t max, const char* source, char* destination);
