// The database delegate of schema objects.
#include "base/schemaobject.h"

SchemaDelegate::SchemaDelegate()
    // A VDBObject derives from VRtti along one line of single bases, so the object's VObject
    // and VRtti parts share their address.
    : delegate_(static_cast<VRtti*>(SvrCreateObject(ClassId::VDBObject, nullptr))) {}

SchemaDelegate::~SchemaDelegate() {
    SvrDeleteObject(delegate_);
}

bool PersistDelegate(VRtti* delegate, VPersistStream* stream) {
    if (!stream) return false;
    if (delegate) return delegate->Persist(stream);
    int32_t id = static_cast<int32_t>(kNullSInt32);
    if (stream->IsWriting()) return stream->Write(&id, sizeof id);
    return stream->Read(&id, sizeof id) == sizeof id;
}

void SchemaDelegate::CopyIdentity(const SchemaDelegate& source) {
    if (delegate_ && source.delegate_) delegate_->Copy(source.delegate_);
}

bool IsObjectOfClass(VObject* source, uint32_t classId) {
    if (!source) return false;
    VMetaClass* metaClass = source->GetMetaClass();
    return metaClass && metaClass->GetId() == classId;
}
