// The Quenor IS receiver's files; see quenorisobject.h.
#include "quenorisobject.h"

#include "librarystrings.h"
#include "progress.h"
#include "quenorisdevice.h"
#include "../../resource.h"
#include "widetext.h"

#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const UINT kIcon = 4825;
const UINT kCannotCreate = IDS_CANNOT_CREATE;

} // namespace

HRESULT QuenorISObject::InitFromEntry(const uint8_t* entry, int length, const wchar_t* parentPath,
                                      QuenorISDevice* device) {
    // The fields read here end at byte 28: the name at 0, the size at 12, the date at 20 and the
    // time at 24.
    if (!entry || length < kQisNameBytes + 16) return E_FAIL;
    // The extra byte keeps a name of all twelve characters terminated.
    char name[kQisNameBytes + 1] = {};
    memcpy(name, entry, kQisNameBytes);
    wchar_t wide[kQisNameBytes + 1] = {};
    MultiByteToWideChar(CP_ACP, 0, name, -1, wide, kQisNameBytes + 1);
    const uint32_t date = QisField32(entry + 20);
    const uint32_t time = QisField32(entry + 24);
    modified_ = {};
    // Date and time are decimal digits packed into a number: 20240315 gives 2024, 3 and 15, and
    // 93005 gives 9:30:05.
    modified_.wYear = WORD(date / 10000);
    modified_.wMonth = WORD(date / 100 % 100);
    modified_.wDay = WORD(date % 100);
    modified_.wHour = WORD(time / 10000);
    modified_.wMinute = WORD(time / 100 % 100);
    modified_.wSecond = WORD(time % 100);
    device_ = device;
    return Init(wide, parentPath, QisField32(entry + 12), 0, 0, 0, device ? device->owner_ : nullptr);
}

HRESULT QuenorISObject::GetCapabilities(DWORD* capabilities) {
    if (!capabilities) return E_INVALIDARG;
    *capabilities = CAP_RENAME;
    return S_OK;
}

HRESULT QuenorISObject::GetIcon(HICON* icon) {
    if (!icon) return E_INVALIDARG;
    *icon = LoadIconA(InstrumentLibraryModule(), MAKEINTRESOURCEA(kIcon));
    return *icon ? S_OK : E_FAIL;
}

HRESULT QuenorISObject::GetModified(SYSTEMTIME* time) {
    if (!time) return E_INVALIDARG;
    *time = modified_;
    // The time is filled in all the same; S_FALSE passes SUCCEEDED but not a comparison with S_OK.
    return S_FALSE;
}

HRESULT QuenorISObject::Rename(LPCOLESTR newName) {
    if (!newName || !device_) return E_INVALIDARG;
    device_->BeginOperation();
    QuenorISMessage message(kQisRename);
    // The old name goes first, then the new one, each in a fixed field of twelve bytes.
    message.Text(NarrowTextCut(name_.c_str(), kQisNameBytes), kQisNameBytes);
    message.Text(NarrowTextCut(newName, kQisNameBytes), kQisNameBytes);
    message.Finish();
    const HRESULT renamed = device_->Transact(message);
    // Set after a failure too, since a missing acknowledgement does not tell whether the receiver
    // renamed the file. name_ keeps the old name here.
    device_->reReadFlag_ = 1;
    return renamed;
}

// Blocks are numbered downwards to 0, so the first one tells how many there are and the one
// numbered 0 ends the loop. Success needs both the unbroken countdown and the size check of the
// file.
HRESULT QuenorISObject::ReceiveBlocks(ReceivedFile& file, PcFileWriter& writer, Progress& progress) {
    std::vector<uint8_t> message(kQisMessageMax);
    int blocks = 0;
    int expected = 0; // the sequence of the next block
    for (;;) {
        int length = 0;
        if (FAILED(device_->ReceiveMessage(message.data(), &length))) return E_FAIL;
        const uint32_t dataLength = QisDataLength(message.data());
        // Eight bytes precede the file data, with the count in the second four. This test must
        // come before the subtraction below, which would wrap around for a shorter message.
        if (dataLength < 8) return E_FAIL;
        const uint32_t count = QisField32(message.data() + kQisHeaderBytes + 4);
        // A block never claims more than it carries, nor more than a block holds.
        if (count > kQisBlockMax || count > dataLength - 8) return E_FAIL;
        const uint16_t sequence = QisSequence(message.data());
        // A first sequence of 3 makes blocks 4 and expected 2, and progress then shows (4 - 3) *
        // 100 / 4 = 25 percent. A file of one block starts at 0 and returns before progress is
        // touched.
        if (blocks == 0)
            blocks = sequence + 1;
        else if (sequence != expected)
            return E_FAIL; // a block lost or sent twice: the file would be cut or mixed
        expected = sequence - 1;
        // Bytes past the listed size refuse the file at once.
        if (!file.Arrived(count) || !writer.Write(message.data() + kQisHeaderBytes + 8, count)) return E_FAIL;
        if (sequence == 0) return file.Check() == ReceivedFile::Verdict::kWhole ? S_OK : E_FAIL;
        progress.SetPosition(int((blocks - sequence) * 100 / blocks));
        // Looked at only between blocks: once block 0 has arrived, the size check alone decides.
        if (device_->Session().Cancelled()) return E_FAIL;
    }
}

HRESULT QuenorISObject::CopyTo(LPCOLESTR pcPath) {
    if (!pcPath) return E_INVALIDARG;
    if (!device_) return E_FAIL;
    device_->BeginOperation();
    const std::string path = NarrowTextCut(pcPath, 260);
    const std::string name = NarrowTextCut(name_.c_str(), 260);
    QuenorISMessage select(kQisSelectFile);
    select.Text(name, kQisNameBytes);
    select.Int32(0);
    select.Int32(0);
    select.Finish();
    // The file must be selected before its log is requested, as the request carries only the log
    // id. A failure of either returns before anything is created on the PC.
    HRESULT result = device_->Transact(select);
    if (SUCCEEDED(result)) result = device_->RequestLog(kQisFileLog);
    if (FAILED(result)) return result;

    CancelToken& cancel = device_->Session().Token();
    std::unique_ptr<TWindow> owner(owner_ ? new TWindow(owner_) : nullptr);
    // The window gets the session's own token, so its Cancel also ends a wait inside
    // ReceiveMessage.
    std::unique_ptr<Progress> progress(new Progress(owner.get(), &cancel));
    progress->Create();
    progress->Show(SW_SHOW);
    progress->SetText(name.c_str(), 100);
    // Claimed under the PC name only when the blocks brought the listed size.
    ReceivedFile file(path.c_str(), size_);
    std::unique_ptr<PcFileWriter> writer;
    // The writer is made only once the file is open; either failure leads to the same message.
    if (!file.Open() || !(writer = device_->ReceiveWriter(file))) {
        char text[400];
        snprintf(text, sizeof text, LibraryString(kCannotCreate).c_str(), path.c_str());
        MessageBoxA(owner_, text, nullptr, MB_OK);
        result = E_FAIL;
    } else {
        result = ReceiveBlocks(file, *writer, *progress);
        // The writer is released before Commit or Discard deals with the file it writes to.
        writer.reset();
        if (SUCCEEDED(result) && !file.Commit()) result = E_FAIL;
    }
    // Catches each way of failing above: no file or writer, a broken or cancelled transfer, and a
    // refused Commit.
    if (!file.Committed()) file.Discard();
    // Clears a Cancel pressed during the copy, so that it does not end later work on the same
    // session.
    cancel.Reset();
    progress.reset();
    return result;
}
