// The field layouts of the raw records: for every record type the reduction reads, which
// property (declaring class level and index) fills which field of its record value, and how a
// null is read. One table a record family; ReadRawRecord picks the row of the record's type.
// A record is read in two calls of the object server, its number and type first, then every
// field its type's row and family name (SvrGetPropValues), so the object and its class are
// checked twice a record rather than once a property.
#include "rawrecords.h"

#include "pseudorawlist.h"
#include "recordaccess.h"

#include "objserver/classids.h"
#include "objserver/propvalues.h"
#include "recschema/neebase.h"
#include "recschema/recbackbearing.h"
#include "recschema/recbase.h"
#include "recschema/reccollimation.h"
#include "recschema/recgeodetic.h"
#include "recschema/recgpsadjust.h"
#include "recschema/recgpsobs.h"
#include "recschema/recgpspoints.h"
#include "recschema/recgpssetup.h"
#include "recschema/recinstrument.h"
#include "recschema/reclevelling.h"
#include "recschema/recllhstation.h"
#include "recschema/recobservation.h"
#include "recschema/recordtypes.h"
#include "recschema/recposition.h"
#include "recschema/recreducedmeas.h"
#include "recschema/recstation.h"
#include "recschema/rectarget.h"

using namespace reducer;

namespace {

// How a null real is read.
enum class Null : uint8_t {
    Stays,    // kept as the REAL null
    Zero,     // read as 0
    One,      // read as 1
    Required, // kept, and the record is not usable without the value
};

// Ties one text property of a record's class to the TextRef that receives it. A null pointer to
// member marks the end of a list, and the entries a row leaves out of its braces are null by
// value-initialization, so a row needs no explicit end mark.
template <class Values>
struct TextField {
    TextRef Values::*member; // none ends a list
    uint32_t level;
    uint16_t index;
};

// As TextField, for a real, with the rule TakeNulls applies once the value is in.
template <class Values>
struct RealField {
    double Values::*member; // none ends a list
    uint32_t level;
    uint16_t index;
    Null null;
};

// No null rule here: a 32-bit value is preset to 0 by FieldReads::Whole, and 0 is what a refused
// read leaves.
template <class Values>
struct WholeField {
    int32_t Values::*member; // none ends a list
    uint32_t level;
    uint16_t index;
};

// One row: the fields a record type fills in its family's value.
template <class Values>
struct Layout {
    // Compared with the record's type to pick or refuse the row. It plays no part in reading the
    // properties themselves.
    uint32_t type;
    // Each array must keep at least one entry spare for the end mark, since AddFields and
    // TakeNulls stop only at a null member. The fullest rows use four of the five texts, six of
    // the seven reals (the horizontal adjustment) and four of the five 32-bit values (the GPS
    // instrument). A row needing one more field must have its array enlarged first.
    TextField<Values> texts[5];
    RealField<Values> reals[7];
    WholeField<Values> wholes[5];
};

// The reads of one record, collected and then made in one call. Reals are preset to the REAL
// null and 32-bit values to 0, so a read the object server refuses leaves a null, as the
// single reads of recordaccess.h do; a text comes into a slot of its own and is taken into its
// TextRef, an empty text as none.
class FieldReads {
public:
    explicit FieldReads(VRtti* record) : record_(record) {}
    // Gives back texts that arrived but were not handed on, as when taking an earlier one throws.
    // Read empties each slot before it passes the text on, so nothing is released twice.
    ~FieldReads() {
        for (uint32_t i = 0; i < textCount_; ++i)
            if (texts_[i]) texts_[i]->Release();
    }
    // A copy would hold reads that still point into the first object's text slots, and both
    // objects would release the same texts.
    FieldReads(const FieldReads&) = delete;
    FieldReads& operator=(const FieldReads&) = delete;

