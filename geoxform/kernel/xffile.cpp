// The binary transformation file: header, walking and reading records, appending, replacing
// and inserting them.
#include "geoxform/kernel/xffile.h"

#include "baselib/sharedheap.h"
#include "xfio.h"

#include <string.h>

using xfio::GetU16;
using xfio::GetU32;

// The text a new file starts with. XfFileCreate puts the byte 0x1A after it, and ParseHeader looks
// for that byte, not for this text, so the text in front of it may have another length.
const char XF_FILE_SIGNATURE[] = "Olvaris Transformation File\r\n";

namespace {

// The terminating zero is left out: 29 characters, so 0x1A sits at offset 29 and the header fields
// of a new file begin at 30.
constexpr uint32_t kSignatureLength = sizeof(XF_FILE_SIGNATURE) - 1;
constexpr uint32_t kHeaderFields = 9; // the zero byte, count, kind and end of data

// Finds the header in the first bytes of the file; false when it is not a transformation file.
bool ParseHeader(const uint8_t* bytes, uint32_t size, XfFile* file) {
    const void* marker = memchr(bytes, 0x1A, size < XF_SIGNATURE_LIMIT ? size : XF_SIGNATURE_LIMIT);
    if (!marker) return false;
    const uint32_t field = static_cast<uint32_t>(static_cast<const uint8_t*>(marker) - bytes) + 1;
    // Requires the nine field bytes and at least one byte after them, so that the search for the
    // description's end has something to look at.
    if (field + kHeaderFields >= size || bytes[field] != 0) return false;
    const uint8_t* description = bytes + field + kHeaderFields;
    const void* zero = memchr(description, 0, size - (field + kHeaderFields));
    if (!zero) return false; // the header does not end within the bytes read
    file->headerField = static_cast<uint16_t>(field);
    file->recordCount = GetU16(bytes + field + 1);
    file->kind = GetU16(bytes + field + 3);
    file->endOfData = GetU32(bytes + field + 5);
    file->descriptionLength = static_cast<uint16_t>(static_cast<const uint8_t*>(zero) - description);
    // The 10 is the nine field bytes plus the description's terminating zero. With the fields at
    // 30 and an empty description, the first record starts at 40.
    file->firstRecord = static_cast<uint16_t>(field + file->descriptionLength + 10);
    return true;
}

// The zeroed block gives a new file no records and leaves it writable. On failure the handle stays
// open, and the caller has to close it.
XfFile* NewHandle(HANDLE handle) {
    XfFile* file = static_cast<XfFile*>(XfCallocBytes(sizeof(XfFile)));
    if (file) file->handle = handle;
    return file;
}

// Writes the 9 header bytes again: 0, count, kind, end of data.
bool WriteHeaderFields(const XfFile* file, uint16_t count, uint32_t endOfData) {
    uint8_t fields[kHeaderFields] = {0};
    xfio::PutU16(fields + 1, count);
    xfio::PutU16(fields + 3, file->kind);
    xfio::PutU32(fields + 5, endOfData);
    return xfio::WriteAt(file->handle, file->headerField, fields, kHeaderFields);
}

// The fields in memory change only after the header was written, so a failed write leaves the
// object with the count and end of data it had before.
bool Commit(XfFile* file, uint16_t count, uint32_t endOfData) {
    if (!WriteHeaderFields(file, count, endOfData)) return false;
    file->recordCount = count;
    file->endOfData = endOfData;
    return true;
}

// Every function that changes records asks this first, so a file opened read-only, or held back
// for a bad end of data, is never modified through them.
bool Writable(const XfFile* file) {
    return file && file->handle != INVALID_HANDLE_VALUE && !file->readOnly;
}

// The length of a record a writer offers, or 0 when it is outside what a file takes.
uint16_t OfferedLength(const uint8_t* record) {
    if (!record) return 0;
    // The first two bytes of a record hold its whole length, low byte first, with those two bytes
    // included.
    const uint16_t length = GetU16(record);
    return length >= XF_RECORD_MIN && length <= XF_RECORD_MAX ? length : 0;
}

} // namespace

