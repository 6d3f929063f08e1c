// The VQX57/55 Z-Bin link; see bcomms.h.
#include "bcomms.h"

#include "librarystrings.h"
#include "vqxjobfiles.h"
#include "../../resource.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Moves files between the PC and a collector over the packet layer: a command record first, then
// file headers, then a ZMODEM transfer or a stream of text lines. ReceiveFile picks the way by the
// file's kind, and both ways write through a ReceivedFile that is committed only after its length
// or line count has been checked. The text stream runs as a state machine whose steps share one
// JobStream. Sending goes on past a failed file and reports the first failure at the end. The
// outcome's text is left in errorText beside the 1 or 0 that is returned.
const uint8_t kStx = 0x02, kEtx = 0x03;
// The check number's line: at most six characters, then CR LF.
const size_t kCheckLineBound = 6 + 2;

bool SameText(const std::string& a, const char* b) {
    return _stricmp(a.c_str(), b) == 0;
}

} // namespace

BComms::BComms(DevicePortSettings* settings)
    : VqxPacketLink(settings, kVqxEndLink, "", IDS_PACKET_PICK_NAME, 41, &BComms::ListedName) {}

int BComms::Connect() {
    // An open link is left as it is, so ReceiveFile has to disconnect before its Connect can open
    // the link anew.
    if (connected) return 1;
    return OpenPacketLink();
}

uint16_t BComms::ReceiveCommand(uint32_t kind) {
    switch (kind) {
    case 0x01:
    case 0x02:
    case 0x04:
    case 0x40:
        return kVqxSendJobText;
    case 0x08:
        return kVqxSendFeatureCodes;
    case 0x10:
    case 0x20:
        return kVqxSendByName;
    case 0x80:
        return kVqxSendGps;
    default:
        return 0;
    }
}

std::string BComms::ListedName(const char* name, uint16_t kind) {
    if (kind == 0x10) return name;
    std::string listed = VqxCleanName(name);
    switch (kind) {
    case 0x01:
    case 0x02:
    case 0x04:
        return listed + ".VQX";
    case 0x08:
        return listed + ".FCS";
    case 0x20:
        return listed + ".RAW";
    case 0x80:
        return listed + ".HX5";
    default:
        // Kinds without a case get the cleaned name alone; 0x40 is one of them, although
        // ReceiveCommand receives it like a job file.
        return listed;
    }
}

void BComms::OnProgress(long total, long done) {
    // The test of total keeps the division from a zero total. With 512 of 2048 bytes done the
    // callback gets 25.
    if (progressProc && total > 0) progressProc(int(done * 100 / total), progressUserData);
    Session().Delay(200);
}

void BComms::KeepFirstError(const char* text) {
    // The flag is kept apart from the text, so a failure with an empty text still counts and a
    // later one cannot replace it.
    if (!failed_) firstError_ = text;
    failed_ = true;
}

int BComms::SendFiles(SendFileNode* files) {
    int count = 0;
    for (SendFileNode* node = files; node; node = node->next)
        ++count;
    if (!SendCommand(kVqxTakeFiles, uint16_t(count))) return 0;
    // Both are cleared for each batch, or a failure of an earlier call would make this one fail.
    failed_ = false;
    firstError_.clear();
    // The result is not looked at here: SendOneFile notes its failures through KeepFirstError, and
    // the next file is still tried.
    for (SendFileNode* node = files; node; node = node->next)
        SendOneFile(node->path);
    if (!failed_) return 1;
    // Later files may have written over errorText, so the first failure's text is put back.
    SetError(firstError_.c_str());
    return 0;
}