    // Queues a text. Nothing is fetched until Read, so the destination must stay alive and in
    // place until then; this holds for the reals and 32-bit values too.
    void Text(TextRef* into, uint32_t level, uint16_t index) {
        textInto_[textCount_] = into;
        // The slot and its destination share one index, so the count goes up only after both have
        // used it.
        Add(level, index, &texts_[textCount_++]);
    }
    // Overwrites whatever the caller had put in the destination, so a default other than null has
    // to be applied after Read.
    void Real(double* into, uint32_t level, uint16_t index) {
        *into = NullReal();
        Add(level, index, into);
    }
    void Whole(uint32_t* into, uint32_t level, uint16_t index) {
        *into = 0;
        Add(level, index, into);
    }
    void Whole(int32_t* into, uint32_t level, uint16_t index) {
        *into = 0;
        Add(level, index, into);
    }
    // Makes the queued reads in one call and then moves the texts to their destinations. Values
    // are valid only after this, so flags and null rules are worked out behind it.
    void Read() {
        if (count_) SvrGetPropValues(record_, reads_, count_);
        for (uint32_t i = 0; i < textCount_; ++i) {
            VString* text = texts_[i];
            // Cleared before the text is released or passed on, so the destructor no longer sees
            // it.
            texts_[i] = nullptr;
            // An empty text is released here and becomes a null pointer, so later code meets one
            // form of "no text" rather than two.
            if (text && text->GetLength() == 0) {
                text->Release();
                text = nullptr;
            }
            *textInto_[i] = TextRef::Take(text);
        }
        // The queue starts over, so the same object can collect another batch.
        count_ = textCount_ = 0;
    }

private:
    // More than any record family reads.
    static constexpr uint32_t kMostReads = 24, kMostTexts = 8;
    // Does not test the limits, so callers must stay within them. The largest batches queue nine
    // reads, for example a reduced measurement with four texts, three reals, its view and its
    // derivation code; five of those are texts, against room for 24 reads and 8 texts.
    void Add(uint32_t level, uint16_t index, void* out) { reads_[count_++] = {level, index, out}; }

