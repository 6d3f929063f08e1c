// CProject: the project (class 0x4316), root of a project's store.
//
// Stored form: the object id; Name (string); the field-book list, point list and view list
// ids (u32); FB Reduction, Calculate Station, Warn Duplicates, FieldBook Usage, Output FC
// Only, Output Layers, Processing, Review Notes (u32); Continuation Char (string); Empty Code
// (u32); Empty Code String (string); Add To Report, Unrecognized Code (u32); Unrecognized Code
// String (string); Use Existing Codes, Existing Code, XFM, Is Grid, Has Data (u32); XFM
// FileName, XFM Description, XFM DatumZone (strings); Init Coord Setup (u32); then the unit
// settings' own stored form (VFmtParseAll PersistAll). "FPAll Changed", "Locked", the profile
// file name and the reduced point list are not stored.
#include "recschema/project.h"
#include "server/strings.h"

#include "base/recordfields.h"
#include "base/schemaclass.h"
#include "base/schemacontainer.h"
#include "documents/profilesection.h"
#include "documents/schematext.h"
#include "recschema/schemaenums.h"

#include "baselib/readable.h"
#include "objserver/fmtparse.h"

using namespace RecordLine;

namespace {

// The members of the VProject level; its data block.
struct ProjectData {
    // The string members start null. The destructor releases them from a list it spells out, so a
    // string added here must be added there too.
    VString* name;
    // Null when the object server could not create it, which is why SetDisplayPrecisions,
    // TakeRecord, Copy and Persist test it first.
    VFmtParseAll* unitSettings; // owned
    // The three list ids start as kNullObjectId, not as the zero that data_{} gives. TakeRecord
    // sets them for a new project.
    int32_t fbListId;
    int32_t pointListId;
    int32_t viewListId;
    // Read through ProfileFileOf, which turns null into an empty text; with an empty name neither
    // the unit settings nor the preferences are read from a file.
    VString* profileFile;
    uint32_t fbReduction;
    int32_t calculateStation;
    int32_t warnDuplicates;
    int32_t fpAllChanged;
    // Neither SetDefaults nor LoadPreferences sets this, so a new project keeps the zero of
    // data_{} until the property is set.
    uint32_t fieldBookUsage;
    int32_t outputFCOnly;
    uint32_t outputLayers;
    uint32_t processing;
    int32_t reviewNotes;
    VString* continuationChar;
    uint32_t emptyCode;
    VString* emptyCodeString;
    int32_t addToReport;
    uint32_t unrecognizedCode;
    VString* unrecognizedCodeString;
    int32_t useExistingCodes;
    uint32_t existingCode;
    int32_t xfm;
    int32_t locked;
    int32_t isGrid;
    int32_t hasData;
    VString* xfmFileName;
    VString* xfmDescription;
    VString* xfmDatumZone;
    uint32_t initCoordSetup;
    VLinkList* reducedPoints; // owned, ReducedPointEntry elements
};

// Takes the offset from the member's name, so the fields of ProjectData can be reordered without
// touching the table.
#define PRJ_PROP(Name, Label, Type, Flags, Member)                                                           \
    { Name, Label, Type, Flags, offsetof(ProjectData, Member), 0 }
// A row carries no property index; its position ties it to ProjectProp, so rows must keep that
// order. The array is sized by ProjectProp::Count: a row too many does not compile, but a missing
// one leaves a zeroed row at the end. The list ids, profile file name and reduced points have no
// row.
const PropDescriptor kProjectDescriptors[ProjectProp::Count] = {
    PRJ_PROP("Name", RS_NAME, vtString, 0, name),
    PRJ_PROP("FPAll", RS_FPALL, ClassId::VFmtParseAll, pfObject | pfReadOnly, unitSettings),
    PRJ_PROP("FB Reduction", RS_FB_REDUCTION, vtEnum, 0, fbReduction),
    PRJ_PROP("Calculate Station", RS_CALCULATE_STATION, vtBool, 0, calculateStation),
    PRJ_PROP("Warn Duplicates", RS_WARN_DUPLICATES, vtBool, 0, warnDuplicates),
    PRJ_PROP("FPAll Changed", RS_FPALL_CHANGED, vtBool, 0, fpAllChanged),
    PRJ_PROP("FieldBook Usage", RS_FIELDBOOK_USAGE, vtEnum, 0, fieldBookUsage),
    PRJ_PROP("Output FC Only", RS_OUTPUT_FC_ONLY, vtBool, 0, outputFCOnly),
    PRJ_PROP("Output Layers", RS_OUTPUT_LAYERS, vtEnum, 0, outputLayers),
    PRJ_PROP("Processing", RS_PROCESSING, vtEnum, 0, processing),
    PRJ_PROP("Review Notes", RS_REVIEW_NOTES, vtBool, 0, reviewNotes),
    PRJ_PROP("Continuation Char", RS_CONTINUATION_CHAR, vtString, 0, continuationChar),
    PRJ_PROP("Empty Code", RS_EMPTY_CODE, vtEnum, 0, emptyCode),
    PRJ_PROP("Empty Code String", RS_EMPTY_CODE_STRING, vtString, 0, emptyCodeString),
    PRJ_PROP("Add To Report", RS_ADD_TO_REPORT, vtBool, 0, addToReport),
    PRJ_PROP("Unrecognized Code", RS_UNRECOGNIZED_CODE, vtEnum, 0, unrecognizedCode),
    PRJ_PROP("Unrecognized Code String", RS_UNRECOGNIZED_CODE_STRING, vtString, 0, unrecognizedCodeString),
    PRJ_PROP("Use Existing Codes", RS_USE_EXISTING_CODES, vtBool, 0, useExistingCodes),
    PRJ_PROP("Existing Code", RS_EXISTING_CODE, vtEnum, 0, existingCode),
    PRJ_PROP("XFM", RS_XFM, vtBool, 0, xfm),
    PRJ_PROP("Locked", RS_LOCKED, vtBool, 0, locked),
    PRJ_PROP("Is Grid", RS_IS_GRID, vtBool, 0, isGrid),
    PRJ_PROP("Has Data", RS_HAS_DATA, vtBool, 0, hasData),
    PRJ_PROP("XFM FileName", RS_XFM_FILE_NAME, vtString, 0, xfmFileName),
    PRJ_PROP("XFM Description", RS_XFM_DESCRIPTION, vtString, 0, xfmDescription),
    PRJ_PROP("XFM DatumZone", RS_XFM_DATUM_ZONE, vtString, 0, xfmDatumZone),
    PRJ_PROP("Init Coord Setup", RS_INIT_COORD_SETUP, SchemaEnum::InitCoordSetup_Type, pfEnum | pfNotNull,
             initCoordSetup),
};
#undef PRJ_PROP
constexpr PropertyTable<ProjectProp::Count> kProjectTable(kProjectDescriptors);

// The choices of the section "Preferences", in the order of their values.
const char* const kReductionNames[] = {"Manual", "Automatic", nullptr};
// The position found by ProfileSection::Choice becomes the member's value, so "Displayed" gives 1.
// Persist stores that number, so inserting or reordering names in these lists changes what
// existing projects mean; the closing nullptr has to stay last.
const char* const kOutputLayerNames[] = {"All", "Displayed", nullptr};
const char* const kProcessingNames[] = {"ReductionOnly", "Reduction/FCProcessing", nullptr};
const char* const kEmptyCodeNames[] = {"Ignore", "Prompt", "ApplyCode", nullptr};
const char* const kUnrecognizedCodeNames[] = {"Ignore", "Prompt", "UseCode", nullptr};
const char* const kExistingCodeNames[] = {"UseDefinition", "Prompt", nullptr};
// Feature-code texts of the preferences: one character, and codes of at most 63.
const size_t kContinuationCharMaximum = 1;
const size_t kCodeTextMaximum = 63;

const uint32_t kInitCoordKnown = 1;
const size_t kReducedPointsPerChunk = 16;

// Display precisions of a new project's unit settings, in digits.
const uint8_t kAzimuthDigits = 4;
const uint8_t kAngleDigits = 6;
const uint8_t kScaleFactorDigits = 12;
const uint8_t kLatLongDigits = 11;

// An angle member's precision: as many digits as asked, or as many as its unit shows at most
// (degrees-minutes-seconds stop at 9 decimals of a second).
void SetAngleDigits(VFmtParse* member, uint8_t digits) {
    if (!member) return;
    // Tries one digit fewer after each refusal: with 11 asked and a unit that stops at 9, 11 and
    // 10 are refused and 9 is set. The counter is a signed int so that it can fall below 0 and end
    // the loop; a uint8_t would wrap to 255. If 0 is refused as well, nothing is set.
    for (int d = digits; d >= 0; --d) {
        uint8_t value = static_cast<uint8_t>(d);
        if (SvrSetPropValue(member, ClassId::VFPAngle, FmtProp::AnglePrecision, &value)) return;
    }
}

// Makes a single attempt, unlike SetAngleDigits: a refused precision is not lowered and tried
// again.
void SetRealDigits(VFmtParse* member, uint8_t digits) {
    if (member) SvrSetPropValue(member, ClassId::VFPReal, FmtProp::RealPrecision, &digits);
}

// Looks up the formatter for each value type; the two helpers skip a null one, so a missing
// formatter does not stop the rest.
void SetDisplayPrecisions(VFmtParseAll* units) {
    if (!units) return;
    SetAngleDigits(units->GetFormatter(vtAzimuth), kAzimuthDigits);
    SetAngleDigits(units->GetFormatter(vtAngle), kAngleDigits);
    SetRealDigits(units->GetFormatter(vtScaleF), kScaleFactorDigits);
    SetAngleDigits(units->GetFormatter(vtLat), kLatLongDigits);
    SetAngleDigits(units->GetFormatter(vtLon), kLatLongDigits);
}

// Replaces a string member by a new string of the schema's string table.
void SetSchemaText(VString** member, uint16_t id) {
    // The old string goes before the new one is made, so a failed creation leaves the member null.
    // NewSchemaString hands over its one reference, so the assignment takes no further one.
    ReleaseString(member);
    *member = NewSchemaString(id);
}

// Keeps its own state in data_, which the property table describes and Persist stores. One
// constructor serves both kinds of project: a record marked isNew brings list ids, default
// preferences and then the profile's preferences, while any other brings just the name, the
// profile file and its unit settings.
class CProject final : public SchemaClass<CProject, CSchemaContainerT<VProject>> {
public:
    // Gives null when the object's memory cannot be had. The record arrives untyped and is passed
    // on untested; the constructor checks it before use.
    static VObject* Create(uint32_t, void* creationRecord) {
        CProject* project = new (std::nothrow) CProject(static_cast<const VProject::Ctor*>(creationRecord));
        return project ? project->Impl() : nullptr;
    }

