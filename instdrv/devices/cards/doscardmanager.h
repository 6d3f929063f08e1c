// DOSCardManager: the link of a DOS card in the ZKC4 reader. Over the card's block layer
// (ZKC4DOS, FAT; layout in cardgeometry.h) it lists the root directory's files, receives a card
// file into a PC file, sends PC files to the card under their base name with the extension
// ".CRD", deletes a file, formats a card as a DOS card and counts its free space.
//
// One manager serves one piece of work. Built on a device's port settings it opens the port
// itself, into its own link session; built on the session of a port that another object keeps
// open (the utility dialog's) it talks through that session and never closes its port. After
// construction errorMessageId says what the card is: 0 a DOS card, 2010
// not one, a reader message id for a reader failure, 3002 when the port did not open. Every
// failure records its code there and its text in errorText (the library's text of the code
// where it has one, else the text given, else "Unknown Error"). Each operation that changes
// the card ends by writing the cached system area back.
#pragma once

#include "instdrv/commbase.h"
#include "zkc4dos.h"

#include <memory>
#include <string>

class DOSCardManager : public CommBase {
public:
    explicit DOSCardManager(DevicePortSettings* settings);
    explicit DOSCardManager(LinkSession& openSession);
    ~DOSCardManager() override;

    // Sends each listed PC file until the session is cancelled; a failure ends the list.
    int SendFiles(SendFileNode* files) override;
    int ReceiveFile(DeviceFileRecord* file) override;
    int DeleteFile(const char* deviceName) override;
    // The used root entries as records of kind 16 (name, length, attribute byte as file id);
    // 3079 when the kinds do not accept 16 or nothing is listed.
    int GetFileList(const uint32_t* acceptedKinds, DeviceFileRecord** list) override;

    // Clears the card with the reader's clear command and writes an empty DOS file system.
    int Format();
    int GetCardInfo(const char** identity, long* sizeKb, long* freeBytes, int* batteryLow,
                    int* writeProtected);
    // The free clusters x 256.
    int FreeSpace(long* freeBytes);
    void RecordError(const char* text, int code);

    // One PC file to the card under the record's device name.
    int SendOneFile(DeviceFileRecord& entry);

    // The directory.
    int ReadDirEntry(int index, uint8_t* entry);
    int FindUsedEntry(int first, uint8_t* entry);
    int FindFile(const char* path);
    int FindFreeEntry();
    int FindFreeCluster();
    static std::string FormatName(const uint8_t* entry);
    // The card name of a PC path: its base name with the extension replaced by ".CRD"
    // (appended when it has none), in upper case.
    static std::string CardNameOf(const char* pcPath);

    ZKC4DOS* FileSystem() const { return fileSystem_.get(); }
    FAT* Table() const { return fat_.get(); }

    // The reader's command that clears a card.
    static const char kClearCommand[];

private:
    void MakeFileSystem();
    bool MountForFat();
    uint32_t EntryAddress(int index) const;
    uint16_t DataBlock(uint16_t cluster) const;
    bool InData(uint16_t cluster) const;
    // Frees the chain from the cluster, bounded to the data clusters: false when the error
    // flag becomes set.
    bool FreeChain(uint16_t cluster);

    std::unique_ptr<ZKC4DOS> fileSystem_;
    std::unique_ptr<FAT> fat_;
};
