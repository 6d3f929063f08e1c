// XformWrapper: a transformation file and one of its sequences, opened to check them.
#include "bookedit/xformwrapper.h"

#include "geoxform/xformprops.h"
#include "objserver/objserver.h"

namespace {

// Opens a transformation file in a folder, looks up one of its sequences by name and keeps the
// outcome as a status. The constructor does all the work and returns at the first step that fails,
// so it works out the output kind only for a sequence it found. The stream and the name string
// stay held until the destructor gives them up.
constexpr uint16_t kNoIndex = 0xFFFF;

} // namespace

XformWrapper::XformWrapper(const char* folder, const char* fileName, const char* sequenceName) {
    name_ = SvrCreateStringW(sequenceName ? sequenceName : "", 0, -1);
    VXFormStream::Ctor record = {{0}, folder ? folder : ""};
    stream_ = static_cast<VXFormStream*>(SvrCreateObject(ClassId::VXFormStream, &record));
    if (!stream_) {
        status_ = kNoStream;
        return;
    }
    stream_->Open(fileName ? fileName : "", true, false);
    uint16_t index = stream_->FindSequence(name_ ? name_->GetText() : "");
    if (index == kNoIndex) {
        status_ = kNoSequence;
        return;
    }
    status_ = kFound;
    VTransformSequence* sequence = stream_->GetSequence(index);
    uint32_t system = 0;
    // An output system that cannot be read counts as geographic, like system 1; 2 is plane, and
    // another value, such as 0, is unknown.
    if (!sequence ||
        !SvrGetPropValue(sequence, ClassId::VTransformSequence, SequenceProp::OutputSystem, &system))
        output_ = kGeographic;
    else
        output_ = system == 1 ? kGeographic : system == 2 ? kPlane : kUnknown;
}

XformWrapper::~XformWrapper() {
    if (name_) name_->Release();
    SvrDeleteObject(stream_);
}