    explicit CProject(const VProject::Ctor* record);
    ~CProject();

    // Only the unit settings are copied.
    bool Copy(VObject* source) override {
        CProject* from = SameClass(source);
        if (!from) return false;
        // Unit settings missing on either side are skipped, and Copy still returns true: the
        // result tells that the source was a project, not that something was copied.
        if (data_.unitSettings && from->data_.unitSettings)
            data_.unitSettings->Copy(from->data_.unitSettings);
        return true;
    }
    bool Persist(VPersistStream* stream) override;
    // The offsets in kProjectDescriptors count from the start of this block, so it must be the
    // ProjectData itself; other class ids are left to the base level.
    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VProject ? &data_ : BaseLevel::GetDataBlock(classId);
    }

    // The project container has no keys and no indexes of its own.
    VLinkList* GetKeyList() override { return nullptr; }
    int32_t FindByKey(const void*) override { return 0; }
    bool SetIndex(const char*) override { return false; }
    bool AddIndex(const char*, VLinkList*) override { return false; }

    int32_t GetFBListId() override { return data_.fbListId; }
    int32_t GetPointListId() override { return data_.pointListId; }
    void LoadPreferences() override;
    void SetDefaults() override;
    void ReloadPreferences() override { LoadPreferences(); }
    // The project keeps ownership and destroys the list in its destructor, so a caller must
    // neither destroy it nor hold it longer than the project.
    VLinkList* GetReducedPointList() override { return data_.reducedPoints; }
    int32_t GetViewListId() override { return data_.viewListId; }
    VObject* Impl() override { return this; }

private:
    void TakeRecord(const VProject::Ctor& record);