void* XfCallocBytes(uint32_t size) {
    return _calloc(1, size);
}

char* XfStrCopy(const char* source, char* destination) {
    return strcpy(destination, source);
}

// Copies at most max − 1 characters and always terminates, unless max is 0, when the destination
// is not touched. With max 8 a text of ten characters is cut to seven.
char* XfStrCopyN(uint32_t max, const char* source, char* destination) {
    if (max == 0) return destination;
    const size_t length = strnlen(source, max - 1);
    memcpy(destination, source, length);
    destination[length] = 0;
    return destination;
}

// Returns an object that the caller releases with XfFileClose, or null when the file cannot be
// opened or its header does not parse. The description is optional and is cut to descriptionMax.
XfFile* XfFileOpen(uint16_t descriptionMax, char* description, const char* path) {
    if (!path) return nullptr;
    bool readOnly = false;
    HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // The second try asks for less and shares more: it succeeds on a write-protected file, or
        // while another program has the file open for writing.
        handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return nullptr;
        readOnly = true;
    }
    uint8_t header[XF_HEADER_READ];
    const int32_t read = xfio::ReadAt(handle, 0, header, sizeof(header));
    // The header is parsed into a local first, so memory is allocated only for a file that has a
    // valid one.
    XfFile probe = {};
    const int64_t length = xfio::Length(handle);
    XfFile* file = read > 0 && length >= 0 && ParseHeader(header, static_cast<uint32_t>(read), &probe)
                       ? NewHandle(handle)
                       : nullptr;
    if (!file) {
        CloseHandle(handle);
        return nullptr;
    }
    // The whole struct is copied over the allocated one below, so the handle that NewHandle stored
    // has to be set here too.
    probe.handle = handle;
    // A damaged end of data would make every write land in the wrong place: such a file is
    // read, never written.
    probe.readOnly = readOnly || probe.endOfData < probe.firstRecord || probe.endOfData > length;
    *file = probe;
    if (description && descriptionMax > 0) {
        // ParseHeader found the terminating zero within the bytes read, so this text ends inside
        // the buffer.
        const char* text = reinterpret_cast<const char*>(header + file->headerField + kHeaderFields);
        XfStrCopyN(descriptionMax, text, description);
    }
    return file;
}

// CREATE_NEW makes this fail when the path already exists, so an existing file is never
// overwritten. A null description counts as empty, and one above XF_DESCRIPTION_MAX is refused
// before anything is created.
XfFile* XfFileCreate(uint16_t kind, const char* description, const char* path) {
    if (!path) return nullptr;
    if (!description) description = "";
    const size_t descriptionLength = strlen(description);
    if (descriptionLength > XF_DESCRIPTION_MAX) return nullptr;
    HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    XfFile* file = NewHandle(handle);
    if (!file) {
        CloseHandle(handle);
        return nullptr;
    }
    file->kind = kind;
    file->headerField = kSignatureLength + 1;
    file->descriptionLength = static_cast<uint16_t>(descriptionLength);
    file->firstRecord = static_cast<uint16_t>(file->headerField + descriptionLength + 10);
    // A file without records ends where its first record would begin. The first append writes
    // there.
    file->endOfData = file->firstRecord;

    // The zeroed buffer already supplies the zero byte in front of the fields and a record count
    // of 0, so only kind and end of data are put in.
    uint8_t header[XF_HEADER_READ] = {0};
    memcpy(header, XF_FILE_SIGNATURE, kSignatureLength);
    header[kSignatureLength] = 0x1A;
    xfio::PutU16(header + file->headerField + 3, kind);
    xfio::PutU32(header + file->headerField + 5, file->endOfData);
    memcpy(header + file->headerField + kHeaderFields, description, descriptionLength + 1);
    // firstRecord is also the size of the header, so exactly the header is written.
    if (!xfio::WriteAt(handle, 0, header, file->firstRecord)) {
        XfFileClose(file);
        return nullptr;
    }
    return file;
}

// Accepts null. The object came from _calloc, so it must go back through _free and is invalid
// afterwards.
void XfFileClose(XfFile* file) {
    if (!file) return;
    if (file->handle != INVALID_HANDLE_VALUE && file->handle != nullptr) CloseHandle(file->handle);
    _free(file);
}

