// The DOS card link of the ZKC4 reader; see doscardmanager.h.
#include "doscardmanager.h"

#include "instdrv/receivedfile.h"
#include "librarystrings.h"
#include "../../resource.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace {

// Codes for RecordError, which stores them as the error id and looks up the library string of the
// same number.
const int kNotFound = 86;
const int kDirectoryFull = 90;
const int kOutputFile = 2095;
const int kNoSpace = 2096;
const int kDataError = 2039;
const int kNoFiles = 3079;
const uint32_t kDosCardFiles = 16;
const uint8_t kDeleted = 0xE5;
const uint8_t kStandsForDeleted = 0x05;

// Only a backslash separates directories. A null path gives an empty name.
std::string BaseName(const char* path) {
    const char* slash = path ? strrchr(path, '\\') : nullptr;
    return slash ? slash + 1 : (path ? path : "");
}

std::string Trimmed(const uint8_t* bytes, size_t count) {
    std::string text(reinterpret_cast<const char*>(bytes), count);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The field is blanked first, then the text is laid over it and cut at the width: "REPORT2024" in
// 8 becomes "REPORT20", and "AB" gets six blanks.
void PutPadded(uint8_t* field, const std::string& text, size_t width) {
    memset(field, ' ', width);
    memcpy(field, text.data(), std::min(width, text.size()));
}

struct PcFileFacts {
    uint32_t length = 0;
    uint8_t attribute = 0;
    WORD dosDate = 0;
    WORD dosTime = 0;
};

// Takes length, attribute and date from the directory search, without opening the file. A
// directory is refused like a missing file.
bool LookUpPcFile(const char* path, PcFileFacts& facts) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    facts.length = found.nFileSizeLow;
    // The low byte holds the attribute bits that DOS and Windows share, such as read-only, hidden,
    // system and archive.
    facts.attribute = uint8_t(found.dwFileAttributes & 0xFF);
    FILETIME local;
    // File times are kept in UTC, while a DOS directory entry holds local time.
    FileTimeToLocalFileTime(&found.ftLastWriteTime, &local);
    FileTimeToDosDateTime(&local, &facts.dosDate, &facts.dosTime);
    return true;
}

} // namespace

const char DOSCardManager::kClearCommand[] = "0100MM,CLR,VLTRUXE.";

DOSCardManager::DOSCardManager(DevicePortSettings* deviceSettings) : CommBase(deviceSettings) {
    errorMessageId = 1;
    if (!OpenPort()) {
        // Whatever kept the port from opening, the caller must not take it for a card.
        errorMessageId = IDS_ERROR_OPENING_PORT;
        return;
    }
    // Cleared before the file system is made, so that an error recorded during the mount is still
    // there for the caller to read.
    errorMessageId = 0;
    errorText[0] = '\0';
    MakeFileSystem();
}

// Works over a session that is already open, so no port is opened here.
DOSCardManager::DOSCardManager(LinkSession& openSession) : CommBase(nullptr) {
    UseSession(openSession);
    errorMessageId = 0;
    MakeFileSystem();
}

DOSCardManager::~DOSCardManager() {
    fileSystem_.reset(); // writes its cache back
    fat_.reset();
}

// The FAT works on the file system it is given by reference, so the file system must exist first.
void DOSCardManager::MakeFileSystem() {
    fileSystem_.reset(new ZKC4DOS(Session(), this));
    fileSystem_->Mount();
    fat_.reset(new FAT(*fileSystem_));
}

// The library's own text for a positive code goes before the text passed in, which serves only
// when the library has none.
void DOSCardManager::RecordError(const char* text, int code) {
    errorMessageId = code;
    const std::string own = code > 0 ? LibraryString(UINT(code)) : std::string();
    if (!own.empty())
        SetError(own.c_str());
    else
        SetError(text); // none gives "Unknown Error"
}

// The operations on files and free space begin with this, so that the layout fields they compute
// with are those of a mounted card.
bool DOSCardManager::MountForFat() {
    return fileSystem_ && fat_ && fileSystem_->Mount();
}

uint32_t DOSCardManager::EntryAddress(int index) const {
    // The boot block and the FAT come before the root directory. Entry 3 of an 8 KB card lies at
    // (1 + 1) * 256 + 3 * 32 = 608.
    return (uint32_t(fileSystem_->fatBlocks) + 1) * kCardBlockSize + uint32_t(index) * kDirEntrySize;
}

