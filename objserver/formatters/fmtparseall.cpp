// The formatter collection VFmtParseAll (class 0x0115): one member formatter for every kind of
// value, each call routed to the member of the exact type id, the kind-enabled flags that say
// which kinds are offered to the user, the "North first" choice, and the unit settings in a
// profile section with one subsection per member.
#include "fmtbase.h"
#include "fmtstringids.h"
#include "fmtclasses.h"

#include <stdlib.h>
#include <string.h>

namespace objsvr {
namespace fmt {

namespace {

// The members, in the order they are created.
enum Member {
    // The value indexes kMembers and members_, so a new member needs its row at the same place in
    // kMembers and an entry in both order tables. An order table left one entry short would still
    // compile, its last place filled with 0, which is mReal.
    mReal,
    mInteger,
    mDistance,
    mHDistance,
    mVDistance,
    mSDistance,
    mNorth,
    mEast,
    mElevation,
    mTargHt,
    mInstrHt,
    mPrismConst,
    mAngle,
    mScaleFactor,
    mHAngle,
    mVAngle,
    mLatitude,
    mLongitude,
    mAzimuth,
    mChainage,
    mDate,
    mTime,
    mArea,
    mVolume,
    mPressure,
    mTemperature,
    mHumidity,
    mSemiMajorAxis,
    mFlattening,
    mElevationMask,
    mBoolean,
    mRatio,
    mGrade,
    mSideSlope,
    mResidual,
    kMemberCount
};

// classId is both the class a member is created as and the exact class an object read from a
// stream must have to be kept.
struct MemberInfo {
    const char* name; // also the name of the member's profile subsection
    uint32_t classId;
    uint32_t typeId; // the type whose flag enables the member (UINT for Integer)
};

// Rows stand in the order of the enumeration. Several members share a class and differ by type id,
// which is how MemberOfType tells them apart.
const MemberInfo kMembers[kMemberCount] = {
    {"Real", ClassId::VFPReal, vtReal},
    {"Integer", ClassId::VFPInteger, vtUInt},
    {"Distance", ClassId::VFPDistance, vtDist},
    {"HDistance", ClassId::VFPDistance, vtHDist},
    {"VDistance", ClassId::VFPDistance, vtVDist},
    {"SDistance", ClassId::VFPDistance, vtSDist},
    {"North", ClassId::VFPDistance, vtNorth},
    {"East", ClassId::VFPDistance, vtEast},
    {"Elevation", ClassId::VFPDistance, vtElev},
    {"TargHt", ClassId::VFPDistance, vtTargHt},
    {"InstrHt", ClassId::VFPDistance, vtInstrHt},
    {"PrismConst", ClassId::VFPDistance, vtPrismConst},
    {"Angle", ClassId::VFPAngle, vtAngle},
    {"ScaleFactor", ClassId::VFPReal, vtScaleF},
    {"HAngle", ClassId::VFPAngle, vtHAng},
    {"VAngle", ClassId::VFPAngle, vtVAng},
    {"Latitude", ClassId::VFPAngle, vtLat},
    {"Longitude", ClassId::VFPAngle, vtLon},
    {"Azimuth", ClassId::VFPAzimuth, vtAzimuth},
    {"Chainage", ClassId::VFPChainage, vtChainage},
    {"Date", ClassId::VFPDate, vtDate},
    {"Time", ClassId::VFPTime, vtTime},
    {"Area", ClassId::VFPArea, vtArea},
    {"Volume", ClassId::VFPVolume, vtVolume},
    {"Pressure", ClassId::VFPPressure, vtPress},
    {"Temperature", ClassId::VFPTemperature, vtTemp},
    {"Humidity", ClassId::VFPHumidity, vtHumidity},
    {"SemiMajorAxis", ClassId::VFPDistance, vtSemiMajorAxis},
    {"Flattening", ClassId::VFPReal, vtFlattening},
    {"ElevationMask", ClassId::VFPAngle, vtElevMask},
    {"Boolean", ClassId::VFPBool, vtBool},
    {"Ratio", ClassId::VFPRatio, vtRatio},
    {"Grade", ClassId::VFPRatio, vtGrade},
    {"SideSlope", ClassId::VFPRatio, vtSideSlope},
    {"Residual", ClassId::VFPReal, vtResidual},
};

// The order of the members in profiles.
const Member kSettingsOrder[kMemberCount] = {
    mReal,      mDistance,    mHDistance, mVDistance,     mSDistance,  mNorth,         mEast,
    mElevation, mTargHt,      mInstrHt,   mPrismConst,    mAngle,      mScaleFactor,   mHAngle,
    mVAngle,    mAzimuth,     mLatitude,  mLongitude,     mInteger,    mDate,          mTime,
    mPressure,  mTemperature, mHumidity,  mSemiMajorAxis, mFlattening, mElevationMask, mChainage,
    mArea,      mVolume,      mBoolean,   mResidual,      mRatio,      mGrade,         mSideSlope};

// The order of the members in streams.
const Member kStreamOrder[kMemberCount] = {
    mReal,       mInteger,       mDistance, mHDistance, mVDistance,   mSDistance, mNorth,
    mEast,       mElevation,     mTargHt,   mInstrHt,   mPrismConst,  mAngle,     mScaleFactor,
    mHAngle,     mVAngle,        mLatitude, mLongitude, mAzimuth,     mChainage,  mDate,
    mTime,       mArea,          mVolume,   mPressure,  mTemperature, mHumidity,  mSemiMajorAxis,
    mFlattening, mElevationMask, mBoolean,  mResidual,  mRatio,       mGrade,     mSideSlope};

// The members that take the locale's decimal char; all but Chainage take its digit groups.
const Member kRegionalMembers[] = {
    mReal,      mDistance, mHDistance, mVDistance,   mSDistance, mNorth,         mEast,
    mElevation, mTargHt,   mInstrHt,   mPrismConst,  mResidual,  mSemiMajorAxis, mFlattening,
    mArea,      mVolume,   mPressure,  mTemperature, mHumidity,  mScaleFactor,   mChainage};

// Not a valid index into members_, so it must be tested before indexing.
constexpr int kNoMember = -1;

// The member that serves a type id, by exact id.
int MemberOfType(uint32_t typeId) {
    // The integer types form one run of ids and share a single member. The loop below therefore
    // skips Integer, whose own vtUInt is already in the run. A type id without a row gets no
    // member, even when its base type has one.
    if (typeId >= vtSInt8 && typeId <= vtUInt) return mInteger;
    for (int m = 0; m < kMemberCount; ++m)
        if (m != mInteger && kMembers[m].typeId == typeId) return m;
    return kNoMember;
}

// The data block of class level 0x0115.
struct CollectionData {
    BOOL northFirst;
};

class CFmtParseAll final : public CFmtParse<CFmtParseAll, VFmtParseAll> {
    using Base = CFmtParse<CFmtParseAll, VFmtParseAll>;

public:
    static constexpr uint32_t kClassId = ClassId::VFmtParseAll;

