// The ZKC card readers' transfer dialogs; see zkcdialogs.h.
#include "zkcdialogs.h"

#include "dialogport.h"
#include "librarystrings.h"
#include "pcfilewriter.h"
#include "winlib/gauge.h"
#include "../../resource.h"

#include <errno.h>
#include <string.h>

namespace {

// Moves files between the PC and a memory card over a CardBase link, one small piece per timer
// tick, so a transfer can be cancelled between pieces. The shared set-up opens the port, builds
// the link on it and starts the timer. The tick at step 0 asks for the card's organisation and
// opens the card file; that tick and the later ones each move one record or one raw block, then
// request another with StartTimer while more remains. Organisation 0 is handled as a card with one
// unnamed content, other values as named files. A received PC file is committed in Complete alone.
const int kRawBlock = 256;
// Reply status that ends a raw read just as status 1 does; the bytes that come with it are still
// stored.
const int kLastBlock = 82;
// Sizes the line buffer in SendPiece: with the two extra places, fgets can take 2047 characters, a
// line feed and the closing zero.
const size_t kLineMax = 2047;

std::string Joined(UINT id, const std::string& text) {
    return LibraryString(id) + " " + text;
}

std::string SystemErrorText(int error) {
    return strerror(error);
}

} // namespace

// These kinds travel as 256-byte blocks on a card with named files; the other kinds go record by
// record. The answer also goes to FileExists as its last argument.
bool IsRawCardKind(int kind) {
    return kind == 17 || kind == 19 || kind == 21;
}

// The dot is looked for behind the last backslash only, so a dot in a folder name does not count:
// "C:\A.B\DATA" has no extension and gives 15, while "NOTES.TXT" gives 21. A null path counts as
// an empty name and also gives 15.
int CardKindOfPath(const char* path) {
    const char* slash = path ? strrchr(path, '\\') : nullptr;
    const char* name = slash ? slash + 1 : (path ? path : "");
    const char* dot = strrchr(name, '.');
    if (!dot) return kCardRecordFile;
    if (lstrcmpiA(dot, ".HXW") == 0) return 17;
    if (lstrcmpiA(dot, ".HX4") == 0) return 19;
    if (lstrcmpiA(dot, ".ZKC") == 0) return kCardRecordFile;
    return 21;
}

// Cuts at the last dot only, so "C:\X\A.B.HXW" becomes "A.B". The limit of 260 characters lets the
// name fit, with its closing zero, into the 261-byte buffer of OpenOnCard. A null path gives an
// empty name.
std::string CardDeviceNameOf(const char* path) {
    const char* slash = path ? strrchr(path, '\\') : nullptr;
    std::string name = slash ? slash + 1 : (path ? path : "");
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    if (name.size() > 260) name.resize(260);
    return name;
}

// Positive results double as string ids of the library; 0 and negative ones, such as the -1 that
// ends a record read, have no text.
std::string CardResultText(int result) {
    return result > 0 ? LibraryString(UINT(result)) : std::string();
}

// ---------------------------------------------------------------------------------------------

ZKCBaseDlg::ZKCBaseDlg(TWindow* parent, DevicePortSettings* deviceSettings)
    : CommBaseDlg(parent, nullptr), settings(deviceSettings) {}

// The link talks over the session's port, so it is closed and destroyed before the session lets go
// of that port.
ZKCBaseDlg::~ZKCBaseDlg() {
    if (link && port) link->Close();
    link.reset();
    session.Close();
    port = nullptr;
}

// Without a port there is no link and no timer, and Step in the derived dialogs returns at once on
// a null link. Derived set-ups must therefore test port after calling this.
void ZKCBaseDlg::SetupWindow() {
    CommBaseDlg::SetupWindow();
    PlaceGauge();
    int error = 0;
    session.Adopt(OpenDialogPort(settings, idleWindow, error));
    port = session.Port();
    if (!port) {
        portFailed_ = true;
        ShowResult(false, PortErrorText(error).c_str());
        return;
    }
    // The link must exist before the timer starts, because the first tick already uses it.
    link.reset(new CardBase(session));
    ::SetFocus(GetDlgItem(IDCANCEL));
    StartTimer();
}

void ZKCBaseDlg::ShowGauge(bool shown) {
    if (gauge_) ::ShowWindow(gauge_->GetHandle(), shown ? SW_SHOW : SW_HIDE);
}

