// CFieldBook: a field book (class 0x4317), its reduction settings, its calculated Helmert plane
// transformation and its current transformation sequence.
//
// Stored form: the object id; Record Number (u32); Name (string); Horizontal Angle, Apply
// Prism Constant (u32); Prism Constant (8-byte real, metres); Apply PPM Correction (u32); PPM
// Correction (i16); Apply Transfromation, Renumber FieldBook (u32); Start Renumber From, Add
// To Existing (strings); Atmosphere Correction, Sea Level Correction, CR Correction,
// Refraction Constant, Apply Scale Factor (u32); Scale Factor (8-byte real); Include
// Elevation, Calibrated, Selected, Plane Curvature Correction, VQX Type (u32); the raw-data
// list, point list and two recently-used list ids (u32); the current sequence's name and the
// name of its transformation file (two strings, both empty without a sequence); then the
// Helmert transformation's own stored form.
#include "recschema/fieldbook.h"
#include "server/strings.h"

#include "base/recordfields.h"
#include "base/schemaclass.h"
#include "documents/profilesection.h"
#include "documents/transformfolder.h"

#include "baselib/readable.h"
#include "dbstore/dbstore.h"

using namespace RecordLine;

namespace {

// Properties of the transformation sequence (class 0x1007) that the stored form names it by.
const uint16_t kSequenceName = 0;
const uint16_t kSequenceOriginFile = 6;
// Properties of the calculated Helmert plane transformation (class 0x2014).
enum HelmertProp : uint16_t {
    hpShiftN,
    hpShiftE,
    hpRotation,
    hpScaleFactor,
    hpSlopeN,
    hpSlopeE,
    hpConstAdj,
    hpOrigNorth,
    hpOrigEast,
    kHelmertPropCount
};

// Renumbering texts are kept to 24 characters, as the settings dialog offers them.
const size_t kRenumberTextMaximum = 24;
const double kMillimetresPerMetre = 1000.0;

// The members of the VFieldBook level; its data block.
struct FieldBookData {
    VXFormHelm* helmXForm; // owned
    VString* name;
    uint32_t recordNumber;
    uint32_t horizontalAngle;
    int32_t applyPrismConstant;
    double prismConstant; // metres
    int32_t applyPPMCorrection;
    int16_t ppmCorrection;
    int32_t applyTransform;
    uint32_t renumber;
    VString* startRenumberFrom;
    VString* addToExisting;
    int32_t atmosphereCorr;
    int32_t seaLevelCorr;
    int32_t curvRefractionCorr;
    uint32_t refractionConstant;
    int32_t applyScaleFactor;
    double scaleFactor;
    int32_t includeElevation;
    int32_t calibrated;
    int32_t selected;
    uint32_t vqxType;
    int32_t planeCurvatureCorr;
    int32_t rawDataListId;
    int32_t pointListId;
    int32_t mruListId1;
    int32_t mruListId2;
    VString* profileFile;
    VTransformSequence* sequence; // the current sequence, or none
};

#define FB_PROP(Name, Label, Type, Flags, Member)                                                            \
    { Name, Label, Type, Flags, offsetof(FieldBookData, Member), 0 }
const PropDescriptor kFieldBookDescriptors[FieldBookProp::Count] = {
    FB_PROP("Record Number", RS_RECNUM, vtUInt32, 0, recordNumber),
    FB_PROP("Name", RS_NAME, vtString, 0, name),
    FB_PROP("Horizontal Angle", 9210, vtEnum, 0, horizontalAngle),
    FB_PROP("Apply Prism Constant", RS_APPLY_PRISMCONST, vtBool, 0, applyPrismConstant),
    FB_PROP("Prism Constant", RS_PRISM_CONST, vtPrismConst, 0, prismConstant),
    FB_PROP("Apply PPM Correction", RS_APPLY_PPMCORR, vtBool, 0, applyPPMCorrection),
    FB_PROP("PPM Correction", 9215, vtSInt16, 0, ppmCorrection),
    FB_PROP("Apply Transfromation", 9211, vtBool, 0, applyTransform),
    FB_PROP("Renumber FieldBook", 9212, vtEnum, 0, renumber),
    FB_PROP("Start Renumber From", 9213, vtString, 0, startRenumberFrom),
    FB_PROP("Add To Existing", 9214, vtString, 0, addToExisting),
    FB_PROP("Atmosphere Correction", RS_ATMOS_CORR, vtBool, 0, atmosphereCorr),
    FB_PROP("Sea Level Correction", RS_SEA_LVL_CORR, vtBool, 0, seaLevelCorr),
    FB_PROP("CR Correction", RS_C_AND_R_CORR, vtBool, 0, curvRefractionCorr),
    FB_PROP("Refraction Constant", RS_REFR_CONST, vtEnum, 0, refractionConstant),
    FB_PROP("Apply Scale Factor", RS_APPLY_SCALEF, vtBool, 0, applyScaleFactor),
    FB_PROP("Scale Factor", RS_S_F, vtScaleF, 0, scaleFactor),
    FB_PROP("Include Elevation", RS_INC_ELEV, vtBool, 0, includeElevation),
    FB_PROP("Calibrated", RS_CALIBRATED, vtBool, 0, calibrated),
    FB_PROP("Selected", RS_SELECTED, vtBool, 0, selected),
    FB_PROP("VQX Type", RS_VQX_TYPE, vtEnum, 0, vqxType),
    FB_PROP("HelmXForm", RS_HELMXFORM, ClassId::VXFormHelm, pfObject | pfReadOnly, helmXForm),
    FB_PROP("Plane Curvature Correction", RS_PLANE_CURVATURE_CORRECTION, vtBool, 0, planeCurvatureCorr),
};
#undef FB_PROP
constexpr PropertyTable<FieldBookProp::Count> kFieldBookTable(kFieldBookDescriptors);

const char* const kHorizontalAngleNames[] = {"Right", "Left", nullptr};
const char* const kRefractionNames[] = {"Constant1", "Constant2", nullptr};
const char* const kRenumberNames[] = {"None", "StartFrom", "AddToExist", nullptr};

class CFieldBook final : public SchemaClass<CFieldBook, CSchemaObjectT<VFieldBook>> {
public:
    static VObject* Create(uint32_t, void* creationRecord) {
        CFieldBook* book =
            new (std::nothrow) CFieldBook(static_cast<const VFieldBook::Ctor*>(creationRecord));
        return book ? book->Impl() : nullptr;
    }

