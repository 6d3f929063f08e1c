// The ZKC3 and ZKC4 card reader devices; see carddevices.h.
#include "carddevices.h"

#include "dialogparent.h"
#include "doscardmanager.h"
#include "instdrv/selectedfiles.h"
#include "librarystrings.h"
#include "zkc4directory.h"
#include "zkcutildlg.h"
#include "../../resource.h"

#include <string.h>

#include <memory>
#include <vector>

namespace {

const ClassicDeviceRow kZKC3DeviceRow = {109, 4814, 111, 0x1970, 0x03f9e, false};
ZKC3Device theZKC3Device;
// The ZKC4 reads its card itself (through the DOS manager or the directory dialog).
const ClassicDeviceRow kZKC4DeviceRow = {112, 4815, 114, 0x1b70, 0x07f9f, false};
ZKC4Device theZKC4Device;

const uint32_t kDosCardFiles = 16;
// The one manager error that ends an operation at once; any other non-zero code is taken as a
// classic card and sends it down the older dialog path.
const int kPortNotOpened = IDS_ERROR_OPENING_PORT;

// Each byte becomes one wide character with no code-page conversion; null gives an empty string.
std::wstring Widened(const char* text) {
    const std::string narrow = text ? text : "";
    return std::wstring(narrow.begin(), narrow.end());
}

PseudoFileObject* MakeWholeCard(OldDevices& device) {
    return new ZKC3Object(&device);
}

// Runs the classic send dialog over the selected-file list.
int RunClassicSend(OldDevices& device) {
    DialogParent parent(device.Owner());
    // The dialog is given no file name, so the caller must put the path in the selected-file list
    // before this runs and clear the list afterwards.
    ZKCSendingDlg dialog(parent.get(), &device.portSettings_);
    return dialog.Execute();
}

} // namespace