void ZKCBaseDlg::ShowProgress(bool asRecords) {
    if (asRecords) {
        ShowGauge(false);
        char text[64];
        snprintf(text, sizeof text, "%s %d", LibraryString(IDS_RECORD_PREFIX).c_str(), int(records));
        SetDlgItemTextA(GetHandle(), IDC_SENDING_TEXT_108, text);
        return;
    }
    ShowGauge(true);
    // The product is formed in 64 bits because done x 100 can pass 32 bits: 50,000,000 bytes give
    // 5,000,000,000. A total of 0, from an empty file or an unlisted size, would divide by zero
    // and leaves the gauge as it is.
    if (total != 0) SetProgress(int(uint64_t(done) * 100 / total));
}

std::string ZKCBaseDlg::ResultText(int result) const {
    return session.WithPortError(CardResultText(result));
}

void ZKCBaseDlg::ShowFailure(UINT heading, int result) {
    const std::string detail = ResultText(result);
    ShowResult(false, LibraryString(heading).c_str(), detail.c_str());
}

// ---------------------------------------------------------------------------------------------

const TResponse DataExistsDlg::Responses[] = {
    OnCommand<&DataExistsDlg::CmOverwrite>(DataExistsDlg::kOverwrite),
    OnCommand<&DataExistsDlg::CmAppend>(DataExistsDlg::kAppend),
};

DataExistsDlg::DataExistsDlg(TWindow* parent, int organisation, const char* name)
    : SDialog(parent, TResId(IDD_DATA_EXISTS), false, nullptr), organisation_(organisation),
      name_(name ? std::string(name).substr(0, 24) : std::string()) {}

// The dialog's own buttons are searched first; whatever they don't match goes on to the base. Both
// handlers end the dialog with their control id, which OpenOnCard compares with kOverwrite and
// kAppend.
bool DataExistsDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || SDialog::Find(event);
}

void DataExistsDlg::SetupWindow() {
    SDialog::SetupWindow();
    // A card of organisation 0 has no file names, so its question is a general one; otherwise the
    // text starts with the name of the file found.
    const std::string text = organisation_ == 0 ? LibraryString(IDS_CARD_DATA_EXISTS)
                                                : name_ + " " + LibraryString(IDS_CARD_ALREADY_EXISTS);
    SetDlgItemTextA(GetHandle(), IDC_DATA_EXISTS_TEXT, text.c_str());
}

// ---------------------------------------------------------------------------------------------
// Sending.

ZKCSendingDlg::ZKCSendingDlg(TWindow* parent, DevicePortSettings* deviceSettings)
    : ZKCBaseDlg(parent, deviceSettings) {}

ZKCSendingDlg::~ZKCSendingDlg() {
    if (file_) fclose(file_);
}

// The first file is opened before the port, so a missing file never touches the reader. On failure
// only the plain base set-up runs, which leaves link null and Step idle. A non-null fileName then
// means that a file was chosen but did not open; null means there was none to send.
void ZKCSendingDlg::SetupWindow() {
    if (!OpenNextFile()) {
        CommBaseDlg::SetupWindow();
        if (fileName) {
            char text[200];
            snprintf(text, sizeof text, "%s %s", LibraryString(IDS_VQX_FILE_ERROR).c_str(),
                     SystemErrorText(errno).c_str());
            ShowResult(false, text);
        }
        return;
    }
    ZKCBaseDlg::SetupWindow();
    // Raw blocks are binary and may contain the XON and XOFF codes as data, which must not act as
    // flow control.
    if (port) LlcEnableXONXOFF(port, 0);
}

// Closes the previous file and moves to the next one of the selection, taking kind, card name and
// size from it. It answers false in two cases that fileName tells apart: null after a cancel or at
// the end of the list, still set when fopen failed.
bool ZKCSendingDlg::OpenNextFile() {
    if (file_) fclose(file_);
    file_ = nullptr;
    if (TransferCancelled() || !NextSelectedFile()) {
        fileName = nullptr;
        return false;
    }
    kind = CardKindOfPath(path);
    deviceName = CardDeviceNameOf(path);
    // Binary mode makes the measured size a true byte count for the gauge and keeps raw blocks
    // unchanged. Record lines therefore still carry their carriage returns, which SendPiece
    // strips.
    file_ = fopen(path, "rb");
    if (!file_) {
        total = 0;
        return false;
    }
    fseek(file_, 0, SEEK_END);
    total = uint32_t(ftell(file_));
    fseek(file_, 0, SEEK_SET);
    return true;
}