    ~CFmtParseAll() {
        // A place may still be null here, when creation stopped partway or the collection was made
        // empty and never filled.
        for (VFmtParse*& member : members_) {
            SvrDeleteObject(member);
            // Cleared at once, so that GetFormatter cannot answer a deleted member while the
            // others are being deleted.
            member = nullptr;
        }
    }

    // The members in table order, then the fixed settings.
    bool CreateMembers() {
        for (int m = 0; m < kMemberCount; ++m) {
            members_[m] = static_cast<VFmtParse*>(SvrCreateObject(kMembers[m].classId, nullptr));
            // The members made so far stay in members_; the caller destroys the collection, and
            // the destructor deletes them.
            if (!members_[m]) return false;
        }
        ApplyFixedSettings();
        return true;
    }
    // Must follow CreateMembers, whose fixed settings turn "North first" on and would overwrite
    // the record's choice. Any non-zero value is stored as TRUE.
    void ApplyRecord(const VFmtParseAll::Ctor& record) {
        Set(kClassId, FmtProp::NorthFirst, BOOL(record.NorthFirst != FALSE));
    }

    bool Copy(VObject* source) override {
        // The exact class test is what makes the cast below valid.
        if (!IsObjectOfClass(source, kClassId)) return false;
        CFmtParseAll* other = static_cast<CFmtParseAll*>(source);
        collection_ = other->collection_;
        memcpy(flags_, other->flags_, sizeof flags_);
        // Copies settings from member to member, so each collection keeps its own objects. A place
        // empty on either side is left as it is.
        for (int m = 0; m < kMemberCount; ++m)
            if (members_[m] && other->members_[m]) members_[m]->Copy(other->members_[m]);
        return true;
    }
    VFmtParseAll* Impl() override { return this; }

