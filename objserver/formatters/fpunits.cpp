// The unit formatters: distance VFPDistance (0x0113), area VFPArea (0x011B), volume VFPVolume
// (0x0116), pressure VFPPressure (0x011A), temperature VFPTemperature (0x0119) and road
// stations VFPChainage (0x011C, a distance written as «12+34.56»).
//
// Values are kept in the internal unit (metres, square metres, cubic metres, mmHg, degrees
// Celsius) and shown in the chosen unit through the run-time library's conversions, with the
// unit's suffix when asked. A typed suffix names the unit of the number: «10ft» is 10 U.S.
// survey feet whatever the current unit. The longest suffix that ends the text names the unit,
// as a user types it: «5 mm» is 5 millimetres, not "5 m" with the metre suffix.
#include "fpreal.h"
#include "fmtstringids.h"

#include "fmtclasses.h"

#include "baselib/unitconv.h"

namespace objsvr {
namespace fmt {

namespace {

// The longest number a unit formatter writes, before its suffix.
constexpr size_t kMaxNumberChars = 79;

// The data block of a unit level.
template <uint32_t N>
struct UnitData {
    uint32_t unit;
    BOOL showSuffix;
    VString* suffix[N];
};

// What the unit levels share: the property indexes, the profile key of ShowSuffix, unit 0
// and the real level's precision as defaults. A kind names its level, units, suffix strings
// and conversions, and what it does differently.
struct StandardUnitLevel {
    static constexpr uint16_t kShowSuffixIndex = FmtProp::UnitShowSuffix;
    static constexpr uint16_t kUnitIndex = FmtProp::UnitUnit;
    static constexpr uint16_t kSuffixIndex = FmtProp::UnitSuffix;
    static constexpr const char* kShowSuffixKey = "ShowSuffix";
    static constexpr uint32_t kDefaultUnit = 0;
    static constexpr int kDefaultPrecision = -1; // the real level's
};

struct DistanceKind : StandardUnitLevel {
    static constexpr uint32_t kLevelId = ClassId::VFPDistance;
    static constexpr uint32_t kUnits = 13;
    static constexpr uint32_t kFirstSuffix = StringId::kDistanceSuffixes;
    static constexpr int kDefaultPrecision = 4;
    static void FromInternal(double* v, uint32_t unit) { XebConvFromMeters(v, unit); }
    static void ToInternal(double* v, uint32_t unit) { XebConvToMeters(v, unit); }
};

struct AreaKind : StandardUnitLevel {
    static constexpr uint32_t kLevelId = ClassId::VFPArea;
    static constexpr uint32_t kUnits = 3;
    static constexpr uint32_t kFirstSuffix = StringId::kAreaSuffixes;
    static void FromInternal(double* v, uint32_t unit) { XebConvFromMeters2(v, unit); }
    static void ToInternal(double* v, uint32_t unit) { XebConvToMeters2(v, unit); }
};

struct VolumeKind : StandardUnitLevel {
    static constexpr uint32_t kLevelId = ClassId::VFPVolume;
    static constexpr uint32_t kUnits = 4;
    static constexpr uint32_t kFirstSuffix = StringId::kVolumeSuffixes;
    static void FromInternal(double* v, uint32_t unit) { XebConvFromMeters3(v, unit); }
    static void ToInternal(double* v, uint32_t unit) { XebConvToMeters3(v, unit); }
};

// The pressure level lists its unit first.
struct PressureKind : StandardUnitLevel {
    static constexpr uint32_t kLevelId = ClassId::VFPPressure;
    static constexpr uint32_t kUnits = 4;
    static constexpr uint32_t kFirstSuffix = StringId::kPressureSuffixes;
    static constexpr uint16_t kShowSuffixIndex = FmtProp::PressureShowSuffix;
    static constexpr uint16_t kUnitIndex = FmtProp::PressureUnit;
    static constexpr uint16_t kSuffixIndex = FmtProp::PressureSuffix;
    static void FromInternal(double* v, uint32_t unit) { XebConvFromMMHg(v, unit); }
    static void ToInternal(double* v, uint32_t unit) { XebConvToMMHg(v, unit); }
};

struct TemperatureKind : StandardUnitLevel {
    static constexpr uint32_t kLevelId = ClassId::VFPTemperature;
    static constexpr uint32_t kUnits = 2;
    static constexpr uint32_t kFirstSuffix = StringId::kTemperatureSuffixes;
    static constexpr const char* kShowSuffixKey = "ShowSuf";
    static constexpr uint32_t kDefaultUnit = tuCelsius;
    static void FromInternal(double* v, uint32_t unit) { XebConvFromCelsius(v, unit); }
    static void ToInternal(double* v, uint32_t unit) { XebConvToCelsius(v, unit); }
};

template <class Derived, class Interface, class Kind>
class CFPUnitT : public CFPRealT<Derived, Interface> {
    using Base = CFPRealT<Derived, Interface>;
    static constexpr uint32_t N = Kind::kUnits;

public:
    ~CFPUnitT() {
        for (VString*& suffix : unit_.suffix)
            ReleaseString(suffix);
    }