uint16_t DOSCardManager::DataBlock(uint16_t cluster) const {
    // On an 8 KB card cluster 2 is block 1 + 4 + 2 - 1 = 6, right behind the boot block, one FAT
    // block and four root blocks.
    return uint16_t(fileSystem_->fatBlocks + fileSystem_->rootBlocks + cluster - 1);
}

bool DOSCardManager::InData(uint16_t cluster) const {
    // An 8 KB card has the clusters 2 to 25. The values 0 and 1 fall outside, so loops that follow
    // a chain stop on them.
    return cluster >= 2 && uint32_t(cluster) <= uint32_t(fileSystem_->clusters) + 1;
}

// ---------------------------------------------------------------------------------------------
// The directory.

int DOSCardManager::ReadDirEntry(int index, uint8_t* entry) {
    const CardGeometry* row = fileSystem_ ? fileSystem_->Geometry() : nullptr;
    // Without a layout or outside the root directory there is no address to read, so the index is
    // refused before EntryAddress computes one.
    if (!row || index < 0 || index >= row->rootEntries) {
        RecordError("Directory Error", kDirectoryFull);
        return 0;
    }
    return fileSystem_->ReadBytes(EntryAddress(index), entry, kDirEntrySize) ? 1 : 0;
}

// Steps through the directory: start at 0, then pass the last index plus 1. The entry is left in
// the caller's buffer. The result -1 stands for the end as well as for a failed read.
int DOSCardManager::FindUsedEntry(int first, uint8_t* entry) {
    const CardGeometry* row = fileSystem_ ? fileSystem_->Geometry() : nullptr;
    if (!row) return -1;
    for (int index = std::max(first, 0); index < row->rootEntries; ++index) {
        if (!ReadDirEntry(index, entry)) return -1;
        if (entry[0] == 0x00) return -1;
        if (entry[0] == kDeleted || entry[0] == '.') continue;
        // Changed only in the caller's copy, so that the name compares and shows with its real
        // first character. The card keeps 0x05.
        if (entry[0] == kStandsForDeleted) entry[0] = kDeleted;
        return index;
    }
    return -1;
}

std::string DOSCardManager::FormatName(const uint8_t* entry) {
    const std::string name = Trimmed(entry + kDirName, 8);
    const std::string extension = Trimmed(entry + kDirExtension, 3);
    // The dot is added only when there is an extension: "README  " with "TXT" gives "README.TXT",
    // with blanks just "README".
    return extension.empty() ? name : name + "." + extension;
}

int DOSCardManager::FindFile(const char* path) {
    // Directories in the given path are dropped, and the comparison below ignores case. Only the
    // index is returned, so callers read the entry again.
    const std::string wanted = BaseName(path);
    uint8_t entry[kDirEntrySize];
    for (int index = FindUsedEntry(0, entry); index >= 0; index = FindUsedEntry(index + 1, entry))
        if (lstrcmpiA(FormatName(entry).c_str(), wanted.c_str()) == 0) return index;
    return -1;
}

int DOSCardManager::FindFreeEntry() {
    const CardGeometry* row = fileSystem_ ? fileSystem_->Geometry() : nullptr;
    if (!row) return -1;
    uint8_t entry[kDirEntrySize];
    for (int index = 0; index < row->rootEntries; ++index) {
        if (!ReadDirEntry(index, entry)) return -1;
        // Taking the entry that ends the directory is fine on a card from Format: each entry there
        // starts with 0x00, so the one behind it becomes the new end.
        if (entry[0] == 0x00 || entry[0] == kDeleted) return index;
    }
    return -1;
}

// Returns the lowest free cluster without claiming it. Until the caller sets its FAT entry, the
// next call finds the same one. A result of -1 means a full card, or a failed read when errorFlag
// is set.
int DOSCardManager::FindFreeCluster() {
    if (!fileSystem_ || !fat_) return -1;
    for (uint32_t cluster = 2; cluster <= uint32_t(fileSystem_->clusters) + 1; ++cluster) {
        const uint16_t value = fat_->Get(uint16_t(cluster));
        if (fileSystem_->errorFlag) return -1;
        if (value == 0) return int(cluster);
    }
    return -1;
}

