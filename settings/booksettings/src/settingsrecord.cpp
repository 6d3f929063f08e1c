// The field book settings record: the field book's properties, the factory values and the
// saved defaults of the profile.
#include "settingsrecord.h"

#include "framework/profile.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "recschema/fieldbook.h"
#include "reducer/refraction.h"
#include "resource.h"
#include "winlib/module.h"

namespace {

// Reading and writing share these section names, so changing one makes the defaults already saved
// under it unreachable.
const char kReduction[] = "FBSettings::ReductionSettings";
const char kJob[] = "FBSettings::JobSettings";
const char kRenumber[] = "FBSettings::Renumber";

// The position of a name is the value kept in the record: "Right" is 0 and "Left" is 1. The
// closing null ends the list, so names may be added before it but not reordered.
const char* const kAngleNames[] = {"Right", "Left", nullptr};
// The names come from the first two entries of the reducer's table, so index 0 or 1 in the record
// means the same entry there.
const char* const kRefractionNames[] = {reducer::kRefractionConstants[0].profileName,
                                        reducer::kRefractionConstants[1].profileName, nullptr};
const char* const kRenumberNames[] = {"None", "StartFrom", "AddToExist", nullptr};

// The profile keeps the prism constant in millimetres, the unit new field books read it in;
// the record and the field book keep metres.
const double kMillimetresPerMetre = 1000.0;

// The property is read into a copy that starts from the present value, so a failed read leaves the
// record's field as it was, whatever the call did to the copy.
template <class T>
void Get(VRtti* book, uint16_t index, T& value) {
    T read = value;
    if (SvrGetPropValue(book, ClassId::VFieldBook, index, &read)) value = read;
}

// The property call gets a bare address and no size, so the type of the record's field must be the
// property's own type. Widening ppm from int16_t, for instance, would change what is passed.
template <class T>
void Set(VRtti* book, uint16_t index, T value) {
    SvrSetPropValue(book, ClassId::VFieldBook, index, &value);
}

// A failed read leaves the text alone, while a successful one that gives a null string or null
// text empties it. The reference received with the value is released here.
void GetText(VRtti* book, uint16_t index, std::string& text) {
    VString* value = nullptr;
    if (!SvrGetPropValue(book, ClassId::VFieldBook, index, &value)) return;
    text = value && value->GetText() ? value->GetText() : "";
    if (value) value->Release();
}

// The property is passed the address of the string pointer, as in GetText. The reference made here
// is released afterwards, whether or not the property was set.
void SetText(VRtti* book, uint16_t index, const std::string& text) {
    VString* value = SvrCreateStringW(text.c_str(), 0, -1);
    SvrSetPropValue(book, ClassId::VFieldBook, index, &value);
    if (value) value->Release();
}

// A yes/no key over a BOOL field.
void ReadFlag(const SProfile& profile, const char* section, const std::string& key, BOOL& flag) {
    bool value = flag != FALSE;
    if (profile.ReadBool(section, key.c_str(), value)) flag = value ? TRUE : FALSE;
}

// The index goes through a local int, and the field changes only if the profile gave a known
// choice.
void ReadChoice(const SProfile& profile, const char* section, const char* key, const char* const* names,
                uint32_t& field) {
    int index = 0;
    if (profile.ReadChoice(section, key, names, index, true)) field = uint32_t(index);
}

} // namespace

FBSettings FactoryDefaults() {
    return FBSettings();
}

