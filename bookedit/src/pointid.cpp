// Point id kinds, the point id table, the two step rules and the tracker that proposes the
// next id.
#include "pointid.h"

#include <algorithm>

#include "dbstore/dbstore.h"
#include "objserver/classids.h"
#include "objserver/metaclass.h"
#include "objserver/objserver.h"

namespace {

// Matched in this order; a record matches the first row whose class it is or derives from.
const PointIdRow kPointIdRows[] = {
    {ClassId::VNEEBase, false, 4, 0, 0, 0},       {ClassId::VRecWGS84LLH, false, 7, 0, 0, 0},
    {ClassId::VRecLocalLLH, false, 7, 0, 0, 0},   {ClassId::VRecLLHStation, false, 8, 0, 0, 0},
    {ClassId::VRecObservation, true, 8, 1, 7, 0}, {ClassId::VRecObservationMC, true, 8, 1, 7, 0},
    {ClassId::VRecGPSObs, true, 11, 1, 10, 0},    {ClassId::VRecBackBearing, true, 7, 1, 6, 0},
    {ClassId::VRecReducedMeas, true, 8, 1, 7, 0},
};

// Compares with ASCII digits only, so the result does not depend on the locale and a char with a
// negative value is simply no digit.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits of a non-negative integer at the text's start (blanks and a '+' before it
// allowed); "0" when it reads as no number. A fraction is dropped.
std::string IncrementDigits(const std::string& text) {
    // Reads one number from the front and ignores the rest: " +007" gives "7", "12.5" gives "12",
    // and "-3" or "x" gives "0" because no digit stands where the run would start.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+') ++i;
    size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    std::string digits = text.substr(start, i - start);
    size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// The decimal sum of two digit strings, without leading zeros ("0" for zero).
std::string AddDecimal(const std::string& a, const std::string& b) {
    std::string sum;
    int carry = 0;
    // Works from the last digit like addition on paper, so no integer type limits the length. The
    // carry in the condition buys the extra round: "99" + "1" gives 0 carry 1, 0 carry 1, then 1,
    // hence "100". Both texts must hold digits only.
    for (size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
        int digit = carry;
        if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
        if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
        sum.insert(sum.begin(), char('0' + digit % 10));
        carry = digit / 10;
    }
    // Leading zeros go here, so a caller that wants to keep a width must pad the result again.
    size_t first = sum.find_first_not_of('0');
    return first == std::string::npos ? "0" : sum.substr(first);
}

// Text already at or over the width comes back unchanged; nothing is ever cut off.
std::string PadLeft(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

} // namespace

bool IsNumericPointId(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!IsDigit(c) && c != ' ') return false;
    return true;
}

// The result points into the static table, so it stays valid and is not released. A null record or
// one without a metaclass gives null.
const PointIdRow* FindPointIdRow(VRtti* record) {
    VMetaClass* meta = record ? record->GetMetaClass() : nullptr;
    if (!meta) return nullptr;
    for (const PointIdRow& row : kPointIdRows)
        if (meta->IsKindOf(row.classId)) return &row;
    return nullptr;
}

std::string ReadText(VRtti* object, uint32_t classId, uint16_t index) {
    VString* value = nullptr;
    if (!object || !SvrGetPropValue(object, classId, index, &value) || !value) return "";
    // The text is copied before the release, since the pointer from GetText belongs to the string
    // object.
    std::string text = value->GetText();
    value->Release();
    return text;
}

bool WriteText(VRtti* object, uint32_t classId, uint16_t index, const std::string& text) {
    if (!object) return false;
    // An equal text counts as success without a write. As ReadText answers "" for an unset
    // property, writing "" to one leaves it unset.
    if (ReadText(object, classId, index) == text) return true;
    VString* value = SvrCreateStringA(text.c_str(), 0, -1);
    if (!value) return false;
    bool written = SvrSetPropValue(object, classId, index, &value);
    value->Release();
    return written;
}

const std::string& PointIDNumMgr::Next(const std::string& increment) {
    // Splits the id into a prefix and its trailing digits; only the digits are added to, then
    // padded to their old width. "P-007" with increment 5 becomes "P-" + "012". Without trailing
    // digits the sum starts at 0, so "AB" becomes "AB1".
    size_t runStart = current_.size();
    while (runStart > 0 && IsDigit(current_[runStart - 1]))
        --runStart;
    std::string run = current_.substr(runStart);
    std::string value = AddDecimal(run.empty() ? "0" : run, IncrementDigits(increment));
    current_ = current_.substr(0, runStart) + PadLeft(value, run.size());
    return current_;
}

const std::string& PointIDAlphaMgr::Next(const std::string& increment) {
    // The increment is appended as it stands, not read as a number.
    if (append_) {
        current_ += increment;
        return current_;
    }
    if (current_.empty()) {
        current_ = "A";
        return current_;
    }
    // A wrapped letter carries to the next letter on its left, and other characters are stepped
    // over unchanged: "A9" becomes "B9". A plain step keeps the case but a wrap writes a capital,
    // so "az" becomes "bA".
    for (size_t i = current_.size(); i > 0; --i) {
        char& c = current_[i - 1];
        char upper = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        if (upper == 'Z') {
            c = 'A';
        } else if (upper >= 'A' && upper < 'Z') {
            ++c;
            return current_;
        }
    }
    // Reached when every letter wrapped or there was none: "Z9" turns into "A9" and then "AA9".
    current_.insert(current_.begin(), 'A');
    return current_;
}

PointIDTracker::PointIDTracker(bool append) : alpha_(append) {}

// An empty id counts as tracked too: it is alphanumeric, so without the append flag the first
// proposal is "A".
PointIDTracker::PointIDTracker(const std::string& id, bool append) : PointIDTracker(append) {
    Track(id);
}

PointIDTracker::PointIDTracker(VDB* database, int32_t rawDataListId, bool append) : PointIDTracker(append) {
    VObject* object = database ? database->GetContainer(rawDataListId, 0) : nullptr;
    if (object) {
        auto* list = static_cast<VDBContainerBase*>(static_cast<VRtti*>(object));
        for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId()) {
            VObject* record = database->GetObject(id, 0);
            if (!record) continue;
            VRtti* rtti = static_cast<VRtti*>(record);
            const PointIdRow* row = FindPointIdRow(rtti);
            // Back bearings and corrected observations name points measured elsewhere.
            if (row && row->classId != ClassId::VRecObservationMC && row->classId != ClassId::VRecBackBearing)
                Track(ReadText(rtti, row->classId, row->userId));
            database->ReleaseObject(record);
        }
        database->ReleaseContainer(object);
    }
    // Also taken when the list could not be opened. The seed makes the mode numeric, so the first
    // proposal is "1".
    if (mode_ == None) Track("0");
}