int DOSCardManager::FreeSpace(long* freeBytes) {
    if (freeBytes) *freeBytes = 0;
    if (!MountForFat()) return 0;
    long count = 0;
    for (uint32_t cluster = 2; cluster <= uint32_t(fileSystem_->clusters) + 1; ++cluster) {
        const uint16_t value = fat_->Get(uint16_t(cluster));
        if (fileSystem_->errorFlag) {
            // After a failed read the caller still gets the space counted so far, but the result 0
            // marks it as incomplete.
            if (freeBytes) *freeBytes = count * kCardBlockSize;
            return 0;
        }
        if (value == 0) ++count;
    }
    // A cluster is one block, so 24 free clusters give 6144 bytes.
    if (freeBytes) *freeBytes = count * kCardBlockSize;
    return 1;
}

// Releases a chain in the FAT; callers flush afterwards.
bool DOSCardManager::FreeChain(uint16_t cluster) {
    while (InData(cluster)) {
        // The link is read before the entry is cleared, as it is the only way to the next cluster.
        // A chain that loops back meets an entry already set to 0 and ends there.
        const uint16_t value = fat_->Get(cluster);
        if (fileSystem_->errorFlag) return false;
        if (value == 0) break;
        fat_->Set(cluster, 0);
        if (value == fat_->EndMarker()) break;
        cluster = value;
    }
    return !fileSystem_->errorFlag;
}

// ---------------------------------------------------------------------------------------------
// Receiving, deleting, listing.

int DOSCardManager::ReceiveFile(DeviceFileRecord* file) {
    // Copies a card file to the record's pcPath by following its cluster chain. The length in the
    // directory entry decides how much is read, and each early return leaves the output
    // uncommitted.
    if (!file || !MountForFat()) return 0;
    const int index = FindFile(file->name);
    if (index < 0) {
        RecordError("File not found", kNotFound);
        return 0;
    }
    uint8_t entry[kDirEntrySize];
    if (!ReadDirEntry(index, entry)) return 0;
    const uint32_t length = ReadLe32(entry + kDirLength);
    // A length the data clusters cannot hold is no file of this card.
    if (length > uint32_t(fileSystem_->clusters) * kCardBlockSize) {
        RecordError(nullptr, kDataError);
        return 0;
    }
    // Claimed as received only when every byte of the listed length came.
    ReceivedFile out(file->pcPath, length);
    if (!out.Open()) {
        RecordError("Error opening output file", kOutputFile);
        return 0;
    }
    if (statusProc) statusProc(file->name, long(file->size), statusUserData);
    uint16_t cluster = ReadLe16(entry + kDirFirstCluster);
    uint32_t copied = 0;
    uint8_t block[kCardBlockSize];
    // An empty file skips the loop, so its cluster is not read and the division by length below is
    // not reached.
    while (copied < length) {
        // Only the data clusters belong to files: a chain that ends or leaves them early would
        // have the system area or blocks past the card read as the file's bytes.
        if (!InData(cluster)) {
            RecordError(nullptr, kDataError);
            return 0;
        }
        if (!fileSystem_->ReadBlock(DataBlock(cluster), block)) return 0;
        // The last block is cut to the file's length: 600 bytes arrive as 256, 256 and 88.
        const uint32_t part = std::min<uint32_t>(kCardBlockSize, length - copied);
        if (!out.Write(block, part)) {
            RecordError("Error opening output file", kOutputFile);
            return 0;
        }
        out.Arrived(part);
        copied += part;
        cluster = fat_->Get(cluster);
        // A chain that goes on into a free cluster is broken as well.
        if (!fileSystem_->errorFlag && copied < length && InData(cluster) && fat_->Get(cluster) == 0)
            cluster = 0;
        if (fileSystem_->errorFlag) return 0;
        if (progressProc) progressProc(int(uint64_t(copied) * 100 / length), progressUserData);
    }
    if (!out.Commit()) {
        RecordError("Error opening output file", kOutputFile);
        return 0;
    }
    return 1;
}