// Runs once for each file, at step 0. The organisation must be known first, since it decides
// whether names are used at all; then comes the check for existing data, the user's choice, and
// the opening. Each failure shows its own message and answers false, so Step requests no further
// tick.
bool ZKCSendingDlg::OpenOnCard() {
    ShowGauge(true);
    done = 0;
    SetStatus(LibraryString(IDS_CARD_CHECKING).c_str());
    int result = link->GetOrganisation(&organisation);
    int exists = 0;
    if (result == 0) {
        if (organisation == 0) {
            SetCaption(LibraryString(IDS_ZKC3_SEND_CAPTION).c_str());
            result = link->FileExists(&exists, nullptr, 0);
        } else {
            char name[261] = {};
            strncpy(name, deviceName.c_str(), sizeof name - 1);
            if (!IsValidDeviceName(name)) SanitizeDeviceName(name);
            // The corrected name is stored back so that the question, the opening and the status
            // line all use the name that was looked up on the card.
            deviceName = name;
            result = link->FileExists(&exists, name, IsRawCardKind(kind) ? 1 : 0);
            SetCaption(LibraryString(IDS_ZKC4_SEND_CAPTION).c_str());
        }
    }
    if (result != 0) {
        ShowFailure(IDS_CARD_OPEN_ERROR, result);
        return false;
    }
    char mode = 'W';
    if (exists) {
        DataExistsDlg question(this, organisation, deviceName.c_str());
        const int answer = question.Execute();
        if (answer == DataExistsDlg::kAppend) {
            mode = 'A';
        } else if (answer == DataExistsDlg::kOverwrite) {
            // Overwriting an unnamed card needs PrepareWrite before the opening. For a named file,
            // opening in mode 'W' is the only step.
            if (organisation == 0 && (result = link->PrepareWrite()) != 0) {
                ShowFailure(IDS_CARD_OPEN_ERROR, result);
                return false;
            }
        } else {
            // Leaving the question by anything but its two buttons ends the transfer before the
            // card file is opened.
            ShowResult(false, LibraryString(IDS_TRANSFER_ABORTED).c_str());
            return false;
        }
    }
    SetStatus(LibraryString(IDS_CARD_OPENING).c_str());
    result = organisation == 0 ? link->Open(mode, nullptr, kCardRecordFile)
                               : link->Open(mode, deviceName.c_str(), kind);
    if (result != 0) {
        ShowFailure(IDS_CARD_OPEN_ERROR, result);
        return false;
    }
    step = 1;
    SetStatus(organisation == 0 ? LibraryString(IDS_SENDING).c_str()
                                : (Joined(IDS_SENDING, deviceName) + ".").c_str());
    return true;
}

// Sends the next piece of file_ and sets atEnd once nothing is left behind it. Raw kinds are sent
// as blocks only if the card has named files; on an unnamed card they go line by line like
// records.
int ZKCSendingDlg::SendPiece(bool& atEnd) {
    if (organisation != 0 && IsRawCardKind(kind)) {
        uint8_t block[kRawBlock];
        const size_t got = fread(block, 1, sizeof block, file_);
        // A file of an exact multiple of 256 bytes shows its end only on one more read: 512 bytes
        // take two full blocks and a third call that reads 0, sends nothing and sets atEnd.
        atEnd = got < sizeof block || feof(file_);
        done += uint32_t(got);
        if (got == 0) return 0;
        char head[32];
        // The count has two hexadecimal digits, so a full block of 256 is written as "00" and a
        // last block of 100 bytes as "64".
        snprintf(head, sizeof head, "0100MW,FIL,00000,%02X,", unsigned(got & 0xFF));
        std::string command = head;
        // Appended with an explicit length because a block may contain zero bytes, which would end
        // a C string early.
        command.append(reinterpret_cast<const char*>(block), got);
        const int status = link->SendCommandBytes(reinterpret_cast<const uint8_t*>(command.data()),
                                                  int(command.size()), nullptr, nullptr);
        return status == 0 || status == 1 ? 0 : link->MapResult(status);
    }
    char line[kLineMax + 2] = {};
    if (!fgets(line, int(sizeof line), file_)) {
        atEnd = true;
        return 0;
    }
    size_t length = strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
    // Two bytes stand for the carriage return and line feed removed above: "ABC" with its line end
    // counts 5 towards the gauge.
    done += uint32_t(length + 2);
    // Looks one character ahead so that the last record already reports the end; ungetc puts the
    // character back for the next line.
    int c = fgetc(file_);
    atEnd = c == EOF;
    if (c != EOF) ungetc(c, file_);
    // Empty lines are counted but not sent as records.
    return length == 0 ? 0 : link->WriteRecord(line);
}

