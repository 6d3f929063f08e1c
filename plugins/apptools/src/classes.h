// The classes of the utility library as its class server sees them: each class's metaclass
// (stored at registration), its factory, and the copy rule they all share.
#pragma once

#include "objserver/objserver.h"

extern VMetaClass* gFileLinkMeta;
extern VMetaClass* gUndoListMeta;
extern VMetaClass* gPrinterMeta;
extern VMetaClass* gAboutDlgMeta;

// Factories: (default flag, creation record). A default flag whose low byte is not 0 makes an
// object to be read from a stream; otherwise the object is made from the record when there is
// one, and empty without.
VObject* CreateFileLink(uint32_t defaultFlag, void* record);
VObject* CreateUndoList(uint32_t defaultFlag, void* record);
VObject* CreatePrinter(uint32_t defaultFlag, void* record);
VObject* CreateAboutDlg(uint32_t defaultFlag, void* record);

inline bool ForStreamReading(uint32_t defaultFlag) {
    return (defaultFlag & 0xFF) != 0;
}

// The source as an object of the class with that id, or none for any other class: Copy takes
// state only from an object of its own class id.
template <typename Implementation>
Implementation* SameClassAs(VObject* source, uint32_t classId) {
    VMetaClass* meta = source ? source->GetMetaClass() : nullptr;
    if (!meta || meta->GetId() != classId) return nullptr;
    return static_cast<Implementation*>(source);
}
