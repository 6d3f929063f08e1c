// CRecLevelOffset: the level offset record OFFSET (class 0x4329, record type 65), one
// vertical offset (reclevelling.h gives the line).
#include "records/recordlevel.h"
#include "server/strings.h"
#include "recschema/reclevelling.h"
#include "recschema/recordtypes.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

// The data block, the property table and the line layout share this one struct, so a new field
// needs a member, a visit, a descriptor and a line call.
struct LevelOffsetData : PlainMembers {
    double vertOffset; // metres

    template <class Visit>
    void Members(Visit&& visit) {
        visit(vertOffset);
    }
    // One call serves both directions, reading the field into the member or writing it out.
    void Line(LineFields& fields) { fields.Number(vertOffset, kDistance); }
};

// The array is sized by the property enumeration: an extra entry fails to compile, a missing one
// leaves a zeroed descriptor.
constexpr PropDescriptor kLevelOffsetDescriptors[RecLevelOffsetProp::Count] = {
    {"Vert Offset", RS_VERT_OFFSET, vtVDist, 0, offsetof(LevelOffsetData, vertOffset), 0},
};
constexpr auto kLevelOffsetTable = LevelTable<LevelOffsetData, kLevelOffsetDescriptors>();

using CRecLevelOffset =
    OneLevelRecord<VRecLevelOffset, LevelOffsetData, ClassId::VRecLevelOffset, RecordType::RecLevelOffset>;

SchemaClassRegistration gRegistration(BindingOf<CRecLevelOffset>(ClassId::VRecLevelOffset,
                                                                 kLevelOffsetTable));

} // namespace