    bool Format(uint32_t typeId, const void* value, char* out, uint32_t max) override {
        VFmtParse* member = GetFormatter(typeId);
        return member && member->Format(typeId, value, out, max);
    }
    bool Parse(uint32_t typeId, const char* text, void* value) override {
        VFmtParse* member = GetFormatter(typeId);
        return member && member->Parse(typeId, text, value);
    }

    // A member that serves several type ids is reset once per id.
    void ResetDefaults() override {
        for (uint32_t typeId = 0; typeId < kValueTypeCount; ++typeId)
            if (VFmtParse* member = GetFormatter(typeId)) member->ResetDefaults();
        // Comes after the members' own reset, which would otherwise undo the direction letters,
        // units and precisions set here. It also enables the kinds again.
        ApplyFixedSettings();
    }

    void ReadSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        std::string text;
        // Judged by the first character, a capital Y: "Yes" turns the choice on, while "No", "yes"
        // or an empty text turns it off. When Read fails, the present choice stands.
        if (ProfileSection(file, section).Read("NorthFirst", kShortValue, &text))
            collection_.northFirst = !text.empty() && text[0] == 'Y';
        // Members are read whether or not their kind is enabled, unlike in WriteSettings.
        for (Member m : kSettingsOrder)
            if (members_[m]) members_[m]->ReadSettings(file, MemberSection(section, m).c_str());
    }

    void WriteSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        ProfileSection(file, section).WriteYesNo("NorthFirst", collection_.northFirst != FALSE);
        // A member whose kind is off is passed over, so nothing is written to its subsection.
        // Integer goes by the flag of vtUInt alone, whatever the flags of the other integer types.
        for (Member m : kSettingsOrder)
            if (members_[m] && IsKindEnabled(kMembers[m].typeId))
                members_[m]->WriteSettings(file, MemberSection(section, m).c_str());
    }

    bool Persist(VPersistStream* stream) override {
        // The stream holds the base level's version count, this level's count, "North first", the
        // members as objects and then the kind flags. The base call also refuses a null stream, so
        // the code below can use it freely.
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        if (!fields.Version()) return false;
        fields.Raw(collection_.northFirst);
        bool complete = fields.Writing() ? WriteMemberObjects(stream) : ReadMemberObjects(stream);
        if (!complete) return false;
        PersistFlags(fields);
        // ReadMemberObjects has replaced each member, so they all take their fixed precisions:
        // null rather than a list of new ones.
        if (!fields.Writing() && fields.Ok()) ApplyReadSettings(nullptr);
        return fields.Ok();
    }

    // The members are read in place: what the stream does not hold (their precisions) stays as
    // the collection's owner set it.
    void PersistAll(VPersistStream* stream) override {
        // Unlike Persist, this form holds the members' fields without object records and puts
        // "North first" after them, so a stream written by one cannot be read by the other.
        if (!Base::Persist(stream)) return;
        FieldStream fields(stream);
        if (!fields.Version()) return;
        // Marks the members created during this read. They have no precision set by an owner, so
        // ApplyReadSettings gives the fixed ones to them and leaves the others alone.
        bool madeNew[kMemberCount] = {};
        for (Member m : kStreamOrder) {
            // Happens when reading into a collection created empty. When writing, a missing member
            // ends the call instead.
            if (!members_[m] && !fields.Writing()) {
                members_[m] = static_cast<VFmtParse*>(SvrCreateObject(kMembers[m].classId, nullptr));
                madeNew[m] = true;
            }
            if (!members_[m] || !members_[m]->Persist(stream)) return;
        }
        fields.Raw(collection_.northFirst);
        PersistFlags(fields);
        if (!fields.Writing() && fields.Ok()) ApplyReadSettings(madeNew);
    }

    void* GetDataBlock(uint32_t classId) override {
        // Property offsets of this level count from collection_; for its base classes the object
        // itself is answered.
        return classId == kClassId ? &collection_ : Base::GetDataBlock(classId);
    }

    VFmtParse* GetFormatter(uint32_t typeId) override {
        // The answer is null for a type without a member and for a place not yet filled, so
        // callers test it. The collection still owns the member.
        int m = MemberOfType(typeId);
        return m == kNoMember ? nullptr : members_[m];
    }

