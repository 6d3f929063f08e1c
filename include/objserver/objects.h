// The root interfaces of every object-server object, object creation and deletion, property
// access by (class id of the declaring level, property index), and the hook chain through
// which numbered messages reach every interested module.
//
// Every concrete class ends its virtual table with Impl, which returns the object itself
// (each class's own interface declares it after its own operations); factories return the
// object through it.
#pragma once

#include "objserver/objsvrdefs.h"

// Slot order (0 to 9 across the three root interfaces) is part of the interface.
class VObject {
public:
    // The creation record's header: records of classes that take arguments begin with it.
    struct Ctor {
        uint32_t Header; // 0 from every caller
    };

    // Copies the state of another object of the same class id; false for any other source.
    virtual bool Copy(VObject* source) = 0;
    // Deletes the object; called by SvrDeleteObject.
    virtual void Destroy() = 0;
    virtual VMetaClass* GetMetaClass() = 0;
};

class VPersistent : public VObject {
public:
    // Reads or writes the object's state, as the stream's direction says.
    virtual bool Persist(VPersistStream* stream) = 0;
};

// The property operations that the object server calls for properties whose descriptors ask
// for them (custom get, set, validate, notify, information), and the data blocks in which it
// finds the other properties at their offsets.
class VRtti : public VPersistent {
public:
    virtual bool GetProp(uint32_t classId, uint16_t index, uint32_t first, uint32_t count, void* out) = 0;
    virtual bool SetProp(uint32_t classId, uint16_t index, uint32_t first, uint32_t count,
                         const void* values) = 0;
    virtual bool ValidateProp(uint32_t classId, uint16_t index, uint32_t first, uint32_t count,
                              const void* values) = 0;
    virtual void PropChanged(uint32_t classId, uint16_t index, uint32_t first, uint32_t count) = 0;
    virtual int32_t GetPropInfo(uint32_t classId, uint16_t index, void* info) = 0;
    // The data block of the given class level; each property of that level sits at its Offset.
    virtual void* GetDataBlock(uint32_t classId) = 0;
};

static_assert(sizeof(VObject::Ctor) == 4, "creation record header");

class VServerHook {
public:
    virtual void OnMessage(uint32_t message, void* data) = 0;
};

// Hook messages. A hook registered for hmAll (0) receives every message.
enum HookMessage : uint32_t {
    hmAll = 0,
    hmServerLoaded = 1,     // a demand-loaded class server was loaded again; data: its VClassServer
    hmServerUnloading = 2,  // before a class server is freed; data: its VClassServer
    hmObjectCreated = 3,    // a factory made an object or a stream read one; data: the object
    hmObjectDeleting = 4,   // before Destroy; data: the object
    hmPropSet = 5,          // after a property write; data: PropSetMessage
    hmInserted = 6,         // data: ContainerMessage
    hmRemoving = 7,         // data: ContainerMessage
    hmBeginBlock = 8,       // data: the sender's pointer
    hmEndBlock = 9,         // data: the sender's pointer
    hmIntlChanged = 10,     // Windows regional settings changed; data: 0
    hmFmtParseChanged = 11, // formatters re-read the regional separators; data: the formatter set
    hmTransformChanged = 768,
    hmReducedChanged = 1024,
    hmReduceRequest = 1025,
    hmFBSettingsChanged = 1026,
    hmFieldBookChanged = 1027,
    hmUnitSettingsChanged = 1280,
    hmSelect = 1536,
    hmSyncFieldBook = 1538, // data: FieldBookSyncMessage (the reduced point view picked a point)
    hmSyncPointView = 1539, // data: PointSyncMessage (the field book editor announced a point)
};

#pragma pack(push, 1)
// The data of hmPropSet.
struct PropSetMessage {
    VRtti* Object;
    uint32_t ClassId; // the level that declares the property
    uint16_t Index;
    uint32_t First;
    uint32_t Count;
    const void* Values;
};
// The data of hmInserted and hmRemoving.
struct ContainerMessage {
    VObject* Container;
    VObject* Item;
};
// The data of hmSyncPointView: a point and the field book it stands in. The sender owns the
// texts; they hold while the hook chain runs.
struct PointSyncMessage {
    const char* PointId;
    const char* FieldBookName;
};
// The data of hmSyncFieldBook: the record that produced a point, by its field book and its
// record number. The sender owns the text.
struct FieldBookSyncMessage {
    const char* FieldBookName;
    uint32_t RecordNumber;
};
#pragma pack(pop)