    void ResetDefaults() override {
        Base::ResetDefaults();
        if (Kind::kDefaultPrecision >= 0)
            this->Set(ClassId::VFPReal, FmtProp::RealPrecision, uint8_t(Kind::kDefaultPrecision));
        this->Set(Kind::kLevelId, Kind::kShowSuffixIndex, BOOL(FALSE));
        this->Set(Kind::kLevelId, Kind::kUnitIndex, uint32_t(Kind::kDefaultUnit));
        for (uint32_t i = 0; i < N; ++i)
            AssignString(unit_.suffix[i], LoadText(Kind::kFirstSuffix + i));
        SvrSendSetMessage(this, Kind::kLevelId, Kind::kSuffixIndex, 0, N);
    }

    void ReadSettings(const char* file, const char* section) override {
        Base::ReadSettings(file, section);
        if (!SettingsSection(file, section)) return;
        ProfileSection profile(file, section);
        long unit = unit_.unit;
        profile.ReadNumber("Unit", 0, N - 1, &unit);
        unit_.unit = static_cast<uint32_t>(unit);
        bool show = unit_.showSuffix != FALSE;
        profile.ReadYesNo(Kind::kShowSuffixKey, &show);
        unit_.showSuffix = show;
        std::vector<std::string> pieces = profile.ReadList("Suffix");
        for (size_t i = 0; i < pieces.size() && i < N; ++i)
            if (!pieces[i].empty()) AssignString(unit_.suffix[i], pieces[i]);
    }

    void WriteSettings(const char* file, const char* section) override {
        Base::WriteSettings(file, section);
        if (!SettingsSection(file, section)) return;
        ProfileSection profile(file, section);
        profile.WriteNumber("Unit", static_cast<long>(unit_.unit));
        profile.WriteYesNo(Kind::kShowSuffixKey, unit_.showSuffix != FALSE);
        std::vector<std::string> suffixes;
        for (VString* suffix : unit_.suffix)
            suffixes.push_back(TextOf(suffix));
        profile.WriteList("Suffix", suffixes);
    }

    bool Persist(VPersistStream* stream) override {
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        if (!fields.Version()) return false;
        fields.Raw(unit_.unit);
        fields.Raw(unit_.showSuffix);
        for (VString*& suffix : unit_.suffix)
            fields.String(suffix);
        return fields.Ok();
    }

    void* GetDataBlock(uint32_t classId) override {
        return classId == Kind::kLevelId ? &unit_ : Base::GetDataBlock(classId);
    }

    // A unit code outside the enumeration reaches neither the suffixes nor the conversions.
    bool WriteValue(double v, std::string& text) {
        if (unit_.unit >= N) return false;
        Kind::FromInternal(&v, unit_.unit);
        if (!this->WriteNumber(v, text)) return false;
        if (text.size() > kMaxNumberChars) return false; // a number is written whole or not at all
        if (unit_.showSuffix) text += TextOf(unit_.suffix[unit_.unit]);
        return true;
    }

    bool ReadValue(const std::string& text, double* v) const {
        uint32_t unit = unit_.unit;
        size_t suffixLength = 0;
        if (!TypedUnit(text, &unit, &suffixLength)) suffixLength = 0;
        if (unit >= N || !this->ReadNumber(text.substr(0, text.size() - suffixLength), v)) return false;
        Kind::ToInternal(v, unit);
        return true;
    }

protected:
    // The unit whose suffix ends the text, the longest suffix first (so "mm" before "m", "umi"
    // before "mi"), and of equal lengths the first in unit order; an empty suffix ends every
    // text and is tried last. false when no suffix ends it: the current unit holds.
    bool TypedUnit(const std::string& text, uint32_t* unit, size_t* suffixLength) const {
        bool found = false;
        for (uint32_t i = 0; i < N; ++i) {
            const std::string suffix = TextOf(unit_.suffix[i]);
            const bool ends = text.size() >= suffix.size() &&
                              text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
            if (!ends || (found && suffix.size() <= *suffixLength)) continue;
            found = true;
            *unit = i;
            *suffixLength = suffix.size();
        }
        return found;
    }