int DOSCardManager::DeleteFile(const char* deviceName) {
    if (!MountForFat()) return 0;
    const int index = FindFile(deviceName);
    if (index < 0) {
        RecordError("File not found", kNotFound);
        return 0;
    }
    uint8_t entry[kDirEntrySize];
    if (!ReadDirEntry(index, entry)) return 0;
    // The entry is marked before its clusters are freed. If freeing then fails, clusters stay
    // taken without a file, and no listed file points at free ones. The local copy still holds the
    // first cluster.
    entry[0] = kDeleted;
    if (!fileSystem_->WriteBytes(EntryAddress(index), entry, kDirEntrySize)) return 0;
    if (!FreeChain(ReadLe16(entry + kDirFirstCluster))) return 0;
    return fileSystem_->FlushAll() ? 1 : 0;
}

int DOSCardManager::GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) {
    if (list) *list = nullptr;
    // The caller's list of wanted kinds must include DOS card files, otherwise the card is not
    // read at all.
    if (!IsExpectedByte(acceptedKinds, kDosCardFiles)) {
        RecordError(nullptr, kNoFiles);
        return 0;
    }
    if (!list || !MountForFat()) return 0;
    // Points at the link to fill next, so records are appended in directory order without walking
    // the list.
    DeviceFileRecord** tail = list;
    uint8_t entry[kDirEntrySize];
    for (int index = FindUsedEntry(0, entry); index >= 0; index = FindUsedEntry(index + 1, entry)) {
        DeviceFileRecord* record = new DeviceFileRecord();
        const std::string name = FormatName(entry);
        strncpy(record->name, name.c_str(), sizeof record->name - 1);
        record->kind = kDosCardFiles;
        record->size = ReadLe32(entry + kDirLength);
        record->fileId = entry[kDirAttribute];
        *tail = record;
        tail = &record->next;
    }
    // A list without files counts as a failure with its own message, not as an empty success.
    if (!*list) {
        RecordError(nullptr, kNoFiles);
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Sending.

std::string DOSCardManager::CardNameOf(const char* pcPath) {
    std::string name = BaseName(pcPath);
    const size_t dot = name.rfind('.');
    // The extension is always replaced: "C:\data\results.txt" becomes "RESULTS.CRD". Two PC files
    // that differ only in extension get the same card name, and the later one replaces the
    // earlier.
    name = (dot == std::string::npos ? name : name.substr(0, dot)) + ".CRD";
    CharUpperBuffA(&name[0], DWORD(name.size()));
    return name;
}

// Sends the files in list order and stops at the first failure or cancel. Files sent before that
// stay on the card.
int DOSCardManager::SendFiles(SendFileNode* files) {
    for (SendFileNode* node = files; node; node = node->next) {
        if (Session().Cancelled()) return 0;
        DeviceFileRecord entry = {};
        memcpy(entry.pcPath, node->path, sizeof entry.pcPath);
        entry.pcPath[sizeof entry.pcPath - 1] = '\0';
        const std::string name = CardNameOf(node->path);
        strncpy(entry.name, name.c_str(), sizeof entry.name - 1);
        if (!SendOneFile(entry)) return 0;
    }
    return 1;
}

// All checks that need no change (PC file, directory entry, space, first cluster) come before the
// first write. Then the entry is written, then the data with its chain, and last the old chain of
// a replaced file is freed. Failures between the entry and that last step go through undo.
int DOSCardManager::SendOneFile(DeviceFileRecord& entry) {
    CharUpperBuffA(entry.name, DWORD(strnlen(entry.name, sizeof entry.name)));
    PcFileFacts facts;
    if (!LookUpPcFile(entry.pcPath, facts)) {
        RecordError("Input file not found", kNotFound);
        return 0;
    }
    entry.size = facts.length;
    if (!MountForFat()) return 0;
    int index = FindFile(entry.name);
    const bool replacing = index >= 0;
    // Kept for two uses: undo puts it back, and at the end its first cluster leads to the chain to
    // free.
    uint8_t oldEntry[kDirEntrySize] = {};
    if (replacing && !ReadDirEntry(index, oldEntry)) return 0;
    if (!replacing) index = FindFreeEntry();
    if (index < 0) {
        if (!fileSystem_->errorFlag) RecordError("No available directory entries", kDirectoryFull);
        return 0;
    }
    long freeBytes = 0;
    if (!FreeSpace(&freeBytes)) return 0;
    // The clusters of a file being replaced still count as used, so the card needs room for old
    // and new together. Free space is a multiple of 256, so comparing bytes is enough: 600 bytes
    // fit only if at least 768 are free.
    if (uint32_t(freeBytes) < facts.length) {
        RecordError("Insufficient disk space", kNoSpace);
        return 0;
    }
    // Catches an empty file on a full card, which passes the byte comparison but still needs one
    // cluster.
    const int first = FindFreeCluster();
    if (first < 0) {
        if (!fileSystem_->errorFlag) RecordError("Insufficient disk space", kNoSpace);
        return 0;
    }

    uint8_t dirEntry[kDirEntrySize] = {};
    const std::string base = BaseName(entry.name);
    const size_t dot = base.find('.');
    PutPadded(dirEntry + kDirName, base.substr(0, dot), 8);
    PutPadded(dirEntry + kDirExtension, dot == std::string::npos ? std::string() : base.substr(dot + 1), 3);
    dirEntry[kDirAttribute] = facts.attribute;
    WriteLe16(dirEntry + kDirTime, facts.dosTime);
    WriteLe16(dirEntry + kDirDate, facts.dosDate);
    WriteLe16(dirEntry + kDirFirstCluster, uint16_t(first));
    WriteLe32(dirEntry + kDirLength, facts.length);
    // The entry names its first cluster before the FAT marks it taken. No other cluster is
    // allocated in between, so the loop below claims the same one.
    if (!fileSystem_->WriteBytes(EntryAddress(index), dirEntry, kDirEntrySize)) return 0;

    std::vector<uint16_t> taken;
    // A send that fails once its entry is written takes it back: the old entry of a replaced
    // file, or a deleted entry, and the clusters it took free again, so that nothing on the
    // card points at a half-written file.
    auto undo = [&]() {
        const int32_t flag = fileSystem_->errorFlag;
        // While the flag is set, an earlier failure could be taken for one of the restoring
        // writes. It is merged back afterwards so that callers still see it.
        fileSystem_->errorFlag = 0; // the changes undone are this send's own, held in the cache
        for (uint16_t cluster : taken)
            fat_->Set(cluster, 0);
        uint8_t restored[kDirEntrySize];
        memcpy(restored, replacing ? oldEntry : dirEntry, kDirEntrySize);
        if (!replacing) restored[0] = kDeleted;
        fileSystem_->WriteBytes(EntryAddress(index), restored, kDirEntrySize);
        fileSystem_->FlushAll();
        fileSystem_->errorFlag |= flag;
        return 0;
    };

    FILE* in = fopen(entry.pcPath, "rb");
    if (!in) {
        RecordError("Error opening input file", kNotFound);
        return undo();
    }
    if (statusProc) statusProc(entry.name, long(facts.length), statusUserData);
    // Rounds up to whole blocks: 600 bytes need (600 + 255) / 256 = 3. An empty file gets one
    // block, so each file has a first cluster.
    const uint32_t blocks = std::max<uint32_t>(1, (facts.length + kCardBlockSize - 1) / kCardBlockSize);
    uint16_t cluster = uint16_t(first);
    uint32_t readSoFar = 0;
    for (uint32_t n = 0; n < blocks; ++n) {
        // Zeroed each time, so the rest of a partly filled last block holds zeros and not bytes of
        // the block before.
        uint8_t block[kCardBlockSize] = {};
        readSoFar += uint32_t(fread(block, 1, kCardBlockSize, in));
        if (!fileSystem_->WriteBlock(DataBlock(cluster), block)) {
            fclose(in);
            return undo();
        }
        // The end marker goes in before the search for the next cluster. Otherwise this cluster
        // would still read as free and FindFreeCluster would return it again. The marker also
        // closes the chain if this was the last block.
        fat_->Set(cluster, fat_->EndMarker());
        taken.push_back(cluster);
        if (n + 1 < blocks) {
            const int next = FindFreeCluster();
            if (next < 0) {
                fclose(in);
                if (!fileSystem_->errorFlag) RecordError("Insufficient disk space", kNoSpace);
                return undo();
            }
            // Replaces the end marker by the link to the next cluster, which gets its own marker
            // in the next round.
            fat_->Set(cluster, uint16_t(next));
            cluster = uint16_t(next);
        }
        if (facts.length != 0 && progressProc)
            progressProc(int(uint64_t(readSoFar) * 100 / facts.length), progressUserData);
    }
    fclose(in);
    // The results of the FAT changes are not checked one by one; the flag gathers their failures.
    if (fileSystem_->errorFlag) return undo();
    // The replaced file's clusters go once the new file is on the card.
    if (replacing) FreeChain(ReadLe16(oldEntry + kDirFirstCluster));
    return fileSystem_->FlushAll() ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Formatting and the card's figures.

int DOSCardManager::Format() {
    if (!fileSystem_ || !fat_) return 0;
    // The result is not used, as a card without a file system must be formattable too. Only the
    // card's size has to be known, which queried tells.
    fileSystem_->Mount();
    if (!fileSystem_->queried) return 0; // no size of the table, so no layout
    // Drops what the mount may have set, so that the checks below see only failures of the format
    // itself.
    fileSystem_->errorFlag = 0;
    const int cleared = fileSystem_->Link().SendCommandBytes(reinterpret_cast<const uint8_t*>(kClearCommand),
                                                             int(strlen(kClearCommand)), nullptr, nullptr);
    if (cleared != 0) {
        RecordError(nullptr, cleared);
        return 0;
    }
    const uint8_t zeros[kCardBlockSize] = {};
    if (!fileSystem_->WriteBlock(0, zeros)) return 0;
    const uint16_t fatBlocks = fileSystem_->fatBlocks;
    const int rootEntries = fileSystem_->Geometry()->rootEntries;
    // The total is FAT blocks plus root entries, the same sum that the progress of the root pass
    // divides by.
    if (statusProc) statusProc("", long(fatBlocks + rootEntries), statusUserData);
    for (uint16_t i = 0; i < fatBlocks; ++i) {
        // A zero FAT entry is a free cluster, so this frees the whole card before the reserved
        // entries are set.
        if (!fileSystem_->WriteBlock(uint16_t(i + 1), zeros)) return 0;
        if (progressProc) progressProc(int(i * 100 / fatBlocks), progressUserData);
    }
    // The low byte is the type code: 0xFF00 + 0xC3 = 0xFFC3 for a 64 KB card.
    fat_->Set(0, uint16_t(0xFF00 + fileSystem_->typeCode));
    fat_->Set(1, 0xFFFF);
    // The number of entries the FAT blocks can hold: two per three bytes at 12 bits, so one block
    // gives 512 / 3 = 170, and 128 per block at 16 bits.
    const uint32_t entries = fat_->twelveBit ? uint32_t(fatBlocks) * 256 * 2 / 3 : uint32_t(fatBlocks) * 128;
    // Entries past the last usable cluster have no block in the data area and are marked as taken.
    // On an 8 KB card these are 26 to 169.
    for (uint32_t cluster = uint32_t(fileSystem_->clusters) + 2; cluster < entries; ++cluster)
        fat_->Set(uint16_t(cluster), 0xFFFF);
    if (!fileSystem_->FlushAll()) return 0;
    uint8_t emptyEntry[kDirEntrySize];
    memset(emptyEntry, kDeleted, sizeof emptyEntry);
    emptyEntry[0] = 0x00;
    for (int k = 0; k < rootEntries; ++k) {
        if (!fileSystem_->WriteBytes(EntryAddress(k), emptyEntry, kDirEntrySize)) return 0;
        // Counts the FAT blocks as done, so the last entry reaches 100: with 32 entries and one
        // FAT block, (31 + 1 + 1) * 100 / 33.
        if (progressProc)
            progressProc((k + 1 + fatBlocks) * 100 / (fatBlocks + rootEntries), progressUserData);
    }
    return fileSystem_->FlushAll() ? 1 : 0;
}

int DOSCardManager::GetCardInfo(const char** identity, long* sizeKb, long* freeBytes, int* batteryLow,
                                int* writeProtected) {
    // Both calls receive freeBytes, and the second one wins: the figure returned is the space
    // counted from the FAT, not the one from the card query. If that count fails the result is 0,
    // though the other figures are already filled in.
    if (!fileSystem_ || !fileSystem_->QueryCard(identity, sizeKb, freeBytes, batteryLow, writeProtected))
        return 0;
    return FreeSpace(freeBytes);
}