    explicit CFieldBook(const VFieldBook::Ctor* record) : data_{} {
        data_.prismConstant = objsvr::NullReal();
        data_.scaleFactor = objsvr::NullReal();
        data_.rawDataListId = data_.pointListId = data_.mruListId1 = data_.mruListId2 = kNullObjectId;
        VObject::Ctor helmRecord = {0};
        data_.helmXForm = static_cast<VXFormHelm*>(SvrCreateObject(ClassId::VXFormHelm, &helmRecord));
        // A record without the is-new flag is not expected; it is taken as no record.
        if (XebReadable(record, sizeof *record) && record->isNew) TakeNewRecord(*record);
    }
    ~CFieldBook() {
        SvrDeleteObject(data_.helmXForm);
        ReleaseString(&data_.name);
        ReleaseString(&data_.startRenumberFrom);
        ReleaseString(&data_.addToExisting);
        ReleaseString(&data_.profileFile);
        DropOwnedSequence();
    }

    // The store identity, the Helmert values, every setting, the list ids and the strings; the
    // current sequence stays this field book's own.
    bool Copy(VObject* source) override {
        CFieldBook* from = SameClass(source);
        if (!from) return false;
        delegate_.CopyIdentity(from->delegate_);
        if (data_.helmXForm && from->data_.helmXForm) data_.helmXForm->Copy(from->data_.helmXForm);
        // Every plain value of the source; the owned objects stay this field book's and the
        // strings are shared with one reference more.
        FieldBookData own = data_;
        data_ = from->data_;
        data_.helmXForm = own.helmXForm;
        data_.sequence = own.sequence;
        data_.name = own.name;
        data_.startRenumberFrom = own.startRenumberFrom;
        data_.addToExisting = own.addToExisting;
        data_.profileFile = own.profileFile;
        ShareString(&data_.name, from->data_.name);
        ShareString(&data_.startRenumberFrom, from->data_.startRenumberFrom);
        ShareString(&data_.addToExisting, from->data_.addToExisting);
        ShareString(&data_.profileFile, from->data_.profileFile);
        return true;
    }