    void CopyUnit(const CFPUnitT& source) {
        this->CopyReal(source);
        unit_.unit = source.unit_.unit;
        unit_.showSuffix = source.unit_.showSuffix;
        for (uint32_t i = 0; i < N; ++i)
            ShareString(unit_.suffix[i], source.unit_.suffix[i]);
    }
    template <class Record>
    void ApplyUnitRecord(const Record& record) {
        this->ApplyRealRecord(record.Real);
        this->Set(Kind::kLevelId, Kind::kShowSuffixIndex, BOOL(record.ShowSuffix != 0));
        this->Set(Kind::kLevelId, Kind::kUnitIndex, record.Unit);
    }

    UnitData<N> unit_ = {};
};

// The class of one unit kind; the chainage formatter adds its own level below.
template <class Interface, class Kind, uint32_t ClassIdValue, uint32_t BaseKind, class Record>
class CFPUnitFormatter final
    : public CFPUnitT<CFPUnitFormatter<Interface, Kind, ClassIdValue, BaseKind, Record>, Interface, Kind> {
public:
    static constexpr uint32_t kClassId = ClassIdValue;
    static constexpr uint32_t kBaseKind = BaseKind;

    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, kClassId)) return false;
        this->CopyUnit(*static_cast<CFPUnitFormatter*>(source));
        return true;
    }
    Interface* Impl() override { return this; }
    void ApplyRecord(const Record& record) { this->ApplyUnitRecord(record); }
};

using CFPDistance =
    CFPUnitFormatter<VFPDistance, DistanceKind, ClassId::VFPDistance, vtDist, VFPDistance::Ctor>;
using CFPArea = CFPUnitFormatter<VFPArea, AreaKind, ClassId::VFPArea, vtArea, VFPDistance::Ctor>;
using CFPVolume = CFPUnitFormatter<VFPVolume, VolumeKind, ClassId::VFPVolume, vtVolume, VFPDistance::Ctor>;
using CFPPressure =
    CFPUnitFormatter<VFPPressure, PressureKind, ClassId::VFPPressure, vtPress, VFPPressure::Ctor>;
using CFPTemperature =
    CFPUnitFormatter<VFPTemperature, TemperatureKind, ClassId::VFPTemperature, vtTemp, VFPDistance::Ctor>;

// Inserts the station separator g digits left of the decimal char (or of the end of the
// digits), padding short distances: «1234.56» gives «12+34.56», «5.3» gives «0+05.3».
void InsertStation(std::string& text, size_t group, char separator, char decimalChar) {
    size_t first = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    size_t point = text.find(decimalChar);
    if (point == std::string::npos) {
        // No decimals: the digits end where a suffix begins.
        point = first;
        while (point < text.size() && text[point] >= '0' && text[point] <= '9')
            ++point;
    }
    size_t insertion = point, moved = 0;
    while (moved < group && insertion > first) {
        --insertion;
        ++moved;
    }
    if (insertion > first)
        text.insert(insertion, 1, separator);
    else
        text = text.substr(0, first) + "0" + separator + std::string(group - moved, '0') + text.substr(first);
}

class CFPChainage final : public CFPUnitT<CFPChainage, VFPChainage, DistanceKind> {
    using Base = CFPUnitT<CFPChainage, VFPChainage, DistanceKind>;

public:
    static constexpr uint32_t kClassId = ClassId::VFPChainage;
    static constexpr uint32_t kBaseKind = vtDist;

    bool Copy(VObject* source) override {
        if (!IsObjectOfClass(source, kClassId)) return false;
        CopyUnit(*static_cast<CFPChainage*>(source));
        return true;
    }
    VFPChainage* Impl() override { return this; }
    void ApplyRecord(const VFPDistance::Ctor& record) { ApplyUnitRecord(record); }

    void ResetDefaults() override {
        Base::ResetDefaults();
        Set(ClassId::VFPReal, FmtProp::RealDigitGroupSize, uint8_t(2));
        Set(ClassId::VFPReal, FmtProp::RealSeparatorChar, '+');
        Set(ClassId::VFPReal, FmtProp::RealHasSeparators, BOOL(FALSE));
    }

    // The digit group size is the station length in digits; the separator marks the station.
    bool Format(uint32_t typeId, const void* value, char* out, uint32_t max) override {
        Set(ClassId::VFPReal, FmtProp::RealHasSeparators, BOOL(FALSE));
        FormatStart start = BeginFormat(kBaseKind, typeId, value, out, max);
        if (start != FormatStart::Value) return start == FormatStart::Null;
        double v;
        if (!ReadRealValue(value, &v)) return false;
        uint8_t group = real_.digitGroupSize;
        std::string text;
        bool written = WriteValue(v, text);
        real_.digitGroupSize = group;
        if (!written) return false;
        if (group && real_.separatorChar) InsertStation(text, group, real_.separatorChar, DecimalChar());
        CopyOut(text, out, max);
        return true;
    }

    bool Persist(VPersistStream* stream) override {
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        fields.Version();
        return fields.Ok();
    }
};

