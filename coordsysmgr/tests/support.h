// Helpers of the coordinate system manager's window tests: the transformation library and
// coordsysmgr.dll registered once through a list file, and a formatter set of the test's own.
#pragma once

#include "objserver/fmtparse.h"
#include "objserver/objects.h"

namespace cstest {

// geoxform.dll and coordsysmgr.dll of the program folder (once per process).
void RegisterLibraries();

template <typename T>
T* Make(uint32_t classId) {
    VObject::Ctor ctor = {0};
    return static_cast<T*>(static_cast<VRtti*>(SvrCreateObject(classId, &ctor)));
}

// Factory formatter settings, deleted with the object.
class FormatterSet {
public:
    FormatterSet();
    ~FormatterSet() { SvrDeleteObject(set_); }
    FormatterSet(const FormatterSet&) = delete;
    FormatterSet& operator=(const FormatterSet&) = delete;
    VFmtParseAll* get() const { return set_; }
    VFmtParseAll* operator->() const { return set_; }

private:
    VFmtParseAll* set_;
};

} // namespace cstest