int BComms::SendOneFile(const char* path) {
    const char* slash = strrchr(path, '\\');
    const std::string base = slash ? slash + 1 : path;
    const size_t dot = base.rfind('.');
    // The extension keeps its full stop, which is why it is compared with ".fcs" and can be
    // appended to the shortened name as it stands.
    const std::string extension = dot == std::string::npos ? "" : base.substr(dot);
    uint16_t kind = 0;
    if (SameText(extension, ".fcs"))
        kind = 8;
    else if (SameText(extension, ".xfm"))
        kind = 16;
    else
        return 1; // only feature-code and transformation files go to the collector

    const std::string fileError = LibraryString(IDS_VQX_FILE_ERROR) + " " + base;
    FILE* file = fopen(path, "rb");
    if (!file) {
        KeepFirstError(fileError.c_str());
        return 0;
    }
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    // The file is opened here only to measure it for the header; the transfer below is given the
    // path, not this handle.
    fclose(file);

    // The collector gets at most eight characters of the name and the whole extension:
    // "FEATURECODES.fcs" has its full stop at 12 and becomes "FEATUREC.fcs", while "AB.fcs" stays
    // unchanged.
    const std::string name = base.substr(0, dot < 8 ? dot : 8) + extension;
    const std::string header = VqxFileHeader(name, uint32_t(size), kind);
    if (!SendRecord(header.data(), int(header.size()))) {
        KeepFirstError(errorText);
        return 0;
    }
    Status(path, size);
    Progress(0);
    Setup(Session(), path);
    // The null pointer ends the list of paths.
    const char* paths[] = {path, nullptr};
    const int result = Send(paths);
    Progress(100);
    if (result != ZModem::kDone) {
        KeepFirstError(fileError.c_str());
        return 0;
    }
    return 1;
}

int BComms::ReceiveFile(DeviceFileRecord* file) {
    if (!file) return 0;
    const uint16_t fileId = uint16_t(file->deviceValue);
    const uint16_t command = ReceiveCommand(file->kind);
    if (!SendCommand(command, fileId)) return 0;
    // The by-name command, used for kinds 0x10 and 0x20, is followed by the name on a line of its
    // own, sent before the answer is read.
    if (command == kVqxSendByName) {
        const std::string line = std::string(file->name) + "\r\n";
        std::string none;
        if (Session().Exchange(LinkRequest::SendOnly().Sending(line.data(), line.size()), none) !=
            LinkResult::kDone)
            return Fail(IDS_ERROR_GETTING_RESPONSE);
    }
    uint8_t answer[6];
    if (!ReceiveRecord(answer, sizeof answer)) return Failed();
    // The word at offset 4 of the answer is the number of files; at zero no file header is waited
    // for.
    if (VqxWord(answer + 4) == 0) {
        SetErrorId(IDS_NO_FILES_TO_RECEIVE);
        return 0;
    }
    uint8_t header[kVqxFileHeaderSize];
    // The header is read for job text too, although only the ZMODEM way parses it; left unread,
    // its bytes would run into the stream.
    if (!ReceiveRecord(header, sizeof header)) return Failed();

    int result = 0;
    if (command == kVqxSendJobText) {
        // The listing counts a job in lines, and that count both bounds the stream and scales its
        // progress.
        const uint32_t records = ListedRecordCount(fileId);
        Status(file->pcPath, long(records));
        result = ReceiveTextStream(file->pcPath, records);
    } else {
        std::string name;
        uint32_t size = 0;
        VqxParseFileHeader(header, &name, &size);
        Status(file->pcPath, long(file->size));
        Progress(0);
        result = ReceiveByZModem(*file, size);
        Progress(100);
    }
    const std::string kept = errorText; // the transfer's text outlives the reconnection
    Disconnect();
    Connect(); // after a cancel this fails at once, and the link stays closed
    // Puts the transfer's own text back over anything the disconnection and connection wrote.
    SetError(kept.c_str());
    return result;
}