void ReadFieldBook(VRtti* book, FBSettings& s) {
    if (!book) return;
    Get(book, FieldBookProp::HorizontalAngle, s.horizontalAngle);
    Get(book, FieldBookProp::ApplyPrismConstant, s.applyPrismConstant);
    Get(book, FieldBookProp::PrismConstant, s.prismConstant);
    Get(book, FieldBookProp::ApplyPPMCorrection, s.applyPPM);
    Get(book, FieldBookProp::PPMCorrection, s.ppm);
    Get(book, FieldBookProp::ApplyTransform, s.applyTransform);
    Get(book, FieldBookProp::Renumber, s.renumber);
    GetText(book, FieldBookProp::StartRenumberFrom, s.startFrom);
    GetText(book, FieldBookProp::AddToExisting, s.addToExisting);
    Get(book, FieldBookProp::AtmosphereCorr, s.atmosphere);
    Get(book, FieldBookProp::SeaLevelCorr, s.seaLevel);
    Get(book, FieldBookProp::CurvRefractionCorr, s.curvRefraction);
    Get(book, FieldBookProp::RefractionConstant, s.refractionConstant);
    Get(book, FieldBookProp::ApplyScaleFactor, s.applyScaleFactor);
    Get(book, FieldBookProp::ScaleFactor, s.scaleFactor);
    Get(book, FieldBookProp::IncludeElevation, s.includeElevation);
    Get(book, FieldBookProp::PlaneCurvatureCorr, s.planeCurvature);
}

void WriteFieldBook(VRtti* book, const FBSettings& s) {
    if (!book) return;
    Set(book, FieldBookProp::HorizontalAngle, s.horizontalAngle);
    Set(book, FieldBookProp::ApplyPrismConstant, s.applyPrismConstant);
    Set(book, FieldBookProp::PrismConstant, s.prismConstant);
    Set(book, FieldBookProp::ApplyPPMCorrection, s.applyPPM);
    Set(book, FieldBookProp::PPMCorrection, s.ppm);
    Set(book, FieldBookProp::ApplyTransform, s.applyTransform);
    // Both texts go in before the renumber mode, so they are in place when the mode is written.
    // ReadFieldBook takes the mode first, where the order does not matter.
    SetText(book, FieldBookProp::StartRenumberFrom, s.startFrom);
    SetText(book, FieldBookProp::AddToExisting, s.addToExisting);
    Set(book, FieldBookProp::Renumber, s.renumber);
    Set(book, FieldBookProp::AtmosphereCorr, s.atmosphere);
    Set(book, FieldBookProp::SeaLevelCorr, s.seaLevel);
    Set(book, FieldBookProp::CurvRefractionCorr, s.curvRefraction);
    Set(book, FieldBookProp::RefractionConstant, s.refractionConstant);
    Set(book, FieldBookProp::ApplyScaleFactor, s.applyScaleFactor);
    Set(book, FieldBookProp::ScaleFactor, s.scaleFactor);
    Set(book, FieldBookProp::IncludeElevation, s.includeElevation);
    Set(book, FieldBookProp::PlaneCurvatureCorr, s.planeCurvature);
}

void ReadSavedDefaults(const SProfile& profile, const TModule& module, FBSettings& s) {
    // Each call returns a temporary string that lives to the end of the full expression. Passing
    // its c_str() straight into a profile call is therefore valid, but keeping that pointer for a
    // later statement is not.
    auto key = [&](unsigned id) { return module.LoadString(id); };
    ReadChoice(profile, kReduction, "Horizontal Angle", kAngleNames, s.horizontalAngle);
    ReadFlag(profile, kReduction, key(IDS_KEY_APPLYPRISMCONST), s.applyPrismConstant);
    // The local keeps the conversion to the case where the key was found; otherwise the metres
    // already in the record would be overwritten. A saved -30 becomes -0.03.
    double millimetres = 0.0;
    if (profile.ReadDouble(kReduction, key(IDS_KEY_PRISMCONSTANT).c_str(), millimetres))
        s.prismConstant = millimetres / kMillimetresPerMetre;
    ReadFlag(profile, kReduction, key(IDS_KEY_APPLYPPMCORR), s.applyPPM);
    short ppm = 0;
    if (profile.ReadShort(kReduction, key(IDS_KEY_PPMCORRECTION).c_str(), ppm)) s.ppm = ppm;
    ReadFlag(profile, kReduction, key(IDS_KEY_APPLYTRANSFORM), s.applyTransform);

    ReadFlag(profile, kJob, key(IDS_KEY_ATMOSCORRECTION), s.atmosphere);
    ReadFlag(profile, kJob, key(IDS_KEY_SEALEVELCORRECTION), s.seaLevel);
    ReadFlag(profile, kJob, key(IDS_KEY_CURVREFRACTION), s.curvRefraction);
    ReadChoice(profile, kJob, "RefractiveConst", kRefractionNames, s.refractionConstant);
    ReadFlag(profile, kJob, key(IDS_KEY_APPLYSCALEFACT), s.applyScaleFactor);
    // No local is needed here because the scale factor has no unit to convert; ReadDouble gets the
    // record's field directly.
    profile.ReadDouble(kJob, key(IDS_KEY_SCALEFACTOR).c_str(), s.scaleFactor);
    ReadFlag(profile, kJob, key(IDS_KEY_INCLUDEELEV), s.includeElevation);
    ReadFlag(profile, kJob, key(IDS_KEY_PLANECURVCORRECTION), s.planeCurvature);

    ReadChoice(profile, kRenumber, "Renumber", kRenumberNames, s.renumber);
    // One buffer serves both texts, which works because the first is copied into the record before
    // the second is read.
    char text[300];
    if (profile.ReadStringBuf(kRenumber, key(IDS_KEY_STARTFROM).c_str(), text, sizeof text))
        s.startFrom = text;
    if (profile.ReadStringBuf(kRenumber, key(IDS_KEY_ADDTOEXISTING).c_str(), text, sizeof text))
        s.addToExisting = text;
}

