// The Quenor IS receiver's files; see quenorisobject.h.
#include "quenorisobject.h"

#include "instdrv/transfercancel.h"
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
    if (!entry || length < kQisNameBytes + 16) return E_FAIL;
    char name[kQisNameBytes + 1] = {};
    memcpy(name, entry, kQisNameBytes);
    wchar_t wide[kQisNameBytes + 1] = {};
    MultiByteToWideChar(CP_ACP, 0, name, -1, wide, kQisNameBytes + 1);
    const uint32_t date = QisField32(entry + 20);
    const uint32_t time = QisField32(entry + 24);
    modified_ = {};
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
    return S_FALSE;
}

HRESULT QuenorISObject::Rename(LPCOLESTR newName) {
    if (!newName || !device_) return E_INVALIDARG;
    QuenorISMessage message(kQisRename);
    message.Text(NarrowTextCut(name_.c_str(), kQisNameBytes), kQisNameBytes);
    message.Text(NarrowTextCut(newName, kQisNameBytes), kQisNameBytes);
    message.Finish();
    const HRESULT renamed = device_->Transact(message);
    device_->reReadFlag_ = 1;
    return renamed;
}

HRESULT QuenorISObject::ReceiveBlocks(PcFileWriter& file, Progress& progress) {
    std::vector<uint8_t> message(kQisMessageMax);
    int blocks = 0;
    for (;;) {
        int length = 0;
        if (FAILED(device_->ReceiveMessage(message.data(), &length))) return E_FAIL;
        const uint32_t dataLength = QisDataLength(message.data());
        if (dataLength < 8) return E_FAIL;
        const uint32_t count = QisField32(message.data() + kQisHeaderBytes + 4);
        // A block never claims more than it carries, nor more than a block holds.
        if (count > kQisBlockMax || count > dataLength - 8) return E_FAIL;
        const uint16_t sequence = QisSequence(message.data());
        if (blocks == 0) blocks = sequence + 1;
        if (!file.Write(message.data() + kQisHeaderBytes + 8, count)) return E_FAIL;
        if (sequence == 0) return S_OK;
        progress.SetPosition(int((blocks - sequence) * 100 / blocks));
        if (TransferCancelFlag) return E_FAIL;
    }
}

HRESULT QuenorISObject::CopyTo(LPCOLESTR pcPath) {
    if (!pcPath) return E_INVALIDARG;
    if (!device_) return E_FAIL;
    const std::string path = NarrowTextCut(pcPath, 260);
    const std::string name = NarrowTextCut(name_.c_str(), 260);
    QuenorISMessage select(kQisSelectFile);
    select.Text(name, kQisNameBytes);
    select.Int32(0);
    select.Int32(0);
    select.Finish();
    HRESULT result = device_->Transact(select);
    if (SUCCEEDED(result)) result = device_->RequestLog(kQisFileLog);
    if (FAILED(result)) return result;

    std::unique_ptr<TWindow> owner(owner_ ? new TWindow(owner_) : nullptr);
    std::unique_ptr<Progress> progress(new Progress(owner.get()));
    progress->Create();
    progress->SetText(name.c_str(), 100);
    std::unique_ptr<PcFileWriter> file = device_->CreateReceiveFile(path.c_str());
    if (!file) {
        char text[400];
        snprintf(text, sizeof text, LibraryString(kCannotCreate).c_str(), path.c_str());
        MessageBoxA(owner_, text, nullptr, MB_OK);
        result = E_FAIL;
    } else {
        result = ReceiveBlocks(*file, *progress);
    }
    file.reset();
    TransferCancelFlag = 0;
    progress.reset();
    return result;
}
