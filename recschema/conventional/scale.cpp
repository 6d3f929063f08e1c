// CRecScale: the scale factor record SCALE (class 0x4308, record type 6) (recscale.h gives
// the line). The factor has no unit: it is read and written as it stands.
#include "records/recordlevel.h"
#include "server/strings.h"
#include "recschema/recordtypes.h"
#include "recschema/recscale.h"

using namespace RecordLine;
using namespace RecordClass;

namespace {

const uint32_t kLongLineLength = 20;

struct ScaleData : PlainMembers {
    double scaleFactor;

    template <class Visit>
    void Members(Visit&& visit) {
        visit(scaleFactor);
    }
    // Eight decimals, never cut; the long line is padded to 20 columns.
    void Line(LineFields& fields) {
        fields.Number(scaleFactor, {NumberKind::Plain, kNumberWidth, 8, Fit::Whole});
        if (fields.Units().IsLong()) fields.PadTo(kLongLineLength);
    }
};

constexpr PropDescriptor kScaleDescriptors[RecScaleProp::Count] = {
    {"Scale Factor", RS_S_F, vtScaleF, 0, offsetof(ScaleData, scaleFactor), 0},
};
constexpr auto kScaleTable = LevelTable<ScaleData, kScaleDescriptors>();

using CRecScale = OneLevelRecord<VRecScale, ScaleData, ClassId::VRecScale, RecordType::RecScale>;

SchemaClassRegistration gRegistration(BindingOf<CRecScale>(ClassId::VRecScale, kScaleTable));

} // namespace