    void EnableAllKinds(int32_t value) override {
        for (uint32_t typeId = 1; typeId < kValueTypeCount; ++typeId)
            flags_[typeId] = value;
        // Type id 0 is no kind: its flag stays 0, and EnableKind and IsKindEnabled refuse the id
        // too.
        flags_[0] = 0;
    }
    void EnableKind(uint32_t typeId, int32_t value) override {
        if (typeId > 0 && typeId < kValueTypeCount) flags_[typeId] = value;
    }
    int32_t IsKindEnabled(uint32_t typeId) override {
        return typeId > 0 && typeId < kValueTypeCount ? flags_[typeId] : 0;
    }

    uint8_t GetPrecision(uint32_t typeId) override {
        // 255 is the answer for a type without a precision, such as one outside the angle, real
        // and time families.
        uint8_t precision = 255;
        PropertyAddress where;
        if (PrecisionOf(typeId, &where))
            SvrGetPropValue(where.member, where.classId, where.index, &precision);
        return precision;
    }
    bool SetPrecision(uint32_t typeId, uint8_t precision) override {
        PropertyAddress where;
        return PrecisionOf(typeId, &where) &&
               SvrSetPropValue(where.member, where.classId, where.index, &precision);
    }
    int32_t GetUnit(uint32_t typeId) override {
        // -1 stands for no unit: the type belongs to no family with units, has no member, or the
        // property could not be read.
        uint32_t unit;
        PropertyAddress where;
        if (!UnitOf(typeId, &where) || !SvrGetPropValue(where.member, where.classId, where.index, &unit))
            return -1;
        return static_cast<int32_t>(unit);
    }
    bool SetUnit(uint32_t typeId, int32_t unit) override {
        PropertyAddress where;
        // The property call gets only an address, so the value is first put in a variable of the
        // property's own 32-bit type.
        uint32_t code = static_cast<uint32_t>(unit);
        return UnitOf(typeId, &where) && SvrSetPropValue(where.member, where.classId, where.index, &code);
    }

    bool ReadRegionalSettings() override {
        char buffer[16];
        // Each locale item is applied on its own, so one that cannot be read leaves the members'
        // present value. Only the first character of the decimal and separator texts is used.
        if (LocaleText(LOCALE_SDECIMAL, buffer, sizeof buffer))
            SetRegionalMembers(FmtProp::RealDecimalChar, buffer[0], true);
        if (LocaleText(LOCALE_STHOUSAND, buffer, sizeof buffer))
            SetRegionalMembers(FmtProp::RealSeparatorChar, buffer[0], false);
        // The grouping text lists group sizes such as "3;0"; atoi stops at the semicolon and gives
        // 3, so further sizes are ignored.
        if (LocaleText(LOCALE_SGROUPING, buffer, sizeof buffer))
            SetRegionalMembers(FmtProp::RealDigitGroupSize, static_cast<uint8_t>(atoi(buffer)), false);
        // Called once, after the members have their new settings, and also when no locale item
        // could be read.
        SvrCallHookChain(hmFmtParseChanged, static_cast<VFmtParseAll*>(this));
        return true;
    }

private:
    // A property index counts within one class level, so the level's class id goes with it. The
    // same UnitUnit index, for example, serves areas, distances, temperatures and volumes.
    struct PropertyAddress {
        VRtti* member;
        uint32_t classId;
        uint16_t index;
    };

    bool Address(uint32_t typeId, uint32_t classId, uint16_t index, PropertyAddress* where) {
        VFmtParse* member = GetFormatter(typeId);
        // where is filled only when the answer is true; callers must not use it otherwise.
        if (!member) return false;
        *where = {member, classId, index};
        return true;
    }
    // The base type picks the property, then Address finds the member by exact id, so a type of
    // the right family but without a member still fails. The first family that matches wins, which
    // makes the order of the tests part of the result.
    bool PrecisionOf(uint32_t typeId, PropertyAddress* where) {
        if (TyIsBaseTypeOf(vtAngle, typeId))
            return Address(typeId, ClassId::VFPAngle, FmtProp::AnglePrecision, where);
        if (TyIsBaseTypeOf(vtReal, typeId))
            return Address(typeId, ClassId::VFPReal, FmtProp::RealPrecision, where);
        if (TyIsBaseTypeOf(vtTime, typeId))
            return Address(typeId, ClassId::VFPTime, FmtProp::TimePrecision, where);
        return false;
    }
    // Works like PrecisionOf, and here too a type under two of these bases takes the unit of the
    // one tested first.
    bool UnitOf(uint32_t typeId, PropertyAddress* where) {
        if (TyIsBaseTypeOf(vtAngle, typeId))
            return Address(typeId, ClassId::VFPAngle, FmtProp::AngleUnit, where);
        if (TyIsBaseTypeOf(vtArea, typeId))
            return Address(typeId, ClassId::VFPArea, FmtProp::UnitUnit, where);
        if (TyIsBaseTypeOf(vtDist, typeId))
            return Address(typeId, ClassId::VFPDistance, FmtProp::UnitUnit, where);
        if (TyIsBaseTypeOf(vtRatio, typeId))
            return Address(typeId, ClassId::VFPRatio, FmtProp::RatioUnit, where);
        if (TyIsBaseTypeOf(vtPress, typeId))
            return Address(typeId, ClassId::VFPPressure, FmtProp::PressureUnit, where);
        if (TyIsBaseTypeOf(vtTemp, typeId))
            return Address(typeId, ClassId::VFPTemperature, FmtProp::UnitUnit, where);
        if (TyIsBaseTypeOf(vtTime, typeId))
            return Address(typeId, ClassId::VFPTime, FmtProp::TimeUnit, where);
        if (TyIsBaseTypeOf(vtVolume, typeId))
            return Address(typeId, ClassId::VFPVolume, FmtProp::UnitUnit, where);
        return false;
    }