static_assert(offsetof(PropSetMessage, Object) == 0 && offsetof(PropSetMessage, ClassId) == 4 &&
                  offsetof(PropSetMessage, Index) == 8 && offsetof(PropSetMessage, First) == 10 &&
                  offsetof(PropSetMessage, Count) == 14 && offsetof(PropSetMessage, Values) == 18 &&
                  sizeof(PropSetMessage) == 22,
              "PropSetMessage layout");
static_assert(offsetof(ContainerMessage, Container) == 0 && offsetof(ContainerMessage, Item) == 4 &&
                  sizeof(ContainerMessage) == 8,
              "ContainerMessage layout");
static_assert(offsetof(PointSyncMessage, PointId) == 0 && offsetof(PointSyncMessage, FieldBookName) == 4 &&
                  sizeof(PointSyncMessage) == 8,
              "PointSyncMessage layout");
static_assert(offsetof(FieldBookSyncMessage, FieldBookName) == 0 &&
                  offsetof(FieldBookSyncMessage, RecordNumber) == 4 && sizeof(FieldBookSyncMessage) == 8,
              "FieldBookSyncMessage layout");

// Creation by class id: none for a class that is not registered, has no factory or whose
// library cannot be loaded. The creator owns the object and frees it with SvrDeleteObject,
// which ignores a null object.
SVRAPI VObject* SvrCreateObject(uint32_t classId, void* creationRecord);
SVRAPI void SvrDeleteObject(VObject* object);

// Property access. classId names the level that declares the property, index its place in
// that level. A non-array property holds exactly one element (first 0, count 1); STRING values
// read come back as references of the caller's own, and an out slot that already holds a
// string has that reference released. Every failure answers false (SvrGetArraySize: the null
// UINT32; SvrGetPropInfo: -1) and stores and sends nothing.
SVRAPI bool SvrGetPropValue(VRtti* object, uint32_t classId, uint16_t index, void* out);
SVRAPI bool SvrSetPropValue(VRtti* object, uint32_t classId, uint16_t index, const void* value);
SVRAPI bool SvrValidatePropValue(VRtti* object, uint32_t classId, uint16_t index, const void* value);
SVRAPI bool SvrGetPropArrayRange(VRtti* object, uint32_t classId, uint16_t index, uint32_t first,
                                 uint32_t count, void* out);
// Nested writes (from hooks of running writes) are limited to 25.
SVRAPI bool SvrSetPropArrayRange(VRtti* object, uint32_t classId, uint16_t index, uint32_t first,
                                 uint32_t count, const void* values);
SVRAPI bool SvrValidateArrayRange(VRtti* object, uint32_t classId, uint16_t index, uint32_t first,
                                  uint32_t count, const void* values);
SVRAPI uint32_t SvrGetArraySize(VRtti* object, uint32_t classId, uint16_t index);
SVRAPI int32_t SvrGetPropInfo(VRtti* object, uint32_t classId, uint16_t index, void* info);
// Announces values already stored: hmPropSet with the element address of first as values.
SVRAPI bool SvrSendSetMessage(VRtti* object, uint32_t classId, uint16_t index, uint32_t first,
                              uint32_t count);

// Hooks. A pair (hook, message) is registered once; a hook removed during a walk is skipped
// from then on and freed when the outermost walk ends.
SVRAPI bool SvrAddHook(VServerHook* hook, uint32_t message);
SVRAPI void SvrRemoveHook(VServerHook* hook, uint32_t message);
SVRAPI void SvrCallHookChain(uint32_t message, void* data);
SVRAPI void SvrSendInsertedMessage(VObject* container, VObject* item);
SVRAPI void SvrSendRemovingMessage(VObject* container, VObject* item);
SVRAPI void SvrSendBeginBlockMessage(void* data);
SVRAPI void SvrSendEndBlockMessage(void* data);