// A failed piece returns without StartTimer, which ends the sending. After the last piece the card
// file is closed before the next PC file is taken, and step 0 makes the next tick run OpenOnCard
// again with the new name and kind.
void ZKCSendingDlg::Step() {
    if (!link || !file_) return;
    if (TransferCancelled()) {
        ShowResult(false, LibraryString(IDS_TRANSFER_CANCELLED).c_str());
        return;
    }
    if (step == 0 && !OpenOnCard()) return;
    bool atEnd = false;
    const int result = SendPiece(atEnd);
    if (result != 0) {
        ShowFailure(IDS_CARD_ERROR_HEADING, result);
        return;
    }
    ShowProgress(false);
    if (!atEnd) {
        StartTimer();
        return;
    }
    link->Close();
    if (OpenNextFile()) {
        step = 0;
        StartTimer();
        return;
    }
    ShowResult(true, LibraryString(IDS_TRANSFER_COMPLETE).c_str());
    EndModal(IDOK);
}

// ---------------------------------------------------------------------------------------------
// Receiving.

ZKCRecvDlg::ZKCRecvDlg(TWindow* parent, DevicePortSettings* deviceSettings, const char* pcPath, uint32_t size,
                       int cardKind, bool whole)
    : ZKCBaseDlg(parent, deviceSettings), deviceName(CardDeviceNameOf(pcPath)), kind(cardKind),
      wholeCard(whole) {
    total = size;
    snprintf(path, sizeof path, "%s", pcPath ? pcPath : "");
}

ZKCRecvDlg::~ZKCRecvDlg() = default;

void ZKCRecvDlg::SetupWindow() {
    ZKCBaseDlg::SetupWindow();
    if (!port) return;
    // The whole card has no listed size; a card file has its directory's.
    file_.reset(new ReceivedFile(path, wholeCard ? ReceivedFile::kUnlisted : uint64_t(total)));
    if (!file_->Open()) {
        // The base set-up has already started the timer, so it is stopped here; the cleared file_
        // also makes Step return at once.
        StopTimer();
        file_.reset();
        char text[200];
        snprintf(text, sizeof text, "%s %s", LibraryString(IDS_VQX_FILE_ERROR).c_str(),
                 SystemErrorText(EACCES).c_str());
        ShowResult(false, text);
    }
}

// The temporary PC file is discarded before its object goes. The null file_ left behind is what
// keeps later ticks from doing anything.
void ZKCRecvDlg::Fail(const char* text, const char* second) {
    if (file_) file_->Discard();
    file_.reset();
    ShowResult(false, text, second);
}

// Takes the running total of card bytes, while Arrived wants only the increase: with 180 bytes
// counted before and a total of 300, it is given 120. After false the receive has already failed
// and file_ is gone, so callers must return at once.
bool ZKCRecvDlg::CountCardBytes(uint32_t total) {
    if (file_->Arrived(total - uint32_t(file_->ArrivedBytes()))) return true;
    Fail(LibraryString(IDS_CARD_ERROR_HEADING).c_str(), CardResultText(kCardFileLengthError).c_str());
    return false;
}

// Closes the card file first, then checks the length unless the user accepted a cut file, and
// commits. A wrong length and a failed commit both end in Fail, so no partial file is kept.
void ZKCRecvDlg::Complete(bool userKeepsCutFile) {
    link->Close();
    // Bad data the user chose to keep: the file stays as far as it came, as asked.
    const bool whole = userKeepsCutFile || file_->Check() == ReceivedFile::Verdict::kWhole;
    if (!whole) {
        Fail(LibraryString(IDS_CARD_ERROR_HEADING).c_str(), CardResultText(kCardFileLengthError).c_str());
        return;
    }
    if (!file_->Commit(userKeepsCutFile)) {
        char text[200];
        snprintf(text, sizeof text, "%s %s", LibraryString(IDS_VQX_FILE_ERROR).c_str(),
                 SystemErrorText(EACCES).c_str());
        Fail(text);
        return;
    }
    file_.reset();
    ShowResult(true, LibraryString(IDS_TRANSFER_COMPLETE).c_str());
    EndModal(IDOK);
}