    VRtti* record_;
    PropRead reads_[kMostReads];
    uint32_t count_ = 0;
    // Starts as nulls so that a refused read leaves a slot that both Read and the destructor can
    // test.
    VString* texts_[kMostTexts] = {};
    TextRef* textInto_[kMostTexts] = {};
    uint32_t textCount_ = 0;
};

// Adds the reads of the row's fields.
template <class Values>
void AddFields(FieldReads& reads, const Layout<Values>& layout, Values& values) {
    // Follows the row to its end mark. The member pointer is applied to the caller's value, so the
    // reads write straight into that object, which must not be moved before Read.
    for (const TextField<Values>* f = layout.texts; f->member; ++f)
        reads.Text(&(values.*f->member), f->level, f->index);
    for (const RealField<Values>* f = layout.reals; f->member; ++f)
        reads.Real(&(values.*f->member), f->level, f->index);
    for (const WholeField<Values>* f = layout.wholes; f->member; ++f)
        reads.Whole(&(values.*f->member), f->level, f->index);
}

// Reads the nulls of the row's reals as the row says; false when a required value is null.
template <class Values>
bool TakeNulls(const Layout<Values>& layout, Values& values) {
    // Goes on to the last field after a required null, so the optional fields of an unusable
    // record still get their 0 or 1. Must run after Read: before it, every queued real still holds
    // the null preset.
    bool usable = true;
    for (const RealField<Values>* f = layout.reals; f->member; ++f) {
        double& value = values.*f->member;
        if (!IsNull(value)) continue;
        if (f->null == Null::Zero) value = 0;
        if (f->null == Null::One) value = 1;
        // The value itself stays null; only the answer tells the caller that the record cannot be
        // reduced.
        if (f->null == Null::Required) usable = false;
    }
    return usable;
}

template <class Values, size_t N>
const Layout<Values>* RowOf(const Layout<Values> (&rows)[N], uint32_t type) {
    // The first row of that type, or null, which the caller takes as "not a record of this
    // family".
    for (const Layout<Values>& row : rows)
        if (row.type == type) return &row;
    return nullptr;
}

// ---- coordinate records ----------------------------------------------------------------------

constexpr uint32_t kNee = ClassId::VNEEBase, kStn = ClassId::VRecStation, kPos = ClassId::VRecPosition,
                   kGstn = ClassId::VRecGPSStation;

// Every coordinate record keeps its ids and coordinates at the coordinate level; the row gives
// where its feature code and its height are.
struct PointLayout {
    uint32_t type;
    uint32_t featureLevel;
    uint16_t featureIndex;
    uint32_t heightLevel; // 0: no height
    uint16_t heightIndex;
    bool station; // reads "Calc"
};

// The first two rows differ only in type, as do the three position rows. A new coordinate type
// needs just a row here, provided its ids and coordinates are at the coordinate level.
const PointLayout kPointLayouts[] = {
    {RecordType::RecStation, kStn, RecStationProp::StationDescription, kStn, RecStationProp::TheodoliteHeight,
     true},
    {RecordType::RecRoadStation, kStn, RecStationProp::StationDescription, kStn,
     RecStationProp::TheodoliteHeight, true},
    {RecordType::RecPosition, kPos, RecPositionProp::FeatureCode, 0, 0, false},
    {RecordType::RecRoadPosition, kPos, RecPositionProp::FeatureCode, 0, 0, false},
    {RecordType::RecGPSPosition, kPos, RecPositionProp::FeatureCode, 0, 0, false},
    {RecordType::RecGPSStation, kGstn, RecGPSStationProp::FeatureCode, kGstn,
     RecGPSStationProp::AntennaHeight, false},
};

// Answers false for a type outside the table and leaves the raw record untouched, so ReadRawRecord
// can go on to the next family. A null coordinate is kept as the REAL null, while a null height
// becomes 0.
bool ReadPoint(VRtti* record, uint32_t type, RawRecord& raw) {
    const PointLayout* row = nullptr;
    for (const PointLayout& layout : kPointLayouts)
        if (layout.type == type) row = &layout;
    if (!row) return false;
    PointRecord p;
    uint32_t calc = 0;
    FieldReads reads(record);
    reads.Text(&p.pointId, kNee, NEEBaseProp::ReducedPointId);
    reads.Text(&p.recordedId, kNee, NEEBaseProp::PointId);
    reads.Text(&p.featureCode, row->featureLevel, row->featureIndex);
    reads.Real(&p.coordinates.north, kNee, NEEBaseProp::Northing);
    reads.Real(&p.coordinates.east, kNee, NEEBaseProp::Easting);
    reads.Real(&p.coordinates.elevation, kNee, NEEBaseProp::Elevation);
    // Counts only for rows without a height, where no read is queued. For the others, Real
    // replaces this 0 with the null, and the step after Read turns a remaining null back into 0.
    p.height = 0;
    if (row->heightLevel) reads.Real(&p.height, row->heightLevel, row->heightIndex);
    // Record types other than the two station types keep the 0 set above and so are never marked
    // as calculated.
    if (row->station) reads.Whole(&calc, kStn, RecStationProp::Calc);
    reads.Read();
    p.height = RealOrZero(p.height);
    p.calculated = calc != 0;
    raw.values = std::move(p);
    return true;
}

// ---- observation records ---------------------------------------------------------------------

using O = ObservationRecord;
constexpr uint32_t kOb = ClassId::VRecObservation, kMc = ClassId::VRecObservationMC,
                   kRm = ClassId::VRecReducedMeas, kGo = ClassId::VRecGPSObs;

// The same two angle properties go to different fields by type. A plain observation's are raw
// circle readings that still need the set-up and orientation, so they fill rawHorizontal and
// rawVertical. A measured and corrected one's are final and fill azimuth and zenithAngle, which
// PlaneTarget uses as they are. Swapping them would skip the corrections or leave the angles null.
const Layout<O> kObservationLayouts[] = {
    {RecordType::RecObservation,
     {{&O::sourceId, kOb, RecObservationProp::SourceReducedId},
      {&O::targetId, kOb, RecObservationProp::TargetReducedId},
      {&O::recordedId, kOb, RecObservationProp::TargetPointId},
      {&O::featureCode, kOb, RecObservationProp::FeatureCode}},
     {{&O::slopeDistance, kOb, RecObservationProp::SlopeDistance, Null::Required},
      {&O::rawHorizontal, kOb, RecObservationProp::Horizontal, Null::Required},
      {&O::rawVertical, kOb, RecObservationProp::Vertical, Null::Required}},
     {}},
    {RecordType::RecObservationMC,
     {{&O::sourceId, kMc, RecObservationProp::SourceReducedId},
      {&O::targetId, kMc, RecObservationProp::TargetReducedId},
      {&O::recordedId, kMc, RecObservationProp::TargetPointId},
      {&O::featureCode, kMc, RecObservationProp::FeatureCode}},
     {{&O::slopeDistance, kMc, RecObservationProp::SlopeDistance, Null::Required},
      {&O::azimuth, kMc, RecObservationProp::Horizontal, Null::Required},
      {&O::zenithAngle, kMc, RecObservationProp::Vertical, Null::Required}},
     {}},
    {RecordType::RecReducedMeas,
     {{&O::sourceId, kRm, RecReducedMeasProp::SourceReducedId},
      {&O::targetId, kRm, RecReducedMeasProp::TargetReducedId},
      {&O::recordedId, kRm, RecReducedMeasProp::TargetPointId},
      {&O::featureCode, kRm, RecReducedMeasProp::FeatureCode}},
     {{&O::azimuth, kRm, RecReducedMeasProp::Azimuth, Null::Required},
      {&O::horizontalDistance, kRm, RecReducedMeasProp::HorizontalDistance, Null::Required},
      {&O::verticalDistance, kRm, RecReducedMeasProp::VerticalDistance, Null::Required}},
     {}},
    {RecordType::RecGPSObs,
     {{&O::sourceId, kGo, RecGPSObsProp::ReducedSourceId},
      {&O::targetId, kGo, RecGPSObsProp::ReducedTargetId},
      {&O::recordedId, kGo, RecGPSObsProp::TargetId},
      {&O::featureCode, kGo, RecGPSObsProp::FeatureCode}},
     {{&O::slopeDistance, kGo, RecGPSObsProp::SlopeDistance, Null::Required},
      {&O::zenithAngle, kGo, RecGPSObsProp::VerticalObs, Null::Required},
      {&O::azimuth, kGo, RecGPSObsProp::HorizontalObs, Null::Required},
      {&O::targetAntennaHeight, kGo, RecGPSObsProp::AntennaHeight, Null::Zero}},
     {}},
};

// Fills one value type for five record types, so only the fields of the record's own row carry
// data; the others hold the nulls and the zero height set below.
bool ReadObservation(VRtti* record, uint32_t type, RawRecord& raw) {
    // A GPS reduced measurement is read through the reduced measurement's properties.
    const Layout<O>* row = RowOf(
        kObservationLayouts, type == RecordType::RecGPSRedMeas ? uint32_t(RecordType::RecReducedMeas) : type);
    // Not an observation: ReadRawRecord tries the next family.
    if (!row) return false;
    const double null = NullReal();
    ObservationRecord o;
    // Fields the row does not fill must read as null, not as a measured zero: a reduced
    // measurement has no slope distance, and a GPS observation has no horizontal distance.
    o.slopeDistance = o.rawHorizontal = o.rawVertical = o.azimuth = o.zenithAngle = null;
    o.horizontalDistance = o.verticalDistance = null;
    o.targetAntennaHeight = 0;
    FieldReads reads(record);
    AddFields(reads, *row, o);
    // The property that holds the view depends on the object's class, not on its record type.
    // Where the class has none, the view stays 0 and goes to CommonView as such.
    const uint32_t classId = ClassOf(record);
    uint32_t view = 0, viewLevel;
    uint16_t viewIndex;
    if (RecordViewProperty(classId, &viewLevel, &viewIndex)) reads.Whole(&view, viewLevel, viewIndex);
    TextRef derivation;
    // Tests the type as recorded, not the row chosen above, so a GPS reduced measurement queues no
    // derivation code although it shares the reduced measurement's row.
    if (type == RecordType::RecReducedMeas)
        reads.Text(&derivation, ClassId::VRecBase, RecBaseProp::DerivationCode);
    reads.Read();
    // One required null makes the record unusable: an observation with a slope distance and a
    // horizontal reading but no vertical one is passed over by the second and third passes. The
    // optional target antenna height of a GPS observation does not count, as its null is read as
    // 0.
    o.usable = TakeNulls(*row, o);
    o.commonView = CommonView(classId, view);
    o.derivedByInstrument = IsDerivationCode(derivation.Get(), "IN");
    raw.values = std::move(o);
    return true;
}

// ---- set-up, orientation and calibration records ----------------------------------------------

using B = BackBearingRecord;
constexpr uint32_t kBk = ClassId::VRecBackBearing;
// Azimuth and reading keep their nulls, so a user of the record can tell an absent value from an
// angle of 0.
const Layout<B> kBackBearingLayout = {RecordType::RecBackBearing,
                                      {{&B::sourceId, kBk, RecBackBearingProp::SourceReducedId},
                                       {&B::targetId, kBk, RecBackBearingProp::TargetReducedId}},
                                      {{&B::azimuth, kBk, RecBackBearingProp::Azimuth, Null::Stays},
                                       {&B::reading, kBk, RecBackBearingProp::Horizontal, Null::Stays}},
                                      {}};

using T = TargetRecord;
const Layout<T> kTargetLayout = {RecordType::RecTarget,
                                 {},
                                 {{&T::height, ClassId::VRecTarget, RecTargetProp::TargetHeight, Null::Zero}},
                                 {}};

using I = InstrumentRecord;
constexpr uint32_t kIn = ClassId::VRecInstrument;
// The offsets are reals and go through the null rules. The mounting type and angle reference are
// 32-bit values, and 0 also stands for a read that was refused.
const Layout<I> kInstrumentLayout = {
    RecordType::RecInstrument,
    {},
    {{&I::edmOffset, kIn, RecInstrumentProp::EdmOffset, Null::Zero},
     {&I::reflectorOffset, kIn, RecInstrumentProp::ReflectorOffset, Null::Zero}},
    {{&I::mountingType, kIn, RecInstrumentProp::MountingType},
     {&I::verticalAngleReference, kIn, RecInstrumentProp::VertAngleReference}}};

using C = CollimationRecord;
constexpr uint32_t kCo = ClassId::VRecCollimation;
const Layout<C> kCollimationLayout = {RecordType::RecCollimation,
                                      {},
                                      {{&C::vertical, kCo, RecCollimationProp::Vertical, Null::Zero},
                                       {&C::horizontal, kCo, RecCollimationProp::Horizontal, Null::Zero}},
                                      {}};

using G = GpsInstrumentRecord;
constexpr uint32_t kGi = ClassId::VRecGPSInst;
// Only 32-bit values, so TakeNulls finds an empty list of reals and changes nothing.
const Layout<G> kGpsInstrumentLayout = {RecordType::RecGPSInst,
                                        {},
                                        {},
                                        {{&G::receiverMode, kGi, RecGPSInstProp::ReceiverMode},
                                         {&G::measurementMethod, kGi, RecGPSInstProp::AntennaMeasMethod},
                                         {&G::radius, kGi, RecGPSInstProp::Radius},
                                         {&G::verticalOffset, kGi, RecGPSInstProp::VerticalOffset}}};

using J = ProjectionRecord;
constexpr uint32_t kPj = ClassId::VRecGPSProj;
const Layout<J> kProjectionLayout = {
    RecordType::RecGPSProj,
    {},
    {{&J::originNorth, kPj, RecGPSProjProp::OriginNorth, Null::Zero},
     {&J::originEast, kPj, RecGPSProjProp::OriginEast, Null::Zero},
     {&J::originElevation, kPj, RecGPSProjProp::OriginElevation, Null::Zero}},
    {}};

using V = VerticalAdjustmentRecord;
constexpr uint32_t kVa = ClassId::VRecGPSVertAdj;
// A missing constant or slope is read as 0 and adds nothing, but a missing origin stays null,
// because 0 would be taken for a real coordinate.
const Layout<V> kVerticalAdjustmentLayout = {
    RecordType::RecGPSVertAdj,
    {},
    {{&V::heightConstant, kVa, RecGPSVertAdjProp::HeightConstant, Null::Zero},
     {&V::slopeNorth, kVa, RecGPSVertAdjProp::SlopeNorth, Null::Zero},
     {&V::slopeEast, kVa, RecGPSVertAdjProp::SlopeEast, Null::Zero},
     {&V::originNorth, kVa, RecGPSVertAdjProp::OriginNorth, Null::Stays},
     {&V::originEast, kVa, RecGPSVertAdjProp::OriginEast, Null::Stays}},
    {}};

using H = HorizontalAdjustmentRecord;
constexpr uint32_t kHa = ClassId::VRecGPSHorizAdj;
// The scale is the one factor read as 1 when null: 1 leaves a length as it is, where 0 would
// reduce it to nothing. Rotation and translations use 0 for the same reason, and the origin keeps
// its null.
const Layout<H> kHorizontalAdjustmentLayout = {
    RecordType::RecGPSHorizAdj,
    {},
    {{&H::rotation, kHa, RecGPSHorizAdjProp::Rotation, Null::Zero},
     {&H::scale, kHa, RecGPSHorizAdjProp::ScaleFactor, Null::One},
     {&H::translationNorth, kHa, RecGPSHorizAdjProp::TranslationNorth, Null::Zero},
     {&H::translationEast, kHa, RecGPSHorizAdjProp::TranslationEast, Null::Zero},
     {&H::originNorth, kHa, RecGPSHorizAdjProp::OriginNorth, Null::Stays},
     {&H::originEast, kHa, RecGPSHorizAdjProp::OriginEast, Null::Stays}},
    {}};

using L = LevelRecord;
constexpr uint32_t kLe = ClassId::VRecLevelElev;
// The elevation keeps its null, so a missing one is not mistaken for a height of 0.
const Layout<L> kLevelLayout = {RecordType::RecLevelElev,
                                {{&L::pointId, kLe, RecLevelElevProp::ReducedPointId}},
                                {{&L::elevation, kLe, RecLevelElevProp::Elevation, Null::Stays}},
                                {}};

// Reads the row's fields and the extra reads the family adds, then the row's nulls and the
// family's own finish.
template <class Values, class Extra, class Finish>
bool ReadWith(const Layout<Values>& layout, VRtti* record, uint32_t type, RawRecord& raw, Extra extra,
              Finish finish) {
    // Tested before anything is read, so a mismatch costs no call and leaves the raw record as it
    // was. ReadSetUp depends on this to try one layout after another.
    if (layout.type != type) return false;
    Values values{};
    FieldReads reads(record);
    AddFields(reads, layout, values);
    // Must come before Read, so that the family's extra properties travel in the same call as the
    // row's.
    extra(reads, values);
    reads.Read();
    // The answer is dropped because no layout read this way has a required field. A layout that
    // gains one must also pass the answer on, or its null will go unnoticed.
    TakeNulls(layout, values);
    // Runs last, when the extra reads have arrived and the row's nulls are settled, and before the
    // values are moved into the raw record.
    finish(values);
    raw.values = std::move(values);
    return true;
}

// For layouts the table describes completely: both hooks do nothing.
template <class Values>
bool ReadWith(const Layout<Values>& layout, VRtti* record, uint32_t type, RawRecord& raw) {
    return ReadWith(
        layout, record, type, raw, [](FieldReads&, Values&) {}, [](Values&) {});
}

// The keyed-in flag of an adjustment record, from its derivation code.
template <class Values>
bool ReadAdjustment(const Layout<Values>& layout, VRtti* record, uint32_t type, RawRecord& raw) {
    // Lives in this frame because both hooks refer to it: the first queues the read into it, the
    // second compares the text that came.
    TextRef derivation;
    return ReadWith(
        layout, record, type, raw,
        [&](FieldReads& reads, Values&) {
            reads.Text(&derivation, ClassId::VRecBase, RecBaseProp::DerivationCode);
        },
        [&](Values& values) { values.keyedIn = IsDerivationCode(derivation.Get(), "KI"); });
}

// Tries each set-up layout in turn. Each has a type of its own, so at most one matches, and the
// `||` chain stops there.
bool ReadSetUp(VRtti* record, uint32_t type, RawRecord& raw) {
    // Outside the record value because the property is a 32-bit number while the field is a flag;
    // the finishing hook converts it after the read.
    uint32_t calc = 0;
    if (ReadWith(
            kBackBearingLayout, record, type, raw,
            [&](FieldReads& reads, B&) { reads.Whole(&calc, kBk, RecBackBearingProp::Calc); },
            [&](B& values) { values.calculated = calc != 0; }))
        return true;
    if (ReadWith(
            kProjectionLayout, record, type, raw,
            [](FieldReads& reads, J& values) {
                // The origin is an array, and a pointer to member cannot name one element of it,
                // so the layout cannot list these three. For the same reason TakeNulls does not
                // reach them, and the finishing hook turns their nulls into 0.
                reads.Real(&values.origin[0], kPj, RecGPSProjProp::OriginLatitude);
                reads.Real(&values.origin[1], kPj, RecGPSProjProp::OriginLongitude);
                reads.Real(&values.origin[2], kPj, RecGPSProjProp::OriginHeight);
            },
            [](J& values) {
                for (double& origin : values.origin)
                    origin = RealOrZero(origin);
            }))
        return true;
    return ReadAdjustment(kVerticalAdjustmentLayout, record, type, raw) ||
           ReadAdjustment(kHorizontalAdjustmentLayout, record, type, raw) ||
           ReadWith(kTargetLayout, record, type, raw) || ReadWith(kInstrumentLayout, record, type, raw) ||
           ReadWith(kCollimationLayout, record, type, raw) ||
           ReadWith(kGpsInstrumentLayout, record, type, raw) || ReadWith(kLevelLayout, record, type, raw);
}

// ---- geodetic records ------------------------------------------------------------------------

// Both geodetic classes keep the id, latitude, longitude and height at indexes 0 to 3.
bool ReadGeodetic(VRtti* record, uint32_t type, RawRecord& raw) {
    // One reader serves both classes: the level chooses the class whose properties are read, and
    // the index is the same at either level.
    const bool station = type == RecordType::RecLLHStation;
    if (!station && type != RecordType::RecLocalLLH) return false;
    const uint32_t level = station ? ClassId::VRecLLHStation : ClassId::VRecLocalLLH;
    GeodeticRecord g;
    FieldReads reads(record);
    reads.Text(&g.recordedId, level,
               station ? uint16_t(RecLLHStationProp::OriginalPointId)
                       : uint16_t(RecGeodeticProp::OriginalPointId));
    reads.Text(&g.pointId, level, RecLLHStationProp::PointId);
    reads.Real(&g.position[0], level, RecLLHStationProp::Latitude);
    reads.Real(&g.position[1], level, RecLLHStationProp::Longitude);
    reads.Real(&g.position[2], level, RecLLHStationProp::Height);
    reads.Text(&g.description, level,
               station ? uint16_t(RecLLHStationProp::Description) : uint16_t(RecGeodeticProp::Description));
    // Stands for local records, which queue no read for it. A station's null height ends as 0 as
    // well, so hasCollectionHeight tells the two kinds apart. Latitude, longitude and height keep
    // their nulls.
    g.collectionHeight = 0;
    if (station) reads.Real(&g.collectionHeight, level, RecLLHStationProp::CollectionHeight);
    reads.Read();
    g.hasCollectionHeight = station;
    g.collectionHeight = RealOrZero(g.collectionHeight);
    raw.values = std::move(g);
    return true;
}

} // namespace