    ProjectData data_;
};

// The order matters: data_{} clears all members, then the ids get their null value, and the unit
// settings exist with their display precisions before TakeRecord reads the profile's own over
// them.
CProject::CProject(const VProject::Ctor* record) : data_{} {
    data_.fbListId = data_.pointListId = data_.viewListId = kNullObjectId;
    data_.initCoordSetup = kInitCoordKnown;
    data_.reducedPoints = XebCreateLinkList(sizeof(ReducedPointEntry), kReducedPointsPerChunk);
    VFmtParseAll::Ctor units = {{0}, TRUE};
    data_.unitSettings = static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, &units));
    SetDisplayPrecisions(data_.unitSettings);
    // A record that fails the test leaves a project without name or lists, and with zeroed
    // preferences, since SetDefaults is reached through TakeRecord alone. Its fbReduction is then
    // 0, not the default 1.
    if (XebReadable(record, sizeof *record)) TakeRecord(*record);
}

CProject::~CProject() {
    SvrDeleteObject(data_.unitSettings);
    if (data_.reducedPoints) data_.reducedPoints->Destroy();
    // Addresses of the members, so that one loop can release them all.
    VString** strings[] = {&data_.name,
                           &data_.profileFile,
                           &data_.continuationChar,
                           &data_.emptyCodeString,
                           &data_.unrecognizedCodeString,
                           &data_.xfmFileName,
                           &data_.xfmDescription,
                           &data_.xfmDatumZone};
    for (VString** string : strings)
        ReleaseString(string);
}

