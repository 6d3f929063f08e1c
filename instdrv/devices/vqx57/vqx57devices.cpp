// The VQX57/55 data collector devices; see vqx57devices.h.
#include "vqx57devices.h"

#include "bcommdialogs.h"
#include "bcomms.h"
#include "dialogparent.h"
#include "featurecodetransfer.h"
#include "framework/dialog.h"
#include "instdrv/selectedfiles.h"
#include "librarystrings.h"
#include "vqxtextdialogs.h"
#include "../../resource.h"

namespace {

// Connects the shell-side copy calls of the VQX57/55 devices to their transfer dialogs. CopyHere
// turns the source object into a PC path and runs a send, while a pseudo-file's CopyTo runs a
// receive. The text and feature-code devices keep no link of their own between transfers, so their
// Connect only prepares the pseudo-file. The Z device holds one BComms between Connect and
// Disconnect, and its CopyHere needs that link. Sends pass their path through the global
// selected-file list and clear it on the way out.
const ClassicDeviceRow kVQX57VQXDeviceRow = {101, 4801, 107, 0x1830, 0x03fff, false};
VQX57VQXDevice theVQX57VQXDevice;
const ClassicDeviceRow kVQX57ZDeviceRow = {103, 4895, 108, 0x1830, 0x03fff, true};
VQX57ZDevice theVQX57ZDevice;
const ClassicDeviceRow kVQX57BDeviceRow = {4172, 4822, 4174, 0x1830, 0x07fff, false};
VQX57BDevice theVQX57BDevice;

PseudoFileObject* MakeVqxObject(OldDevices& device) {
    return new VQX57VQXObject(&device);
}

PseudoFileObject* MakeFeatureCodeObject(OldDevices& device) {
    return new VQX57BObject(&device);
}

// "C:\jobs\a.vqx" gives "a.vqx"; a path without a backslash comes back whole.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

HRESULT SendOverTextLink(OldDevices& device, const std::string& pcPath) {
    hlc_AddFileToList(pcPath.c_str());
    DialogParent parent(device.Owner());
    // Stays IDCANCEL when the prepare message is not confirmed, so that case also clears the list
    // and answers E_FAIL.
    int result = IDCANCEL;
    SDialog prepare(parent.get(), TResId(IDD_VQX_PREPARE));
    if (prepare.Execute() == IDOK) {
        VQXSendingDlg dialog(parent.get(), &device.portSettings_);
        result = dialog.Execute();
    }
    hlc_ClearSelectedFiles();
    return result == IDOK ? S_OK : E_FAIL;
}

HRESULT ReceiveOverTextLink(OldDevices& device, const std::string& pcPath, bool useJobName) {
    DialogParent parent(device.Owner());
    VQXRecvDlg dialog(parent.get(), &device.portSettings_, pcPath.c_str(), useJobName);
    return dialog.Execute() == IDOK ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------------------------------------

VQX57VQXDevice::VQX57VQXDevice() : OldDevices(kVQX57VQXDeviceRow) {}

VQX57VQXDevice& TheVQX57VQXDevice() {
    return theVQX57VQXDevice;
}

HRESULT VQX57VQXDevice::CopyHere(ISystemInfo* source) {
    std::string path;
    const HRESULT got = PcPathOf(source, path);
    if (FAILED(got)) return got;
    return SendOverTextLink(*this, path);
}

HRESULT VQX57VQXDevice::BeginEnum() {
    // The child is made before the base starts enumerating, so the first enumeration can already
    // show it. While it stays in the list, later calls add nothing.
    EnsurePseudoFile(*this, MakeVqxObject);
    return OldDevices::BeginEnum();
}

HRESULT VQX57VQXDevice::Connect() {
    reReadFlag_ = 1;
    EnsurePseudoFile(*this, MakeVqxObject);
    return S_OK;
}

VQX57VQXObject::VQX57VQXObject(OldDevices* device) : PseudoFileObject(device, IDS_VQX_USE_JOB_NAME) {}

HRESULT VQX57VQXObject::CopyTo(LPCOLESTR pcPath) {
    if (!pcPath || !device_) return E_INVALIDARG;
    const std::string path = NarrowPath(pcPath);
    // The comparison is exact, case included: the same name typed in other letter case counts as
    // an ordinary target and takes the first job only.
    if (FileNameOf(path) == LibraryString(IDS_VQX_USE_JOB_NAME))
        return ReceiveOverTextLink(*device_, path, true);
    hlc_AddFileToList(path.c_str());
    const HRESULT result = ReceiveOverTextLink(*device_, path, false);
    hlc_ClearSelectedFiles();
    return result;
}

// ---------------------------------------------------------------------------------------------

VQX57ZDevice::VQX57ZDevice() : OldDevices(kVQX57ZDeviceRow) {}

VQX57ZDevice& TheVQX57ZDevice() {
    return theVQX57ZDevice;
}

VQX57ZDevice::~VQX57ZDevice() {
    // The link holds a pointer to portSettings_, a member of the base, so it has to go before the
    // base is destroyed. After a Close this does nothing, as the link is already null.
    Disconnect();
}

HRESULT VQX57ZDevice::Connect() {
    if (!bcomms_) {
        bcomms_ = new BComms(&portSettings_);
        activeLink_ = bcomms_;
    }
    // A connection of its own: no cancel of a transfer before it ends it.
    bcomms_->Session().Token().Reset();
    return bcomms_->Connect() ? S_OK : E_FAIL;
}

HRESULT VQX57ZDevice::Disconnect() {
    if (!bcomms_) return S_OK;
    bcomms_->Disconnect();
    // Cleared before the delete so that activeLink_ cannot point at a destroyed link; if it points
    // at another link, it is left alone.
    if (activeLink_ == bcomms_) activeLink_ = nullptr;
    delete bcomms_; // closes the port
    bcomms_ = nullptr;
    return S_OK;
}

HRESULT VQX57ZDevice::Close() {
    Disconnect();
    return OldDevices::Close();
}

HRESULT VQX57ZDevice::CopyHere(ISystemInfo* source) {
    std::string path;
    const HRESULT got = PcPathOf(source, path);
    if (FAILED(got)) return got;
    hlc_AddFileToList(path.c_str());
    portSettings_.acceptedKinds = kVqxFilterIds;
    int result = IDCANCEL;
    // Without a Connect there is no link: no dialog opens, result stays IDCANCEL, and the call
    // answers E_FAIL after clearing the list.
    if (bcomms_) {
        DialogParent parent(Owner());
        BCommSendingDlg dialog(parent.get(), bcomms_);
        result = dialog.Execute();
    }
    hlc_ClearSelectedFiles();
    return result == IDOK ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------------------------------------

VQX57BDevice::VQX57BDevice() : OldDevices(kVQX57BDeviceRow) {}

VQX57BDevice& TheVQX57BDevice() {
    return theVQX57BDevice;
}

HRESULT VQX57BDevice::CopyHere(ISystemInfo* source) {
    std::string path;
    const HRESULT got = PcPathOf(source, path);
    if (FAILED(got)) return got;
    return SendFeatureCodeFile(*this, path);
}

HRESULT VQX57BDevice::BeginEnum() {
    EnsurePseudoFile(*this, MakeFeatureCodeObject);
    return OldDevices::BeginEnum();
}

HRESULT VQX57BDevice::Connect() {
    reReadFlag_ = 1;
    EnsurePseudoFile(*this, MakeFeatureCodeObject);
    return S_OK;
}

VQX57BObject::VQX57BObject(OldDevices* device) : PseudoFileObject(device, IDS_VQX_FCODES_FILE) {}

HRESULT VQX57BObject::CopyTo(LPCOLESTR pcPath) {
    if (!pcPath || !device_) return E_INVALIDARG;
    return ReceiveFeatureCodeFile(*device_, NarrowPath(pcPath));
}
