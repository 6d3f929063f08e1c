// The reduced point view's class as its class server sees it: the metaclass stored at
// registration, the factory, and the copy rule of the utility plug-ins.
#pragma once

#include "objserver/objserver.h"

extern VMetaClass* gPointviewMeta;

// Factory: (default flag, creation record). A default flag whose low byte is not 0 makes an
// object to be read from a stream; otherwise the view is made from the record when there is
// one, and empty without.
VObject* CreatePointview(uint32_t defaultFlag, void* record);

inline bool ForStreamReading(uint32_t defaultFlag) {
    return (defaultFlag & 0xFF) != 0;
}

// The source as an object of the class with that id, or none for any other class.
template <typename Implementation>
Implementation* SameClassAs(VObject* source, uint32_t classId) {
    VMetaClass* meta = source ? source->GetMetaClass() : nullptr;
    if (!meta || meta->GetId() != classId) return nullptr;
    return static_cast<Implementation*>(source);
}