uint16_t XfFileGetKind(const XfFile* file) {
    return file ? file->kind : 0;
}
uint16_t XfFileGetRecordCount(const XfFile* file) {
    return file ? file->recordCount : 0;
}

// Reads the text from the file again, since the object keeps only its length. With max 16 and a
// description of 20 characters, 15 are read and the zero follows.
void XfFileGetDescription(uint16_t max, char* out, XfFile* file) {
    if (!file || !out || max == 0) return;
    const uint32_t wanted = file->descriptionLength < max ? file->descriptionLength : max - 1u;
    const int32_t read = xfio::ReadAt(file->handle, file->headerField + kHeaderFields, out, wanted);
    // A failed read gives −1 and so an empty string; a short one is terminated where it ended.
    out[read > 0 ? read : 0] = 0;
}

namespace {

// Carries the caller's callback through the record parser, along with the file offset and raw
// bytes, which the parser does not pass on.
struct WalkState {
    XfRecordCallback callback;
    void* user;
    uint32_t offset;
    const uint8_t* raw;
    bool stop;
};

int ForwardRecord(void* user, const XfParsedRecord* record) {
    WalkState* walk = static_cast<WalkState*>(user);
    // The walk takes every parse result but 1 for damage. So a callback that returns 0 is noted in
    // stop, and this function still returns 1.
    walk->stop = walk->callback(walk->user, walk->offset, record, walk->raw) == 0;
    return 1;
}

} // namespace

// Visits the records in file order until the header's count is reached or the callback returns 0.
// Returns the number visited, with the stopping record included, or an error code. The raw pointer
// is valid only during the callback, because the buffer is reused.
int XfFileForEachRecord(void* user, XfRecordCallback callback, XfFile* file) {
    if (!file || !callback || file->handle == INVALID_HANDLE_VALUE) return XF_FILE_ERROR;
    uint8_t buffer[XF_WALK_BUFFER];
    WalkState walk = {callback, user, file->firstRecord, nullptr, false};
    uint32_t readAt = file->firstRecord, kept = 0;
    int visited = 0;
    while (visited < file->recordCount) {
        // Records lie between the first record and the end of data; nothing past it is read.
        const uint32_t left = file->endOfData > readAt ? file->endOfData - readAt : 0;
        // A record cut off by the end of the buffer waits at the front, and the next read
        // continues right behind it.
        const uint32_t room = XF_WALK_BUFFER - kept;
        const int32_t read =
            left ? xfio::ReadAt(file->handle, readAt, buffer + kept, left < room ? left : room) : 0;
        if (read < 0) return XF_FILE_ERROR;
        if (read == 0) return XF_FILE_DAMAGED; // the data ends before the header's count
        readAt += static_cast<uint32_t>(read);
        const uint32_t have = kept + static_cast<uint32_t>(read);
        uint32_t at = 0;
        while (visited < file->recordCount && have - at >= 2) {
            const uint16_t length = GetU16(buffer + at);
            // A record longer than the buffer could never be completed. Refusing it here also
            // ensures that room stays above zero on the next pass.
            if (length < XF_RECORD_MIN || length > XF_WALK_BUFFER) return XF_FILE_DAMAGED;
            // Only part of the record is here. With have = 100, at = 90 and length = 24, ten bytes
            // are kept and the next read adds the rest.
            if (length > have - at) break;
            walk.raw = buffer + at;
            if (XfFileParseRecord(&walk, ForwardRecord, buffer + at, length) != 1) return XF_FILE_DAMAGED;
            ++visited;
            if (walk.stop) return visited;
            walk.offset += length;
            at += length;
        }
        kept = have - at;
        // Source and destination can overlap, so this has to be memmove.
        memmove(buffer, buffer + at, kept);
    }
    return visited;
}

