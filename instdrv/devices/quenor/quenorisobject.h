// QuenorISObject: a file of the Quenor IS receiver, made from a directory entry (12-byte name,
// size, a field not read, the date as the decimal number YYYYMMDD and the time as HHMMSS). It
// is copied to the PC by selecting it (message 185) and reading log 146 block by block: the
// blocks count down to sequence 0 one by one, and the copy is claimed only when they carried
// exactly the listed size; a copy that fails or is cancelled leaves no PC file.
#pragma once

#include "devicefileobject.h"
#include "instdrv/receivedfile.h"
#include "../gpsreceivers/pcfilewriter.h"

class Progress;
class QuenorISDevice;

class QuenorISObject : public DeviceFileObject {
public:
    // E_FAIL without an entry; entry holds the data of a directory message.
    HRESULT InitFromEntry(const uint8_t* entry, int length, const wchar_t* parentPath,
                          QuenorISDevice* device);
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD* capabilities) override;
    HRESULT STDMETHODCALLTYPE GetIcon(HICON* icon) override;
    // Message 201 (old and new name, 12 characters each); the device lists again next time.
    // E_FAIL when the receiver refused; the object keeps its name until then.
    HRESULT STDMETHODCALLTYPE Rename(LPCOLESTR newName) override;
    HRESULT STDMETHODCALLTYPE GetModified(SYSTEMTIME* time) override;
    HRESULT STDMETHODCALLTYPE CopyTo(LPCOLESTR pcPath) override;

    const SYSTEMTIME& Modified() const { return modified_; }

private:
    HRESULT ReceiveBlocks(ReceivedFile& file, PcFileWriter& writer, Progress& progress);

    QuenorISDevice* device_ = nullptr;
    SYSTEMTIME modified_ = {};
};