// The rows of a unit level, each at its index.
template <class Kind>
struct UnitRows {
    PropDescriptor rows[3];
    constexpr UnitRows(uint16_t showLabel, uint32_t enumId, uint16_t unitLabel, const char* suffixName,
                       uint16_t suffixLabel)
        : rows() {
        rows[Kind::kShowSuffixIndex] = {
            "ShowSuffix", showLabel, vtBool, 0, offsetof(UnitData<Kind::kUnits>, showSuffix), 0};
        rows[Kind::kUnitIndex] = {
            "Unit", unitLabel, enumId, pfEnum | pfNotNull, offsetof(UnitData<Kind::kUnits>, unit), 0};
        rows[Kind::kSuffixIndex] = {
            suffixName,  suffixLabel, vtString, pfArray, offsetof(UnitData<Kind::kUnits>, suffix),
            Kind::kUnits};
    }
};

constexpr UnitRows<DistanceKind> kDistanceRows(FS_DISTANCE_SHOW_SUFFIX, FmtEnumId::DistUnits,
                                               FS_DISTANCE_UNIT, "Suffix", FS_DISTANCE_SUFFIX);
constexpr UnitRows<AreaKind> kAreaRows(FS_AREA_SHOW_SUFFIX, FmtEnumId::AreaUnits, FS_AREA_UNIT, "Suffix",
                                       FS_AREA_SUFFIX);
constexpr UnitRows<VolumeKind> kVolumeRows(FS_VOLUME_SHOW_SUFFIX, FmtEnumId::VolumeUnits, FS_VOLUME_UNIT,
                                           "Suffix", FS_VOLUME_SUFFIX);
constexpr UnitRows<PressureKind> kPressureRows(FS_PRESSURE_SHOW_SUFFIX, FmtEnumId::PressUnits,
                                               FS_PRESSURE_UNIT, "SuffixObject", FS_PRESSURE_SUFFIX);
constexpr UnitRows<TemperatureKind> kTemperatureRows(FS_TEMPERATURE_SHOW_SUFFIX, FmtEnumId::TempUnits,
                                                     FS_TEMPERATURE_UNIT, "Suffix", FS_TEMPERATURE_SUFFIX);
static_assert(RowsFitBlock(kDistanceRows.rows, sizeof(UnitData<DistanceKind::kUnits>)) &&
                  RowsFitBlock(kPressureRows.rows, sizeof(UnitData<PressureKind::kUnits>)),
              "unit rows");
constexpr PropertyTable<3> kDistanceProperties(kDistanceRows.rows);
constexpr PropertyTable<3> kAreaProperties(kAreaRows.rows);
constexpr PropertyTable<3> kVolumeProperties(kVolumeRows.rows);
constexpr PropertyTable<3> kPressureProperties(kPressureRows.rows);
constexpr PropertyTable<3> kTemperatureProperties(kTemperatureRows.rows);

} // namespace

ClassDescriptor gFPDistanceDescriptor =
    DescribeClass(ClassId::VFPDistance, ClassId::VFPReal, "VFPDistance", FS_CLASS_FPDISTANCE,
                  &FormatterFactory<CFPDistance, VFPDistance::Ctor>, kDistanceProperties);
ClassDescriptor gFPAreaDescriptor =
    DescribeClass(ClassId::VFPArea, ClassId::VFPReal, "VFPArea", FS_CLASS_FPAREA,
                  &FormatterFactory<CFPArea, VFPDistance::Ctor>, kAreaProperties);
ClassDescriptor gFPVolumeDescriptor =
    DescribeClass(ClassId::VFPVolume, ClassId::VFPReal, "VFPVolume", FS_CLASS_FPVOLUME,
                  &FormatterFactory<CFPVolume, VFPDistance::Ctor>, kVolumeProperties);
ClassDescriptor gFPPressureDescriptor =
    DescribeClass(ClassId::VFPPressure, ClassId::VFPReal, "VFPPressure", FS_CLASS_FPPRESSURE,
                  &FormatterFactory<CFPPressure, VFPPressure::Ctor>, kPressureProperties);
ClassDescriptor gFPTemperatureDescriptor =
    DescribeClass(ClassId::VFPTemperature, ClassId::VFPReal, "VFPTemperature", FS_CLASS_FPTEMPERATURE,
                  &FormatterFactory<CFPTemperature, VFPDistance::Ctor>, kTemperatureProperties);
ClassDescriptor gFPChainageDescriptor =
    DescribeClass(ClassId::VFPChainage, ClassId::VFPDistance, "VFPChainage", FS_CLASS_FPCHAINAGE,
                  &FormatterFactory<CFPChainage, VFPDistance::Ctor>);

} // namespace fmt
} // namespace objsvr