// The first tick opens the card file and goes straight on to read the first piece. The whole card
// is always read as records, whatever kind says.
void ZKCRecvDlg::Step() {
    if (!link || !file_) return;
    if (TransferCancelled()) {
        Fail(LibraryString(IDS_TRANSFER_CANCELLED).c_str());
        return;
    }
    if (step == 0) {
        int result = link->GetOrganisation(&organisation);
        if (result == 0) {
            SetCaption(LibraryString(organisation == 0 ? IDS_ZKC3_RECEIVE_CAPTION : IDS_ZKC4_RECEIVE_CAPTION)
                           .c_str());
            SetStatus(LibraryString(IDS_CARD_OPENING).c_str());
            if (wholeCard) {
                result = link->Open('R', nullptr, kCardRecordFile);
            } else {
                ShowGauge(IsRawCardKind(kind));
                result = link->Open('R', deviceName.c_str(), kind);
                if (IsRawCardKind(kind)) done = 0;
            }
        }
        if (result != 0) {
            // Cleans up by hand instead of through Fail, because ShowFailure builds its message
            // from a heading and the result number.
            file_->Discard();
            file_.reset();
            ShowFailure(IDS_CARD_OPEN_ERROR, result);
            return;
        }
        step = 1;
        SetStatus(Joined(IDS_RECEIVING, wholeCard ? std::string() : std::string(path)).c_str());
        // Kind 17 passes through this stream on its way to the file; the other raw kinds are
        // written as they come.
        if (kind == 17) stream_.reset(new GpsRecordStream());
    }
    if (!wholeCard && IsRawCardKind(kind))
        ReceiveBlock();
    else
        ReceiveRecord();
}

// The bytes are counted before the result is looked at, so damaged records count towards the
// length too. Result 0 with a record stores it, 0 without one just tries again on the next tick,
// and -1 ends the file.
void ZKCRecvDlg::ReceiveRecord() {
    char* record = nullptr;
    const int result = link->ReadRecord(&record);
    if (!CountCardBytes(link->received)) return;
    if (result == 0 && record) {
        ++records;
        ShowProgress(true);
        const std::string line = std::string(record) + "\r\n";
        if (!file_->Write(line.data(), uint32_t(line.size()))) {
            Fail((LibraryString(IDS_VQX_FILE_ERROR) + " " + SystemErrorText(ENOSPC)).c_str());
            return;
        }
        StartTimer();
        return;
    }
    // A damaged record is never written. Yes skips it and reads on, any other answer discards the
    // whole file.
    if (result == kCardRecordChecksum || result == kCardInvalidRecord) {
        const int answer =
            MessageBoxA(GetHandle(), CardResultText(result).c_str(), record ? record : "", MB_YESNO);
        if (answer != IDYES) {
            Fail(LibraryString(IDS_TRANSFER_ABORTED).c_str());
            return;
        }
        StartTimer();
        return;
    }
    if (result == -1) {
        Complete();
        return;
    }
    if (result == 0) {
        StartTimer();
        return;
    }
    Fail(ResultText(result).c_str());
}

void ZKCRecvDlg::ReceiveBlock() {
    char reply[1025] = {};
    int length = 0;
    // The command is the same on every tick and carries no changing position; its count "00"
    // stands for 256 bytes, as in SendPiece.
    const int status = link->SendCommand("0100MR,FIL,00000,00", reply, &length);
    if (status != 0 && status != 1 && status != kLastBlock) {
        Fail(ResultText(link->MapResult(status)).c_str());
        return;
    }
    // ArrivedBytes plus this block forms the running total that CountCardBytes expects, so a
    // 256-byte block raises the count by 256.
    if (!CountCardBytes(uint32_t(file_->ArrivedBytes()) + uint32_t(length))) return;
    bool last = status == 1 || status == kLastBlock;
    bool keepCutFile = false;
    HandleFileWriter writer(file_->Handle());
    if (length > 0) {
        if (kind == 17 && stream_) {
            if (!stream_->Feed(reinterpret_cast<const uint8_t*>(reply), uint32_t(length), writer)) {
                const int answer = MessageBoxA(GetHandle(), LibraryString(IDS_GPS_BAD_DATA).c_str(), "",
                                               MB_OKCANCEL | MB_ICONEXCLAMATION);
                // OK ends the receive here and keeps what has come so far, without the length
                // check in Complete. Cancel carries on with the next block.
                if (answer == IDOK) last = keepCutFile = true;
            }
        } else if (!writer.Write(reply, uint32_t(length))) {
            Fail((LibraryString(IDS_VQX_FILE_ERROR) + " " + SystemErrorText(ENOSPC)).c_str());
            return;
        }
    }
    done += uint32_t(length);
    ShowProgress(false);
    if (!last) {
        StartTimer();
        return;
    }
    // The stream is finished while the file is still open, since it is given the writer; Complete
    // then commits and releases the file.
    if (kind == 17 && stream_) stream_->Finish(writer, false);
    stream_.reset();
    Complete(keepCutFile);
}