// Reads one record into a value the passes can use without going back to the store. The `object`
// pointer is kept beside the values because results are written back through it.
RawRecord ReadRawRecord(VRtti* record) {
    RawRecord raw;
    raw.object = record;
    FieldReads reads(record);
    reads.Whole(&raw.recordNumber, ClassId::VRecBase, RecBaseProp::RecordNumber);
    reads.Whole(&raw.type, ClassId::VRecBase, RecBaseProp::RecordType);
    // The type must be in before the families are tried, since it chooses the properties to read.
    // If its read is refused it is 0.
    reads.Read();
    // Each reader answers true when the type is its own, so the chain ends at the first match. For
    // a type no family knows, the record keeps just its number, type and object.
    ReadPoint(record, raw.type, raw) || ReadObservation(record, raw.type, raw) ||
        ReadSetUp(record, raw.type, raw) || ReadGeodetic(record, raw.type, raw);
    return raw;
}

// Calibration changes only the three GPS views. View 4 (GOBS), for instance, gives kGpsVectorClass
// without it and kObservationClass with it, which places a calibrated vector level with a
// conventional observation.
PointClass PointClassOfView(uint32_t commonView, bool calibrated) {
    // OBS, OBS MC, RED, POS, GOBS, GRED, GPOS; not calibrated, then calibrated.
    static const PointClass kClasses[2][7] = {
        {kObservationClass, kMeasuredCorrectedClass, kReducedClass, kStationClass, kGpsVectorClass,
         kGpsReducedClass, kGpsPositionClass},
        {kObservationClass, kMeasuredCorrectedClass, kReducedClass, kStationClass, kObservationClass,
         kReducedClass, kCalibratedGpsClass}};
    // The view is unsigned, so one comparison bounds the index. A view of 7 or more counts as a
    // plain observation.
    return commonView < 7 ? kClasses[calibrated ? 1 : 0][commonView] : kObservationClass;
}