// Reads one record at a known offset, such as one that XfFileForEachRecord reported or
// XfFileAppendRecord returned. The offset is checked against the data range, not against record
// boundaries.
int XfFileReadRecord(void* user, XfParseCallback parseCallback, uint32_t offset, XfFile* file) {
    if (!file || file->handle == INVALID_HANDLE_VALUE) return XF_FILE_ERROR;
    if (offset < file->firstRecord || offset >= file->endOfData) return XF_FILE_DAMAGED;
    const uint32_t left = file->endOfData - offset;
    uint8_t buffer[XF_RECORD_MAX];
    // The length is not known yet, so one read fetches as much as the longest record could need,
    // but nothing past the end of data.
    const int32_t read =
        xfio::ReadAt(file->handle, offset, buffer, left < XF_RECORD_MAX ? left : XF_RECORD_MAX);
    if (read < 0) return XF_FILE_ERROR;
    if (read < 2) return XF_FILE_DAMAGED;
    if (GetU16(buffer) > XF_RECORD_MAX) return XF_FILE_TOO_LONG;
    return XfFileParseRecord(user, parseCallback, buffer, static_cast<uint32_t>(read));
}

// Returns the offset of the new record. 0 means that the file is full or a write failed; it cannot
// be mistaken for an offset, because the header comes first.
int XfFileAppendRecord(const uint8_t* record, XfFile* file) {
    if (!Writable(file)) return XF_FILE_ERROR;
    const uint16_t length = OfferedLength(record);
    if (!length) return XF_FILE_TOO_LONG;
    // The count is a 16-bit field, and the offset is returned as an int, so the end of data must
    // not pass 0x7FFFFFFF.
    if (file->recordCount == 0xFFFF || file->endOfData > 0x7FFFFFFFu - length) return 0;
    const uint32_t at = file->endOfData;
    // The record goes in before the header. If the header write fails, the old count and end of
    // data still describe the file without the new bytes.
    if (!xfio::WriteAt(file->handle, at, record, length)) return 0;
    if (!Commit(file, file->recordCount + 1, at + length)) return 0;
    return static_cast<int>(at);
}

// The records behind the replaced one move by the difference in length, so offsets remembered for
// them are stale after a replacement of another size.
bool XfFileReplaceRecord(const uint8_t* record, uint32_t offset, XfFile* file) {
    if (!Writable(file)) return false;
    const uint16_t length = OfferedLength(record);
    if (!length || offset < file->firstRecord || offset >= file->endOfData) return false;
    uint8_t oldField[2];
    if (xfio::ReadAt(file->handle, offset, oldField, 2) != 2) return false;
    const uint16_t oldLength = GetU16(oldField);
    if (oldLength < XF_RECORD_MIN || oldLength > file->endOfData - offset) return false;
    // The gap opens at the start of the old record, so the old bytes move along and are partly
    // overwritten. Going from 20 to 26 bytes shifts all by 6, and the next record moves from
    // offset + 20 to offset + 26, just behind the new one.
    if (length > oldLength && XfFileOpenGap(length - oldLength, offset, file->handle) != 0) return false;
    // Going from 20 to 14 bytes removes the first 6 of the old record, and the next record lands
    // at offset + 14.
    if (length < oldLength && XfFileCloseGap(oldLength - length, offset, file->handle) != 0) return false;
    const bool written = xfio::WriteAt(file->handle, offset, record, length);
    // Commit runs even when the record write failed, because the following records have moved
    // already and the end of data has to match. The result is true only if both succeeded.
    return Commit(file, file->recordCount, file->endOfData + length - oldLength) && written;
}

// Unlike a replacement, this accepts an offset equal to the end of data, which adds the record at
// the end. Any other offset has to be the start of a record, or the new one would split it.
bool XfFileInsertRecord(const uint8_t* record, uint32_t offset, XfFile* file) {
    if (!Writable(file)) return false;
    const uint16_t length = OfferedLength(record);
    if (!length || offset < file->firstRecord || offset > file->endOfData || file->recordCount == 0xFFFF)
        return false;
    if (XfFileOpenGap(length, offset, file->handle) != 0) return false;
    // Must follow XfFileOpenGap, which first moves the old bytes from offset onwards out of the
    // way.
    const bool written = xfio::WriteAt(file->handle, offset, record, length);
    return Commit(file, file->recordCount + 1, file->endOfData + length) && written;
}
