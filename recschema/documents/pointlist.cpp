// CPointList: a list of reduced points (class 0x4315), keyed on point id, field book name and
// record number, each key with an index of its own.
#include "recschema/lists.h"

#include "documents/listclass.h"
#include "recschema/redcoord.h"

namespace {

// Point ids and field book names are kept to 16 characters in the table.
const uint16_t kTextKeySize = 16;

class CPointList final : public ListClass<CPointList, VPointList> {
public:
    explicit CPointList(bool) {
        AddKey(kPointIdKey, 2, ClassId::VRedCoord, RedCoordProp::PointId, vtString, kTextKeySize);
        AddKey(kFBNameKey, 3, ClassId::VRedCoord, RedCoordProp::Name, vtString, kTextKeySize);
        AddKey(kRecNumKey, 4, ClassId::VRecBase, RecBaseProp::RecordNumber, vtUInt32, 4);
    }
};

SchemaClassRegistration gRegistration(BindingOf<CPointList>(ClassId::VPointList));

} // namespace