    static std::string MemberSection(const char* section, Member m) {
        // For the section "Units", the member mHAngle gives "Units::HAngle". Renaming a member in
        // kMembers would therefore lose its saved settings.
        return std::string(section) + "::" + kMembers[m].name;
    }

    // T must have the exact size of the property, as the server gets only the address. Callers
    // therefore cast their constants, such as uint32_t(duMeters) or uint8_t(0).
    template <typename T>
    void SetMember(Member m, uint32_t classId, uint16_t index, T value) {
        if (members_[m]) SvrSetPropValue(members_[m], classId, index, &value);
    }

    // Applied after creation and by ResetDefaults.
    void ApplyFixedSettings() {
        // Needs the members in place, since SetMember passes over an empty one without a word.
        Set(kClassId, FmtProp::NorthFirst, BOOL(TRUE));
        EnableAllKinds(1);
        // Set member by member, so the other angle members keep their own positive and negative
        // characters.
        SetMember(mLatitude, ClassId::VFPAngle, FmtProp::AnglePositiveChar,
                  LoadChar(StringId::kLatitudePositive));
        SetMember(mLatitude, ClassId::VFPAngle, FmtProp::AngleNegativeChar,
                  LoadChar(StringId::kLatitudeNegative));
        SetMember(mLongitude, ClassId::VFPAngle, FmtProp::AnglePositiveChar,
                  LoadChar(StringId::kLongitudePositive));
        SetMember(mLongitude, ClassId::VFPAngle, FmtProp::AngleNegativeChar,
                  LoadChar(StringId::kLongitudeNegative));
        SetMember(mSemiMajorAxis, ClassId::VFPDistance, FmtProp::UnitUnit, uint32_t(duMeters));
        SetMember(mElevationMask, ClassId::VFPAngle, FmtProp::AnglePrecision, uint8_t(0));
        SetMember(mGrade, ClassId::VFPRatio, FmtProp::RatioUnit, uint32_t(ruPercent));
        ApplyFixedPrecisions(nullptr);
    }

    // After a read, what the stream holds comes back as it was written: "North first", the
    // direction letters of latitudes and longitudes, every unit (the grade's too) and the
    // angle increments. Every kind is offered again, and only a member the read made new
    // (madeNew by member, null for all) takes the fixed precision of its real level, which no
    // stream holds.
    void ApplyReadSettings(const bool* madeNew) {
        // Overrides the flags just read from the stream, so a kind saved as disabled comes back
        // enabled.
        EnableAllKinds(1);
        ApplyFixedPrecisions(madeNew);
    }

    // The real members whose display precision the collection fixes.
    void ApplyFixedPrecisions(const bool* only) {
        // These precisions are set at the VFPReal level, also for SemiMajorAxis, which is created
        // as a distance formatter.
        static const struct {
            Member member;
            uint8_t digits;
        } kFixed[] = {{mSemiMajorAxis, 3}, {mScaleFactor, 10}, {mFlattening, 9}, {mResidual, 4}};
        for (const auto& fixed : kFixed)
            if (!only || only[fixed.member])
                SetMember(fixed.member, ClassId::VFPReal, FmtProp::RealPrecision, fixed.digits);
    }