// The engine writes the partial file by its path; the file is claimed when it is as long as
// the collector's header said.
int BComms::ReceiveByZModem(const DeviceFileRecord& file, uint32_t headerSize) {
    ReceivedFile received(file.pcPath, headerSize);
    // The file is opened first and then released, so that the engine can write to the same partial
    // path.
    if (!received.Open() || !received.ReleaseForWriter()) {
        SetFileError(received.Error());
        return 0;
    }
    Setup(Session(), received.PartialPath().c_str());
    const int outcome = Receive();
    if (outcome == ZModem::kNothingReceived) {
        SetErrorId(IDS_NO_FILES_TO_RECEIVE);
        return 0;
    }
    if (outcome != ZModem::kDone) return Fail(IDS_ERROR_RECEIVING_BUFFER);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // The engine wrote past the ReceivedFile, so its length is taken from the disk and reported as
    // one arrival. The two 32-bit halves are joined, the high one shifted up by 32.
    if (GetFileAttributesExA(received.PartialPath().c_str(), GetFileExInfoStandard, &data))
        received.Arrived(uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    // A transfer the engine calls done still fails here when its length differs from the header's.
    if (received.Check() != ReceivedFile::Verdict::kWhole) return Fail(IDS_ERROR_RECEIVING_BUFFER);
    if (!received.Commit()) {
        SetFileError(received.Error());
        return 0;
    }
    return 1;
}

void BComms::SetFileError(DWORD systemError) {
    char text[128];
    // The Windows code is turned into an errno value first, because strerror knows only those. A
    // text too long for the buffer is cut, not overrun.
    snprintf(text, sizeof text, "%s %s.", LibraryString(IDS_VQX_FILE_ERROR).c_str(),
             strerror(VqxErrnoOf(systemError)));
    SetError(text);
}

// The job stream on its way into the PC file. The listing counts a job in lines, so the
// received file's listed size and arrivals are counted in data lines.
struct BComms::JobStream {
    // With 40 listed lines the file expects 40, progress is measured against 40 and a 41st line
    // fails. With 0 listed the file has no expected size, the base becomes 1 so that nothing
    // divides by zero, and the bound is 1048576 lines.
    JobStream(const char* pcPath, uint32_t listedLines)
        : file(pcPath, listedLines ? listedLines : ReceivedFile::kUnlisted),
          progressBase(listedLines ? listedLines : 1),
          mostLines(listedLines ? listedLines : kMostUnlistedLines) {}
    ReceivedFile file;
    uint32_t progressBase;
    uint32_t mostLines;
    uint32_t lines = 0;
    uint16_t sum = 0;
    unsigned checkNumber = 0;
};

int BComms::ReceiveTextStream(const char* pcPath, uint32_t listedLines) {
    JobStream stream(pcPath, listedLines);
    if (!stream.file.Open()) {
        SetFileError(stream.file.Error());
        return 0;
    }
    StreamState state = StreamState::kAwaitStart;
    // Each step names the next. Only TakeLine can answer its own state, and its bound on the lines
    // ends that repetition.
    for (;;) {
        switch (state) {
        case StreamState::kAwaitStart:
            state = AwaitStart(stream);
            break;
        case StreamState::kStartBytes:
            state = SkipStartBytes(stream);
            break;
        case StreamState::kLine:
            state = TakeLine(stream);
            break;
        case StreamState::kCheckNumber:
            state = ReadCheckNumber(stream);
            break;
        case StreamState::kWhole:
        case StreamState::kBadCheck:
        case StreamState::kFailed:
            return FinishStream(stream, state);
        }
    }
}

BComms::StreamState BComms::StreamFailed() {
    Fail(IDS_ERROR_RECEIVING_BUFFER);
    return StreamState::kFailed;
}

// The STX, behind at most kMostSkippedBeforeStart other bytes, within the port's time-out.
BComms::StreamState BComms::AwaitStart(JobStream&) {
    std::string skipped;
    // The limit takes in the STX itself, so 2048 skipped bytes and the STX make 2049.
    if (Session().Exchange(LinkRequest::UpTo(kStx, kMostSkippedBeforeStart + 1), skipped) !=
        LinkResult::kDone)
        return StreamFailed();
    return StreamState::kStartBytes;
}

BComms::StreamState BComms::SkipStartBytes(JobStream&) {
    std::string dropped;
    // These two bytes are dropped unread and enter neither the file nor the sum.
    if (Session().Exchange(LinkRequest::Bytes(2), dropped) != LinkResult::kDone) return StreamFailed();
    return StreamState::kLine;
}

// One whole line (LF included) within the line bound: a data line goes to the file, the line
// that begins with ETX ends the data.
BComms::StreamState BComms::TakeLine(JobStream& stream) {
    std::string line;
    if (Session().Exchange(LinkRequest::UpTo('\n', kStreamLineBound), line) != LinkResult::kDone)
        return StreamFailed();
    // A finished exchange brought at least the LF, so line[0] exists. This test comes before the
    // line limit: after 40 of 40 listed lines the ETX line must still pass.
    if (uint8_t(line[0]) == kEtx) return StreamState::kCheckNumber;
    if (stream.lines == stream.mostLines) return StreamFailed(); // more lines than the job has
    ++stream.lines;
    stream.file.Arrived(1);
    // The sum runs over the whole line, line end included, just as it is written to the file.
    stream.sum = AddToVqxCheckSum(stream.sum, line.data(), line.size());
    Progress(int(uint64_t(stream.lines) * 100 / stream.progressBase));
    if (!stream.file.Write(line.data(), uint32_t(line.size()))) {
        // A failed write keeps the system's reason, so it does not go through StreamFailed, which
        // would set the receiving text.
        SetFileError(stream.file.Error());
        return StreamState::kFailed;
    }
    return StreamState::kLine;
}

// The check number: the line behind the ETX line, its leading NULs skipped. A line that does
// not come reads as no number, which only a sum of 0 matches.
BComms::StreamState BComms::ReadCheckNumber(JobStream& stream) {
    if (stream.file.Check() != ReceivedFile::Verdict::kWhole)
        return StreamFailed(); // fewer lines than listed
    std::string check;
    const LinkResult read = Session().Exchange(LinkRequest::UpTo('\n', kCheckLineBound), check);
    // A cancel or a dead port fails the stream; a time-out or an overlong line only leaves the
    // number empty.
    if (read == LinkResult::kCancelled || read == LinkResult::kPortFailed) return StreamFailed();
    if (read != LinkResult::kDone) check.clear();
    // A leading NUL would end the text for strtoul at once. Two NULs and "00512" with CR LF read
    // as 512, and nothing but NULs reads as 0.
    const size_t digits = check.find_first_not_of('\0');
    stream.checkNumber =
        digits == std::string::npos ? 0u : unsigned(strtoul(check.c_str() + digits, nullptr, 10));
    return stream.checkNumber == stream.sum ? StreamState::kWhole : StreamState::kBadCheck;
}

int BComms::FinishStream(JobStream& stream, StreamState end) {
    if (end == StreamState::kFailed) {
        // The step that failed has already set the error text, so only the partial file is dealt
        // with here.
        stream.file.Discard();
        return 0;
    }
    const std::string bad = LibraryString(IDS_VQX_BAD_CHECKSUM);
    if (end == StreamState::kBadCheck) {
        char note[160];
        // The note goes in before the commit so that it is part of the kept file; a sum of 512
        // against a sent 513 reads "Internal: 00512 VQX: 00513".
        snprintf(note, sizeof note, "13NMWarning: %s Internal: %05u VQX: %05u\r\n", bad.c_str(),
                 unsigned(stream.sum), stream.checkNumber);
        if (!stream.file.Write(note, uint32_t(strlen(note)))) {
            SetFileError(stream.file.Error());
            return 0;
        }
    }
    if (!stream.file.Commit()) {
        SetFileError(stream.file.Error());
        return 0;
    }
    // The file is on the PC by now, yet the answer is 0 so that the caller shows the warning.
    if (end == StreamState::kBadCheck) {
        SetError(bad.c_str());
        return 0;
    }
    SetErrorId(IDS_TRANSFER_COMPLETE);
    return 1;
}