// Works in two parts: the name, profile file and unit settings are taken for any project, the rest
// for a new one.
void CProject::TakeRecord(const VProject::Ctor& record) {
    if (XebReadable(record.name, sizeof(void*))) ShareString(&data_.name, record.name);
    if (XebReadable(record.profileFile, sizeof(void*))) ShareString(&data_.profileFile, record.profileFile);
    const char* file = ProfileFileOf(data_.profileFile);
    // Stands before the isNew test, so an existing project reads its unit settings from the
    // profile as well. The file name must already be in data_.profileFile.
    if (data_.unitSettings && *file) data_.unitSettings->ReadSettings(file, "UnitSettings");
    if (!record.isNew) return;
    data_.fbListId = record.fbListId;
    data_.pointListId = record.pointListId;
    data_.viewListId = record.viewListId;
    // Defaults come first because LoadPreferences changes just the members whose keys read well.
    // Without a "WarnDup" key warnDuplicates stays 1, and with "no" it becomes 0; in the reverse
    // order the defaults would wipe out the profile's choices.
    SetDefaults();
    ReloadPreferences();
}

// The numbers are positions in the name lists above: fbReduction 1 is "Automatic", processing 1 is
// "Reduction/FCProcessing", outputLayers 0 is "All". Members not named here, such as xfm and
// fieldBookUsage, keep their values.
void CProject::SetDefaults() {
    data_.fbReduction = 1;
    data_.calculateStation = 0;
    data_.warnDuplicates = 1;
    data_.outputFCOnly = 0;
    data_.outputLayers = 0;
    data_.processing = 1;
    data_.reviewNotes = 1;
    SetSchemaText(&data_.continuationChar, SchemaString::ContinuationChar);
    data_.emptyCode = 0;
    SetSchemaText(&data_.emptyCodeString, SchemaString::DefaultPointCode);
    data_.addToReport = 1;
    data_.unrecognizedCode = 0;
    SetSchemaText(&data_.unrecognizedCodeString, SchemaString::DefaultPointCode);
    data_.useExistingCodes = 1;
    data_.existingCode = 0;
}