// Makes one empty slot for each record of the list and reads none yet, so the list must be filled
// before this is built.
BookRecords::BookRecords(const PseudoRawList& list)
    : list_(list), records_(list.Count()), read_(list.Count(), false) {}

// Takes a place from 1 to Count, without testing it; place 1 is slot 0. The record is read when
// first asked for and then answered from its slot. At does not read it again, so a later write to
// the object, such as the coordinates CalculatedStation stores, does not show in the kept value.
const RawRecord& BookRecords::At(int32_t place) {
    const size_t n = static_cast<size_t>(place - 1);
    if (!read_[n]) {
        records_[n] = ReadRawRecord(static_cast<VRtti*>(list_.RecordAt(place)));
        // Set after the read, so a read that throws leaves the slot to be tried again.
        read_[n] = true;
    }
    return records_[n];
}

// Searches from the first record and answers the first place with that number, or 0, which
// ReduceRecordAt takes as a failure. Going through At, it also reads the records it passes:
// finding a number at place 5 fills slots 0 to 4, and a number not in the book causes the whole
// book to be read.
int32_t BookRecords::PlaceOf(uint32_t recordNumber) {
    for (int32_t n = 1; n <= Count(); ++n)
        if (At(n).recordNumber == recordNumber) return n;
    return 0;
}
