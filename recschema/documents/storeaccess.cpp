// The documents' access to the database store.
#include "documents/storeaccess.h"

#include "baselib/readable.h"

namespace {

// A member fetched from the store for the span of one access.
class FetchedMember {
public:
    FetchedMember(VDB* database, int32_t id)
        : database_(database),
          object_(XebReadable(database, sizeof(void*)) ? database->GetObject(id, 0) : nullptr) {}
    ~FetchedMember() {
        if (object_) database_->ReleaseObject(object_);
    }
    FetchedMember(const FetchedMember&) = delete;
    FetchedMember& operator=(const FetchedMember&) = delete;

    // Every stored object is a VRtti along one line of single bases: the same address.
    VRtti* Get() const { return static_cast<VRtti*>(object_); }

private:
    VDB* database_;
    VObject* object_;
};

} // namespace

VDB* DatabaseOf(VRtti* object) {
    VDB* database = nullptr;
    return object && SvrGetPropValue(object, ClassId::VDBObject, dpDatabase, &database) ? database : nullptr;
}

int32_t ObjectIdOf(VRtti* object) {
    int32_t id = kNullObjectId;
    return object && SvrGetPropValue(object, ClassId::VDBObject, dpObjectId, &id) ? id : kNullObjectId;
}

bool ReadMemberValue(VDB* database, int32_t id, uint32_t classId, uint16_t index, uint32_t* value) {
    FetchedMember member(database, id);
    return member.Get() && SvrGetPropValue(member.Get(), classId, index, value);
}

bool WriteMemberValue(VDB* database, int32_t id, uint32_t classId, uint16_t index, uint32_t value) {
    FetchedMember member(database, id);
    return member.Get() && SvrSetPropValue(member.Get(), classId, index, &value);
}
