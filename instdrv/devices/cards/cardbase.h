// CardBase: the command link of the ZKC memory-card readers and the card memory operations on
// it.
//
// Every command is ASCII text that begins "0100M" (operation letter, object, arguments; at
// least 19 characters), sent in a frame: STX, the command with 0x02, 0x03 and 0x0F escaped as
// 0x0F followed by the byte with bit 7 set, ETX, two upper-case hexadecimal check digits (the
// two's complement of the 8-bit sum of STX, the raw command bytes and ETX), CR LF. The reader
// answers with one frame that echoes the command's first 19 characters, a Y or N, a two-digit
// hexadecimal status and possibly data. A command is tried three times at once; 0 and 1 end
// the tries. The link never opens, configures or closes its port.
//
// Every command is one exchange on the link's session (linksession.h): the frame goes out and
// the reply is taken up to its STX (at most a frame's 1024 bytes skipped before it), then up to
// its ETX (at most the echo, the status and a block of data with every byte escaped), then its
// four last bytes, each part waiting at most the port's receive time-out of silence. A cancel of
// the session's token ends the command at once with 33 and nothing more is sent; a port that
// fails ends it with 2005 and no further try, the port's code kept in the session.
//
// Results: 0 or 1 (the reader's "done, more follows" and "done, last part"), a reader code, or
// a link failure: 33 (no reply, garbled reply, failed send) before mapping, and the message
// ids of MapResult (2000 and above) after it. The memory operations answer 0, -1 where said,
// or a message id. The message texts are in the instrument library's string table.
#pragma once

// First, as everywhere in the library: its DeleteFile macro renames the operation alike.
#include <windows.h>
#include <stdint.h>

#include "instdrv/linksession.h"

#include <string>

// One entry of the card's directory: the device name cut at its first '*', the type letter
// and the size the reader reports. A directory ends with an entry whose name is empty.
struct CardDirEntry {
    char name[8];
    char type;
    uint32_t size;
};

// Message ids of the card link (strings of the library).
enum : int {
    kCardError = 2000,
    kCardNotPresent = 2001,
    kCardCommsError = 2005,
    kCardFileError = 2006,
    kCardOutOfMemory = 2013,
    kCardFileLengthError = 2082, // a file that ends short or long of its directory's size
    kCardRecordChecksum = 2092,
    kCardInvalidRecord = 2093,
};

class CardBase {
public:
    explicit CardBase(LinkSession& session);
    CardBase(const CardBase&) = delete;
    CardBase& operator=(const CardBase&) = delete;

    // Sends the NUL-terminated command and reads its reply, with up to three tries. With a
    // buffer (room for 256 data bytes and a NUL) the reply's data lands there, NUL-terminated,
    // and its length in length. Answers the reply's status or a link failure.
    int SendCommand(const char* command, char* data, int* length);
    // The same for a command of explicit length, which may hold any byte.
    int SendCommandBytes(const uint8_t* command, int commandLength, char* data, int* length);
    // A result as a message id: 2000 and above unchanged; 112-1999 give 2000; 0 and below are
    // kept as the last error and returned; 1-111 through the reader's table.
    int MapResult(int code);

    // The card memory.
    int GetOrganisation(int16_t* organisation);
    // The identity text stays valid until the next call of any link.
    int GetStatus(const char** identity, long* size, long* freeMemory, int* batteryLow, int* writeProtected);
    // A new directory array (free it with FreeDirectory). A directory of more than
    // kMostDirectoryEntries entries is refused with 2005, so that a reader that never ends its
    // listing cannot fill the memory.
    static const size_t kMostDirectoryEntries = 65535;
    int ReadDirectory(CardDirEntry** entries);
    static void FreeDirectory(CardDirEntry* entries);
    int FileExists(int* exists, const char* name, int typeFlag);
    int SetWriteProtect(int on);
    int PrepareWrite();
    // Mode 'R', 'W' or 'A'; without a name the sequential memory, with one a file of the type.
    int Open(char mode, const char* name, int fileType);
    // The next record's text (valid until the next read); -1 at the end of the data.
    int ReadRecord(char** record);
    int WriteRecord(const char* text);
    int Close();
    int DeleteFile(const char* name, int typeFlag);

    // Device names: seven characters, upper case, padded with '*', and the type letter. The
    // name lives in a buffer of this module, one per type letter.
    static const char* MakeDeviceName(const char* pcName, char typeLetter);
    // Answers the type letter and cuts the name at its first '*' (or after seven characters).
    static char SplitDeviceName(char* deviceName);
    // The letter of a file type code: 15 A, 17 Z, 19 Y, any other P.
    static char TypeLetter(int fileType);

    // The link's state, in the order the readers' code expects it.
    int32_t cardKind = 0;
    char data[512];
    char lastBlockText[3] = {0, 0, 0};
    int32_t endOfData = 0;
    int32_t blocksLeft = -1;
    int32_t readPosition = 0;
    int32_t fill = 0;
    int32_t lastBlockLength = -1;
    int32_t lastError = 0;
    int32_t organisation = -1; // 0 sequential, 1 file memory
    int32_t freeMemory = -1;
    LinkSession& session;
    // Bytes of the open file or stream taken from the card (record data as the card stores it),
    // set to 0 by Open: what a receive compares with the size the directory lists.
    uint32_t received = 0;

private:
    int Attempt(const uint8_t* command, int commandLength, char* data, int* length);
    // The frame of a command; false when it does not fit the frame buffer.
    static bool MakeFrame(const uint8_t* command, int commandLength, std::string& frame);
    // Checks the reply's bytes from behind its STX, as far as they came.
    int ReadReply(const uint8_t* command, int commandLength, const std::string& reply, char* data,
                  int* length);
    int FillBuffer();
    void TakeOrganisation(const char* reply);
};

// True for 1 to 7 characters, each (in upper case) a digit, a capital, '_', '.', '-' or '&'.
bool IsValidDeviceName(const char* text);
// Each of the first seven characters that is not allowed becomes '.'; the text is cut after
// seven characters.
void SanitizeDeviceName(char* text);
