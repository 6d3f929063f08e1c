// CRecTransform: the transformation record XFORM (class 0x434D, record type 97), the
// transformation file that applies to a field book's data (rectransform.h gives the line).
// Reading it stores the initial coordinate set-up into the line layout context.
#include "conventional/fieldforms.h"
#include "base/recbase.h"
#include "base/schemaclass.h"
#include "recschema/recordtypes.h"
#include "recschema/rectransform.h"
#include "recschema/schemaenums.h"

using namespace RecordLine;

namespace {

// The members in property order; the level's data block and its stored order.
struct TransformData {
    VString* fileName;
    VString* description;
    VString* datumZone;
    int32_t initCoordSetup; // InitCoordSetup_Type
};

const PropDescriptor kTransformDescriptors[kRecTransformPropCount] = {
    {"XFM File Name", 9404, vtString, 0, offsetof(TransformData, fileName), 0},
    {"XFM Description", 9405, vtString, 0, offsetof(TransformData, description), 0},
    {"XFM Datum/Zone", 9406, vtString, 0, offsetof(TransformData, datumZone), 0},
    {"Init Coord Setup", 9407, SchemaEnum::InitCoordSetup_Type, pfEnum | pfNotNull,
     offsetof(TransformData, initCoordSetup), 0},
};
constexpr PropertyTable<kRecTransformPropCount> kTransformTable(kTransformDescriptors);

const uint32_t kFileNameColumn = 4;
const uint32_t kTextWidth = 20;
const uint32_t kSetupColumn = 64;

class CRecTransform final : public SchemaClass<CRecTransform, CRecBaseT<VRecTransform>> {
public:
    // The set-up of a new record starts at 0 ("Arbitrary"), which keeps its digit one column.
    explicit CRecTransform(bool forLoading) : transform_{} {
        if (!forLoading) SetRecordType(RecordType::RecTransform);
    }
    ~CRecTransform() {
        ReleaseString(&transform_.datumZone);
        ReleaseString(&transform_.description);
        ReleaseString(&transform_.fileName);
    }

    bool Copy(VObject* source) override {
        CRecTransform* from = SameClass(source);
        if (!from) return false;
        CopyRecordBase(*from);
        ShareString(&transform_.fileName, from->transform_.fileName);
        ShareString(&transform_.description, from->transform_.description);
        ShareString(&transform_.datumZone, from->transform_.datumZone);
        transform_.initCoordSetup = from->transform_.initCoordSetup;
        return true;
    }

protected:
    void PersistMembers(VPersistStream* stream) override {
        BaseLevel::PersistMembers(stream);
        PersistString(stream, &transform_.fileName);
        PersistString(stream, &transform_.description);
        PersistString(stream, &transform_.datumZone);
        PersistValue(stream, &transform_.initCoordSetup);
    }
    void* LevelData(uint32_t classId) override {
        return classId == ClassId::VRecTransform ? &transform_ : BaseLevel::LevelData(classId);
    }
    void ReadLine(const LineReader& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::ReadLine(line, units, layout);
        StoreText(&transform_.fileName, line.Field(kFileNameColumn, kTextWidth));
        StoreText(&transform_.description, line.Field(kFileNameColumn + kTextWidth, kTextWidth));
        StoreText(&transform_.datumZone, line.Field(kFileNameColumn + 2 * kTextWidth, kTextWidth));
        transform_.initCoordSetup = ReadInteger(line.Field(kSetupColumn, 1));
        if (layout) layout->SetInitCoordSetup(transform_.initCoordSetup);
    }
    void WriteLine(LineWriter& line, const LineUnits& units, VVQXInfo* layout) override {
        BaseLevel::WriteLine(line, units, layout);
        line.LeftAligned(TextOf(transform_.fileName), kTextWidth);
        line.LeftAligned(TextOf(transform_.description), kTextWidth);
        line.LeftAligned(TextOf(transform_.datumZone), kTextWidth);
        WriteDigit(line, transform_.initCoordSetup);
    }

private:
    TransformData transform_;
};

SchemaClassRegistration gRegistration(BindingOf<CRecTransform>(ClassId::VRecTransform, kTransformTable));

} // namespace
