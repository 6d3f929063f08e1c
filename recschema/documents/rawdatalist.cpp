// CRawDataList: a field book's records (class 0x4314), keyed on the record number, with the
// insertion of a record before or after another in record-number order.
#include "recschema/lists.h"

#include "documents/listclass.h"
#include "documents/schematext.h"
#include "documents/storeaccess.h"
#include "recschema/recbase.h"

#include <vector>

namespace {

class CRawDataList final : public ListClass<CRawDataList, VRawDataList> {
public:
    explicit CRawDataList(bool) {
        AddKey(SchemaText(SchemaString::RecNumKey).c_str(), 2, ClassId::VRecBase, RecBaseProp::RecordNumber,
               vtUInt32, 4);
    }

    bool Reserved26(uint32_t newRecord, uint32_t reference) override {
        return Insert(static_cast<int32_t>(newRecord), static_cast<int32_t>(reference), false);
    }
    bool Reserved27(uint32_t newRecord, uint32_t reference) override {
        return Insert(static_cast<int32_t>(newRecord), static_cast<int32_t>(reference), true);
    }

private:
    // The new record takes the reference's number (before) or the next one (after); every
    // other member from that number on moves up by one, the highest first. The members to
    // move are all found before any of them changes, so a failure to read one changes
    // nothing, and the walk does not depend on where renumbering leaves the table's cursor.
    bool Insert(int32_t newRecord, int32_t reference, bool after) {
        VDB* database = DatabaseOf(this);
        uint32_t target = 0;
        if (!database || !SetIndex(SchemaText(SchemaString::RecNumKey).c_str()) ||
            !ReadNumber(database, reference, &target))
            return false;
        if (after) ++target;
        std::vector<MemberNumber> moving;
        if (!MembersFrom(database, target, newRecord, &moving)) return false;
        for (const MemberNumber& member : moving)
            if (!Renumber(database, member.id, member.number + 1)) return false;
        return Renumber(database, newRecord, target);
    }

    struct MemberNumber {
        int32_t id;
        uint32_t number;
    };

    static bool ReadNumber(VDB* database, int32_t id, uint32_t* number) {
        return ReadMemberValue(database, id, ClassId::VRecBase, RecBaseProp::RecordNumber, number);
    }

    // The members numbered target or above, highest first, leaving out the new record itself
    // when it is a member already. False for an empty list or a member that cannot be read.
    bool MembersFrom(VDB* database, uint32_t target, int32_t newRecord, std::vector<MemberNumber>* moving) {
        int32_t id = LastId();
        if (id == kNullObjectId) return false;
        for (; id != kNullObjectId; id = PrevId()) {
            if (id == newRecord) continue;
            uint32_t number = 0;
            if (!ReadNumber(database, id, &number)) return false;
            if (number < target) break;
            moving->push_back({id, number});
        }
        return true;
    }

    // The record's key column follows its new number.
    bool Renumber(VDB* database, int32_t id, uint32_t number) {
        return WriteMemberValue(database, id, ClassId::VRecBase, RecBaseProp::RecordNumber, number) &&
               Put(id, nullptr);
    }
};

SchemaClassRegistration gRegistration(BindingOf<CRawDataList>(ClassId::VRawDataList));

} // namespace