HRESULT RunCardUtility(OldDevices& device, int operation) {
    DialogParent parent(device.Owner());
    ZKCUtilDlg dialog(parent.get(), &device.portSettings_);
    dialog.operation = operation;
    return dialog.Execute() == IDOK ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------------------------------------

ZKC4Device::ZKC4Device() : OldDevices(kZKC4DeviceRow) {}

ZKC4Device& TheZKC4Device() {
    return theZKC4Device;
}

// Tries the DOS manager first and falls back to the directory dialog for a classic card.
// reReadFlag_ doubles as the signal between the two steps: cleared on entry, set again only for a
// classic card, and 0 on every return. A port that did not open gives E_FAIL without the dialog.
HRESULT ZKC4Device::ReadCard(std::vector<DeviceFileRecord>& files) {
    HRESULT result = E_FAIL;
    reReadFlag_ = 0;
    {
        std::unique_ptr<DOSCardManager> manager(new DOSCardManager(&portSettings_));
        if (manager->errorMessageId == 0) {
            DeviceFileRecord* list = nullptr;
            if (manager->Connect()) manager->GetFileList(nullptr, &list);
            for (DeviceFileRecord* record = list; record; record = record->next)
                files.push_back(*record);
            // The records were copied by value, so the next pointers in the copies are invalid
            // from here on; Rebuild reads only name, size and kind.
            FreeDeviceFileRecords(list);
            result = S_OK;
        } else if (manager->errorMessageId != kPortNotOpened) {
            reReadFlag_ = 1; // a classic card
        }
    } // the manager's port is closed here
    if (!reReadFlag_) return result;
    reReadFlag_ = 0;
    CardDirEntry* directory = nullptr;
    DialogParent parent(Owner());
    ZKC4GetFileListDlg reading(parent.get(), &portSettings_, &directory);
    result = reading.Execute() == IDOK ? S_OK : E_FAIL;
    // The directory has no count: its end is the entry with an empty name. After a failed or
    // cancelled dialog nothing is taken from it.
    for (CardDirEntry* entry = directory; result == S_OK && entry && entry->name[0]; ++entry) {
        const CardLetterKind& letter = CardKindOfLetter(entry->type);
        DeviceFileRecord record = {};
        // The precision stops reading after the 8 bytes of the entry's name field, even if no NUL
        // ends it.
        snprintf(record.name, sizeof record.name, "%.8s%s", entry->name, letter.extension);
        record.size = entry->size;
        record.kind = uint32_t(letter.kind);
        files.push_back(record);
    }
    CardBase::FreeDirectory(directory);
    return result;
}

// Makes the child list match the files just read. A child already known by that name is kept as
// the same object; a new one is made only for an unknown name, and children whose file is no
// longer on the card drop out at the Replace.
void ZKC4Device::Rebuild(const std::vector<DeviceFileRecord>& files) {
    std::vector<ISystemInfo*> delivered; // each with a reference of its own
    for (const DeviceFileRecord& file : files) {
        const std::wstring name = Widened(file.name);
        ISystemInfo* child = nullptr;
        if (FAILED(FindChild(name.c_str(), &child)) || !child) {
            ZKC4Object* made = new ZKC4Object(this, file.kind);
            if (FAILED(made->Init(name.c_str(), Path().c_str(), file.size, 0, 0, 0, Owner()))) {
                // No reference has been handed out yet, so the object is deleted directly; the
                // file is left out and the others go on.
                delete made;
                continue;
            }
            // Gives the new object the reference that every entry of delivered must hold.
            made->AddRef();
            child = made;
        }
        // Inserting at the head reverses the order: files A, B, C end up as C, B, A.
        delivered.insert(delivered.begin(), child); // each at the head of the new list
    }
    children_.Replace(delivered);
}

// Reads the card only while reReadFlag_ is set; otherwise the children of the last reading are
// listed. A failed reading leaves the old children in place and still starts the enumeration, but
// its error is what the caller gets. As ReadCard clears the flag even then, the next call does not
// try the card again.
HRESULT ZKC4Device::BeginEnum() {
    HRESULT result = S_OK;
    if (reReadFlag_) {
        std::vector<DeviceFileRecord> files;
        result = ReadCard(files);
        if (SUCCEEDED(result)) Rebuild(files);
    }
    const HRESULT listed = OldDevices::BeginEnum();
    return FAILED(result) ? result : listed;
}

HRESULT ZKC4Device::Connect() {
    // The flag makes BeginEnum go to the card instead of listing the children it already has.
    reReadFlag_ = 1;
    const HRESULT result = BeginEnum();
    EndEnum(); // the enumeration was only for the reading
    return result;
}

HRESULT ZKC4Device::DeleteAll() {
    const int answer = MessageBoxA(owner_, LibraryString(IDS_ALL_DATA_ERASED).c_str(),
                                   LibraryString(IDS_WARNING_CAPTION).c_str(), MB_YESNO | MB_ICONEXCLAMATION);
    // Any answer but Yes ends here with E_FAIL, before the card is touched.
    if (answer != IDYES) return E_FAIL;
    return RunCardUtility(*this, ZKCUtilDlg::kFormat);
}

// Sends one PC file through the selected-file list. The manager's error code picks the dialog: 0
// the DOS one, port not opened none at all, so IDCANCEL stands and E_FAIL results, any other the
// classic one.
HRESULT ZKC4Device::CopyHere(ISystemInfo* source) {
    std::string path;
    const HRESULT got = PcPathOf(source, path);
    if (FAILED(got)) return got;
    hlc_AddFileToList(path.c_str());
    int result = IDCANCEL;
    std::unique_ptr<DOSCardManager> manager(new DOSCardManager(&portSettings_));
    // Copied out because the manager is destroyed before the code is tested again below.
    const int32_t code = manager->errorMessageId;
    if (code == 0) {
        DialogParent parent(Owner());
        ZKC4DOSSendingDlg dialog(parent.get(), manager.get());
        result = dialog.Execute();
        manager.reset();
    } else {
        // The manager must go first: its port closes with it, and the classic dialog works from
        // the same port settings.
        manager.reset();
        if (code != kPortNotOpened) result = RunClassicSend(*this);
    }
    hlc_ClearSelectedFiles();
    return result == IDOK ? S_OK : E_FAIL;
}

HRESULT ZKC4Object::CopyTo(LPCOLESTR pcPath) {
    if (!pcPath || !device_) return E_INVALIDARG;
    const std::string target = NarrowPath(pcPath);
    std::unique_ptr<DOSCardManager> manager(new DOSCardManager(&device_->portSettings_));
    DialogParent parent(device_->Owner());
    const int32_t code = manager->errorMessageId;
    if (code == 0) {
        // The one file of this object, marked for receiving.
        DeviceFileRecord entry = {};
        snprintf(entry.pcPath, sizeof entry.pcPath, "%s", target.c_str());
        const std::wstring& name = Name();
        // The entry was zeroed and the last byte is kept out of the conversion, so the name stays
        // NUL-terminated.
        WideCharToMultiByte(CP_ACP, 0, name.c_str(), -1, entry.name, sizeof entry.name - 1, nullptr, nullptr);
        entry.kind = cardKind_;
        entry.size = size_;
        entry.dialogValue = 1;
        hlc_AddFileToList(target.c_str());
        ZKC4DOSRecvDlg dialog(parent.get(), manager.get(), &entry);
        const int result = dialog.Execute();
        hlc_ClearSelectedFiles();
        return result == IDOK ? S_OK : E_FAIL;
    }
    // Tested while the manager still exists, as the message shown is its own errorText.
    if (code == kPortNotOpened) {
        MessageBoxA(device_->Owner(), manager->errorText, LibraryString(kCardError).c_str(), MB_OK);
        return E_FAIL;
    }
    // Closes the manager's port before the classic dialog, which is given the port settings rather
    // than a link.
    manager.reset();
    ZKCRecvDlg dialog(parent.get(), &device_->portSettings_, target.c_str(), size_, int(cardKind_), false);
    return dialog.Execute() == IDOK ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------------------------------------

ZKC3Device::ZKC3Device() : OldDevices(kZKC3DeviceRow) {}

ZKC3Device& TheZKC3Device() {
    return theZKC3Device;
}

HRESULT ZKC3Device::BeginEnum() {
    // Comes before the base enumeration so that the whole-card object is already among the
    // children when listing starts.
    EnsurePseudoFile(*this, MakeWholeCard);
    return OldDevices::BeginEnum();
}

HRESULT ZKC3Device::Connect() {
    LlcPortParams record = {};
    // COM numbers count from 1 and port indexes from 0: COM3 becomes 2.
    record.portIndex = int32_t(portSettings_.port.comNumber) - 1;
    record.baud = int32_t(portSettings_.port.baud);
    record.dataBits = portSettings_.port.dataBits;
    record.parity = portSettings_.port.parity;
    record.stopBits = portSettings_.port.stopBits;
    record.receiveQueueSize = 2048;
    record.transmitQueueSize = 2048;
    record.idleUserData = uint32_t(uintptr_t(owner_));
    LinkSession session; // closes the port on every path
    if (!session.Open(record)) return E_FAIL;
    CardBase link(session);
    int16_t organisation = -1;
    // Only the reader's answer matters: any organisation will do, and the value is dropped.
    return link.GetOrganisation(&organisation) == 0 ? S_OK : E_FAIL;
}

HRESULT ZKC3Device::CopyHere(ISystemInfo* source) {
    std::string path;
    const HRESULT got = PcPathOf(source, path);
    if (FAILED(got)) return got;
    hlc_AddFileToList(path.c_str());
    const int result = RunClassicSend(*this);
    hlc_ClearSelectedFiles();
    return result == IDOK ? S_OK : E_FAIL;
}

ZKC3Object::ZKC3Object(OldDevices* device) : PseudoFileObject(device, IDS_ZKC3_FILE, 4814) {}

HRESULT ZKC3Object::CopyTo(LPCOLESTR pcPath) {
    if (!pcPath || !device_) return E_INVALIDARG;
    DialogParent parent(device_->Owner());
    // The card is received as a whole, so there is no single file's size to pass and 0 stands in
    // its place.
    ZKCRecvDlg dialog(parent.get(), &device_->portSettings_, NarrowPath(pcPath).c_str(), 0, kCardWholeCard,
                      true);
    return dialog.Execute() == IDOK ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------------------------------------

void ZKC4DOSSendingDlg::SetupWindow() {
    BCommSendingDlg::SetupWindow();
    // Set after the base class's setup, so that this caption is the one that remains.
    SetCaption(Text(IDS_ZKC4_DOS_SEND_CAPTION).c_str());
}

void ZKC4DOSRecvDlg::SetupWindow() {
    BCommRecvDlg::SetupWindow();
    SetCaption(Text(IDS_ZKC4_DOS_RECEIVE_CAPTION).c_str());
    if (link) link->tries = 10;
}

// Handles one entry per call and restarts the timer for the next instead of looping, so a cancel
// is noticed between files. The first failed file ends the transfer; success is shown only once
// NextEntry finds no more.
void ZKC4DOSRecvDlg::Step() {
    if (TransferCancelled()) {
        ShowResult(false, Text(IDS_TRANSFER_CANCELLED).c_str());
        return;
    }
    DeviceFileRecord* entry = Current();
    if (entry && link && !link->ReceiveFile(entry)) {
        // An empty link text is passed on as null, not as an empty message.
        ShowResult(false, link->errorText[0] ? link->errorText : nullptr);
        return;
    }
    if (NextEntry()) {
        StartTimer();
        return;
    }
    ShowResult(true, Text(IDS_TRANSFER_COMPLETE).c_str());
}