    bool Persist(VPersistStream* stream) override {
        if (!stream) return false;
        delegate_.Persist(stream);
        PersistSettings(stream);
        PersistSequence(stream);
        if (data_.helmXForm) data_.helmXForm->Persist(stream);
        return stream->GetError() == 0;
    }

    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VFieldBook ? &data_ : BaseLevel::GetDataBlock(classId);
    }

    int32_t GetRawDataListId() override { return data_.rawDataListId; }
    int32_t GetPointListId() override { return data_.pointListId; }
    int32_t GetMruListId1() override { return data_.mruListId1; }
    int32_t GetMruListId2() override { return data_.mruListId2; }
    VTransformSequence* GetSequence() override { return data_.sequence; }
    void SetSequence(VTransformSequence* sequence) override {
        if (sequence == data_.sequence) return;
        DropOwnedSequence();
        data_.sequence = sequence;
    }

    void LoadDefaults() override;
    void SetDefaults() override;
    void ReloadDefaults() override { LoadDefaults(); }
    VObject* Impl() override { return this; }

private:
    void TakeNewRecord(const VFieldBook::Ctor& record);
    void MakeHelmertIdentity();
    void PersistSettings(VPersistStream* stream);
    void PersistSequence(VPersistStream* stream);
    void DropOwnedSequence();

    FieldBookData data_;
    // The current sequence was read back with the field book from its store: the field book
    // owns it and deletes it when it is replaced or the field book is destroyed. A sequence
    // given through SetSequence belongs to its giver.
    bool ownsSequence_ = false;
};

void CFieldBook::TakeNewRecord(const VFieldBook::Ctor& record) {
    data_.rawDataListId = record.rawDataListId;
    data_.pointListId = record.pointListId;
    data_.mruListId1 = record.mruListId1;
    data_.mruListId2 = record.mruListId2;
    if (XebReadable(record.profileFile, sizeof(void*))) ShareString(&data_.profileFile, record.profileFile);
    MakeHelmertIdentity();
    SetDefaults();
    ReloadDefaults();
}

// No shift, no rotation, scale 1, no slope, no constant, origin 0.
void CFieldBook::MakeHelmertIdentity() {
    if (!data_.helmXForm) return;
    for (uint16_t index = 0; index < kHelmertPropCount; ++index) {
        double value = index == hpScaleFactor ? 1.0 : 0.0;
        SvrSetPropValue(data_.helmXForm, ClassId::VXFormHelm, index, &value);
    }
}

// Record Number, Calibrated, Selected and VQX Type are not settings: they stay as they are.
void CFieldBook::SetDefaults() {
    data_.horizontalAngle = 0;
    data_.applyPrismConstant = 0;
    data_.prismConstant = 0.0;
    data_.applyPPMCorrection = 0;
    data_.ppmCorrection = 0;
    data_.applyTransform = 0;
    data_.atmosphereCorr = 0;
    data_.seaLevelCorr = 0;
    data_.curvRefractionCorr = 0;
    data_.refractionConstant = 0;
    data_.applyScaleFactor = 0;
    data_.scaleFactor = 1.0;
    data_.includeElevation = 1;
    data_.renumber = 0;
    ReleaseString(&data_.startRenumberFrom);
    data_.startRenumberFrom = SvrCreateStringW("1000", 0, -1);
    ReleaseString(&data_.addToExisting);
    data_.addToExisting = SvrCreateStringW("1000", 0, -1);
    data_.planeCurvatureCorr = 1;
}