int PointIDTracker::Track(const std::string& id) {
    bool numeric = IsNumericPointId(id);
    // The first id alone picks the stepper; later ids can only turn the mode to Both, which then
    // stays. After "12", "B7" and "15" the mode is Both, and Next still steps the numeric side,
    // giving "16".
    if (mode_ == None) {
        mode_ = numeric ? Numeric : Alphanumeric;
        active_ = numeric ? static_cast<PointIDMgr*>(&numeric_) : &alpha_;
    } else if (mode_ == (numeric ? Alphanumeric : Numeric)) {
        mode_ = Both;
    }
    if (numeric) {
        // Equal widths make the text comparison rank digits by value: "9" is compared as "09"
        // against "10". The padded form is what gets stored, so "15" after "0012" becomes "0015"
        // and the wider format carries on.
        size_t width = std::max(id.size(), numeric_.Current().size());
        std::string padded = PadLeft(id, width);
        if (padded > PadLeft(numeric_.Current(), width)) numeric_.SetCurrent(padded);
        return 1;
    }
    // Plain character order without padding, so "P9" ranks above "P10".
    if (id > alpha_.Current()) alpha_.SetCurrent(id);
    return 2;
}

bool PointIDTracker::Next(std::string& out) {
    if (mode_ == None || !active_) {
        out.clear();
        return false;
    }
    // Each call advances the stored id, so repeated calls give consecutive ids rather than the
    // same proposal.
    out = active_->Next(increment_);
    return true;
}

bool PointIDTracker::Next(VString** out) {
    std::string text;
    // The id advances even when out is null or no string can be made; the answer tells only
    // whether there was an id to propose. When nothing was tracked, the string is set to "".
    bool made = Next(text);
    if (out && SvrForkString(out)) (*out)->Assign(text.c_str());
    return made;
}