    bool WriteMemberObjects(VPersistStream* stream) {
        for (Member m : kStreamOrder)
            if (!stream->WriteObject(members_[m])) return false;
        return true;
    }
    // Each member is read as an object that must be a kind of its class (the stream fails
    // otherwise). A member that is not exactly of its class, no object, or an object that
    // already fills another place is not kept: a member with its defaults takes the place, so
    // every member is of the class its kinds rely on and is owned once.
    bool ReadMemberObjects(VPersistStream* stream) {
        // Marks the places filled during this read. The others still hold members from before,
        // which must not count as duplicates.
        bool read[kMemberCount] = {};
        for (Member m : kStreamOrder) {
            VPersistent* object = stream->ReadObject(kMembers[m].classId);
            // Stops with the places so far replaced and the rest unchanged; each still holds a
            // member of its own or null, so the collection can be destroyed as usual.
            if (stream->GetError() != peNone) return false;
            bool placed = false;
            // If the stream gives one object for both Distance and HDistance, Distance keeps it
            // and HDistance gets a new default member. Otherwise the destructor would delete the
            // object twice.
            for (int other = 0; other < kMemberCount; ++other)
                placed = placed || (read[other] && static_cast<VPersistent*>(members_[other]) == object);
            VFmtParse* member = nullptr;
            if (object && !placed && IsObjectOfClass(object, kMembers[m].classId)) {
                member = static_cast<VFmtParse*>(object);
            } else {
                // A duplicate is not deleted here, because the earlier place owns it.
                if (object && !placed) SvrDeleteObject(object);
                member = static_cast<VFmtParse*>(SvrCreateObject(kMembers[m].classId, nullptr));
            }
            // The old member goes only once its replacement has been settled.
            SvrDeleteObject(members_[m]);
            members_[m] = member;
            read[m] = true;
        }
        return true;
    }
    // The flags have no count before them, so their number, kValueTypeCount, is part of the
    // stream's layout. They must be read even though ApplyReadSettings then overrides them, or
    // whatever follows would be read from the wrong position.
    void PersistFlags(FieldStream& fields) {
        for (int32_t& flag : flags_)
            fields.Raw(flag);
    }

    static bool LocaleText(LCTYPE item, char* buffer, int size) {
        // GetLocaleInfoA answers 0 on failure, also when the buffer is too small. An empty text
        // counts as failure too, so no member gets a zero character.
        return GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buffer, size) > 0 && buffer[0] != 0;
    }
    template <typename T>
    void SetRegionalMembers(uint16_t index, T value, bool withChainage) {
        // The settings belong to the VFPReal level, which the distance, area and other listed
        // members also have.
        for (Member m : kRegionalMembers)
            if (withChainage || m != mChainage) SetMember(m, ClassId::VFPReal, index, value);
    }

    CollectionData collection_ = {};
    // Owned by the collection and deleted in the destructor; a place is null until it is created
    // or read.
    VFmtParse* members_[kMemberCount] = {};
    // Indexed by type id, not by member, so the integer types have a flag each although they share
    // one member.
    int32_t flags_[kValueTypeCount] = {};
};

// With a non-zero default flag (a stream creating the object to read into) the collection
// starts empty: Persist fills it.
VObject* CreateCollection(uint32_t defaultFlag, void* record) {
    CFmtParseAll* collection = new (std::nothrow) CFmtParseAll();
    if (!collection) return nullptr;
    if (defaultFlag == 0) {
        if (!collection->CreateMembers()) {
            // Destroy also deletes the members created before the failure.
            collection->Destroy();
            return nullptr;
        }
        // The record is applied last, over the fixed settings, and is ignored when the collection
        // starts empty.
        if (record && !IsBadReadPtr(record, sizeof(VFmtParseAll::Ctor)))
            collection->ApplyRecord(*static_cast<const VFmtParseAll::Ctor*>(record));
    }
    return collection->Impl();
}

// The offset counts from the block GetDataBlock answers for this class, so the field must stay in
// CollectionData.
constexpr PropDescriptor kCollectionRows[] = {
    {"NorthFirst", FS_COLLECTION_NORTH_FIRST, vtBool, 0, offsetof(CollectionData, northFirst), 0},
};
constexpr PropertyTable<1> kCollectionProperties(kCollectionRows);

} // namespace

ClassDescriptor gFmtParseAllDescriptor =
    DescribeClass(ClassId::VFmtParseAll, ClassId::VFmtParse, "VFmtParseAll", FS_CLASS_FMTPARSEALL,
                  &CreateCollection, kCollectionProperties);

} // namespace fmt
} // namespace objsvr