void WriteSavedDefaults(SProfile& profile, const TModule& module, const FBSettings& s) {
    auto key = [&](unsigned id) { return module.LoadString(id); };
    // Any nonzero value is saved as 1, which keeps the index inside the two names; a larger one
    // would reach the closing null or beyond.
    profile.WriteChoice(kReduction, "Horizontal Angle", kAngleNames, s.horizontalAngle ? 1 : 0);
    profile.WriteBool(kReduction, key(IDS_KEY_APPLYPRISMCONST).c_str(), s.applyPrismConstant != FALSE);
    // The inverse of the division in ReadSavedDefaults: -0.03 metres is saved as -30. The two must
    // change together, or each save and load would scale the constant.
    profile.WriteDouble(kReduction, key(IDS_KEY_PRISMCONSTANT).c_str(),
                        s.prismConstant * kMillimetresPerMetre);
    profile.WriteBool(kReduction, key(IDS_KEY_APPLYPPMCORR).c_str(), s.applyPPM != FALSE);
    profile.WriteLong(kReduction, key(IDS_KEY_PPMCORRECTION).c_str(), s.ppm);
    profile.WriteBool(kReduction, key(IDS_KEY_APPLYTRANSFORM).c_str(), s.applyTransform != FALSE);

    profile.WriteBool(kJob, key(IDS_KEY_ATMOSCORRECTION).c_str(), s.atmosphere != FALSE);
    profile.WriteBool(kJob, key(IDS_KEY_SEALEVELCORRECTION).c_str(), s.seaLevel != FALSE);
    profile.WriteBool(kJob, key(IDS_KEY_CURVREFRACTION).c_str(), s.curvRefraction != FALSE);
    profile.WriteChoice(kJob, "RefractiveConst", kRefractionNames, s.refractionConstant ? 1 : 0);
    profile.WriteBool(kJob, key(IDS_KEY_APPLYSCALEFACT).c_str(), s.applyScaleFactor != FALSE);
    profile.WriteDouble(kJob, key(IDS_KEY_SCALEFACTOR).c_str(), s.scaleFactor);
    profile.WriteBool(kJob, key(IDS_KEY_INCLUDEELEV).c_str(), s.includeElevation != FALSE);
    profile.WriteBool(kJob, key(IDS_KEY_PLANECURVCORRECTION).c_str(), s.planeCurvature != FALSE);

    // A mode above 2 is saved as "None", since index 3 is the null that ends the names.
    profile.WriteChoice(kRenumber, "Renumber", kRenumberNames, s.renumber <= 2 ? int(s.renumber) : 0);
    // Both texts are saved whatever the mode is, so the one not in use is kept for a later change
    // of mode.
    profile.WriteString(kRenumber, key(IDS_KEY_STARTFROM).c_str(), s.startFrom.c_str());
    profile.WriteString(kRenumber, key(IDS_KEY_ADDTOEXISTING).c_str(), s.addToExisting.c_str());
}