void CFieldBook::LoadDefaults() {
    const char* file = ProfileFileOf(data_.profileFile);
    if (!*file) return;
    SProfile profile(file);

    ProfileSection reduction(profile, "FBSettings::ReductionSettings");
    reduction.Choice("Horizontal Angle", kHorizontalAngleNames, &data_.horizontalAngle);
    reduction.Flag("ApplyPrismConst", &data_.applyPrismConstant);
    // The profile gives the prism constant in millimetres.
    reduction.Real("PrismConstant", &data_.prismConstant, kMillimetresPerMetre);
    reduction.Flag("ApplyPPMCorr", &data_.applyPPMCorrection);
    reduction.Short("PPMCorrection", &data_.ppmCorrection);
    reduction.Flag("ApplyTransform", &data_.applyTransform);

    ProfileSection job(profile, "FBSettings::JobSettings");
    job.Flag("AtmosCorrection", &data_.atmosphereCorr);
    job.Flag("SeaLevelCorrection", &data_.seaLevelCorr);
    job.Flag("Curv&Refraction", &data_.curvRefractionCorr);
    job.Choice("RefractiveConst", kRefractionNames, &data_.refractionConstant);
    job.Flag("ApplyScaleFact", &data_.applyScaleFactor);
    job.Real("ScaleFactor", &data_.scaleFactor);
    job.Flag("IncludeElev", &data_.includeElevation);
    // The program and the settings dialog write "PlaneCurvCorrection"; an older profile may
    // hold the flag under "PlaneCurvRefraction", which the newer key overrides.
    job.Flag("PlaneCurvRefraction", &data_.planeCurvatureCorr);
    job.Flag("PlaneCurvCorrection", &data_.planeCurvatureCorr);

    ProfileSection renumber(profile, "FBSettings::Renumber");
    renumber.Choice("Renumber", kRenumberNames, &data_.renumber);
    renumber.Text("StartFrom", kRenumberTextMaximum, &data_.startRenumberFrom);
    renumber.Text("AddToExisting", kRenumberTextMaximum, &data_.addToExisting);
}

void CFieldBook::PersistSettings(VPersistStream* stream) {
    PersistValue(stream, &data_.recordNumber);
    PersistString(stream, &data_.name);
    PersistValue(stream, &data_.horizontalAngle);
    PersistValue(stream, &data_.applyPrismConstant);
    PersistValue(stream, &data_.prismConstant);
    PersistValue(stream, &data_.applyPPMCorrection);
    PersistBytes(stream, &data_.ppmCorrection, sizeof data_.ppmCorrection);
    PersistValue(stream, &data_.applyTransform);
    PersistValue(stream, &data_.renumber);
    PersistString(stream, &data_.startRenumberFrom);
    PersistString(stream, &data_.addToExisting);
    PersistValue(stream, &data_.atmosphereCorr);
    PersistValue(stream, &data_.seaLevelCorr);
    PersistValue(stream, &data_.curvRefractionCorr);
    PersistValue(stream, &data_.refractionConstant);
    PersistValue(stream, &data_.applyScaleFactor);
    PersistValue(stream, &data_.scaleFactor);
    PersistValue(stream, &data_.includeElevation);
    PersistValue(stream, &data_.calibrated);
    PersistValue(stream, &data_.selected);
    PersistValue(stream, &data_.planeCurvatureCorr);
    PersistValue(stream, &data_.vqxType);
    PersistValue(stream, &data_.rawDataListId);
    PersistValue(stream, &data_.pointListId);
    PersistValue(stream, &data_.mruListId1);
    PersistValue(stream, &data_.mruListId2);
}

// The sequence is stored by name and file; reading it back finds it in that file of the
// transformation folder. A file that is gone, or no longer holds the sequence, leaves the
// field book without a current sequence and every other value as stored.
void CFieldBook::PersistSequence(VPersistStream* stream) {
    if (stream->IsWriting()) {
        VString* name = nullptr;
        VString* file = nullptr;
        if (data_.sequence) {
            SvrGetPropValue(data_.sequence, ClassId::VTransformSequence, kSequenceName, &name);
            SvrGetPropValue(data_.sequence, ClassId::VTransformSequence, kSequenceOriginFile, &file);
        }
        stream->WriteString(name);
        stream->WriteString(file);
        if (name) name->Release();
        if (file) file->Release();
        return;
    }
    // An empty string reads as none.
    VString* name = stream->ReadString();
    VString* file = stream->ReadString();
    if (name && file && stream->GetError() == 0) {
        VTransformSequence* found = LoadSequence(file->GetText(), name->GetText());
        if (found) {
            SetSequence(found);
            ownsSequence_ = true;
        }
    }
    if (name) name->Release();
    if (file) file->Release();
}

void CFieldBook::DropOwnedSequence() {
    if (ownsSequence_) SvrDeleteObject(data_.sequence);
    ownsSequence_ = false;
    data_.sequence = nullptr;
}

SchemaClassRegistration gRegistration(BindingOf<CFieldBook>(ClassId::VFieldBook, kFieldBookTable));

} // namespace
