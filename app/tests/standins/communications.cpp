// A stand-in of the instrument library's communications object, copied as "instdrv.dll" into
// a folder of the test's own: it records the paths it is handed and answers the paths and
// results its state names. The test loads the same copy to reach the state.
#include <string>
#include <vector>

#include "instdrv/communications.h"
#include "standins.h"

namespace {

CommsStandInState gComms;

BSTR Copy(const std::wstring& text) {
    return SysAllocStringLen(text.c_str(), UINT(text.size()));
}

class StandInCommunications final : public XEBCommunications {
public:
    ULONG __stdcall AddRef() override { return ULONG(++count_); }
    ULONG __stdcall Release() override {
        gComms.calls.push_back("Release");
        long left = --count_;
        if (left == 0) delete this;
        return ULONG(left);
    }
    HRESULT __stdcall SetDevicePath(BSTR path) override {
        gComms.calls.push_back("SetDevicePath");
        gComms.deviceGiven.assign(path ? path : L"", path ? SysStringLen(path) : 0);
        return 0;
    }
    HRESULT __stdcall SetPCDirectory(BSTR path) override {
        gComms.calls.push_back("SetPCDirectory");
        gComms.directoryGiven.assign(path ? path : L"", path ? SysStringLen(path) : 0);
        return 0;
    }
    HRESULT __stdcall GetDevicePath(BSTR* path) override {
        gComms.calls.push_back("GetDevicePath");
        if (!path || gComms.failGetters) return E_FAIL;
        *path = Copy(gComms.deviceReturned);
        return 0;
    }
    HRESULT __stdcall GetPCDirectory(BSTR* path) override {
        gComms.calls.push_back("GetPCDirectory");
        if (!path || gComms.failGetters) return E_FAIL;
        *path = Copy(gComms.directoryReturned);
        return 0;
    }
    HRESULT __stdcall RunImportExport(HWND parent, void* extra) override {
        gComms.calls.push_back(extra ? "RunImportExport(extra)" : "RunImportExport");
        gComms.parent = parent;
        return 0;
    }

private:
    long count_ = 0;
};

} // namespace

HRESULT __stdcall XEBCommunications::Create(XEBCommunications** out) {
    if (!out) return E_INVALIDARG;
    gComms.calls.push_back("Create");
    if (gComms.failCreate) {
        *out = nullptr;
        return E_OUTOFMEMORY;
    }
    *out = new StandInCommunications;
    (*out)->AddRef();
    return 0;
}

extern "C" CommsStandInState* CommsStandIn() {
    return &gComms;
}