void CProject::LoadPreferences() {
    const char* file = ProfileFileOf(data_.profileFile);
    // Without a profile file the preferences stay as they are; they are not reset to the defaults.
    if (!*file) return;
    // ProfileSection holds a reference to this object, so it must be declared first and live as
    // long as the section.
    SProfile profile(file);
    ProfileSection preferences(profile, "Preferences");
    preferences.Flag("CalcStation", &data_.calculateStation);
    preferences.Flag("WarnDup", &data_.warnDuplicates);
    // "Manual" gives 0 and "Automatic" 1; a name outside the list leaves the value alone.
    preferences.Choice("FBReduction", kReductionNames, &data_.fbReduction);
    preferences.Flag("OutputFCOnly", &data_.outputFCOnly);
    preferences.Choice("OutputLayers", kOutputLayerNames, &data_.outputLayers);
    preferences.Choice("Processing", kProcessingNames, &data_.processing);
    preferences.Flag("ReviewNotes", &data_.reviewNotes);
    // Cut to one character: a value of "ab" gives "a".
    preferences.Text("ContinuationChar", kContinuationCharMaximum, &data_.continuationChar);
    preferences.Choice("EmptyCode", kEmptyCodeNames, &data_.emptyCode);
    preferences.Text("EmptyCodeString", kCodeTextMaximum, &data_.emptyCodeString);
    preferences.Flag("AddToReport", &data_.addToReport);
    preferences.Choice("UnrecognizedCode", kUnrecognizedCodeNames, &data_.unrecognizedCode);
    preferences.Text("UnrecognizedCodeString", kCodeTextMaximum, &data_.unrecognizedCodeString);
    preferences.Flag("UseExistingCodes", &data_.useExistingCodes);
    // The key is plural, unlike the property "Existing Code"; existing profiles depend on this
    // spelling.
    preferences.Choice("ExistingCodes", kExistingCodeNames, &data_.existingCode);
}

// The order and width of these fields are the stored form, so moving one, dropping one or changing
// its type makes existing stores unreadable. It follows neither ProjectData nor the property table
// exactly.
bool CProject::Persist(VPersistStream* stream) {
    if (!stream) return false;
    BaseLevel::Persist(stream);
    PersistString(stream, &data_.name);
    PersistValue(stream, &data_.fbListId);
    PersistValue(stream, &data_.pointListId);
    PersistValue(stream, &data_.viewListId);
    PersistValue(stream, &data_.fbReduction);
    PersistValue(stream, &data_.calculateStation);
    PersistValue(stream, &data_.warnDuplicates);
    PersistValue(stream, &data_.fieldBookUsage);
    PersistValue(stream, &data_.outputFCOnly);
    PersistValue(stream, &data_.outputLayers);
    PersistValue(stream, &data_.processing);
    PersistValue(stream, &data_.reviewNotes);
    PersistString(stream, &data_.continuationChar);
    PersistValue(stream, &data_.emptyCode);
    PersistString(stream, &data_.emptyCodeString);
    PersistValue(stream, &data_.addToReport);
    PersistValue(stream, &data_.unrecognizedCode);
    PersistString(stream, &data_.unrecognizedCodeString);
    PersistValue(stream, &data_.useExistingCodes);
    PersistValue(stream, &data_.existingCode);
    PersistValue(stream, &data_.xfm);
    PersistValue(stream, &data_.isGrid);
    PersistValue(stream, &data_.hasData);
    PersistString(stream, &data_.xfmFileName);
    PersistString(stream, &data_.xfmDescription);
    PersistString(stream, &data_.xfmDatumZone);
    PersistValue(stream, &data_.initCoordSetup);
    // Comes last and leaves no mark when there are no unit settings: the stored form then ends
    // after initCoordSetup.
    if (data_.unitSettings) data_.unitSettings->PersistAll(stream);
    // The results of the single calls are not looked at; the stream's error state decides for all
    // of them. An error on the way does not stop the calls after it.
    return stream->GetError() == 0;
}

// Runs when the module's static objects are constructed. CProject is hidden in the unnamed
// namespace, so this binding of class id, class and property table is what makes it known outside.
SchemaClassRegistration gRegistration(BindingOf<CProject>(ClassId::VProject, kProjectTable));

} // namespace
