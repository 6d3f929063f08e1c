// The real-number level (class 0x0112) that the real formatter and every unit formatter
// build on: a plain decimal number with a number of decimals, the decimal char and optional
// digit groups. Its defaults come from the Windows profile's "intl" section; the formatter
// collection later takes the separators from the user's locale.
#pragma once

#include "fmtbase.h"
#include "realtext.h"
#include "texttools.h"

#include <stdlib.h>

namespace objsvr {
namespace fmt {

// The data block of class level 0x0112.
struct RealData {
    uint8_t precision;
    char decimalChar;
    uint8_t digitGroupSize;
    char separatorChar;
    BOOL hasSeparators;
};

// The leading number of the "intl" key iDigits, else 2.
uint8_t RegionalDigits();

template <class Derived, class Interface>
class CFPRealT : public CFmtParse<Derived, Interface> {
    using Base = CFmtParse<Derived, Interface>;

public:
    bool Format(uint32_t typeId, const void* value, char* out, uint32_t max) override {
        FormatStart start = BeginFormat(Derived::kBaseKind, typeId, value, out, max);
        if (start != FormatStart::Value) return start == FormatStart::Null;
        double v;
        std::string text;
        if (!ReadRealValue(value, &v) || !static_cast<Derived*>(this)->WriteValue(v, text)) return false;
        CopyOut(text, out, max);
        return true;
    }

    bool Parse(uint32_t typeId, const char* text, void* value) override {
        std::string trimmed;
        ParseStart start = BeginParse(Derived::kBaseKind, typeId, text, value, 79, &trimmed);
        if (start != ParseStart::Text) return start == ParseStart::Null;
        double v;
        if (!static_cast<Derived*>(this)->ReadValue(trimmed, &v)) return false;
        return StoreReal(value, v);
    }

    void ResetDefaults() override {
        this->Set(ClassId::VFPReal, FmtProp::RealDigitGroupSize, uint8_t(3));
        this->Set(ClassId::VFPReal, FmtProp::RealHasSeparators, BOOL(FALSE));
        this->Set(ClassId::VFPReal, FmtProp::RealPrecision, RegionalDigits());
        this->Set(ClassId::VFPReal, FmtProp::RealSeparatorChar, RegionalChar("sThousand", ','));
        this->Set(ClassId::VFPReal, FmtProp::RealDecimalChar, RegionalChar("sDecimal", '.'));
    }

    void ReadSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        ReadDigitGroups(ProfileSection(file, section), &real_.hasSeparators, &real_.digitGroupSize);
    }

    void WriteSettings(const char* file, const char* section) override {
        if (!SettingsSection(file, section)) return;
        WriteDigitGroups(ProfileSection(file, section), real_.hasSeparators, real_.digitGroupSize);
    }

    bool Persist(VPersistStream* stream) override {
        if (!Base::Persist(stream)) return false;
        FieldStream fields(stream);
        if (!fields.Version()) return false;
        fields.Raw(real_.hasSeparators);
        fields.Raw(real_.digitGroupSize);
        return fields.Ok();
    }

    void* GetDataBlock(uint32_t classId) override {
        return classId == ClassId::VFPReal ? &real_ : Base::GetDataBlock(classId);
    }

    // The number as the real formatter writes it; a group size of 0 becomes 3.
    bool WriteNumber(double v, std::string& text) {
        if (real_.digitGroupSize == 0) real_.digitGroupSize = 3;
        RealLayout layout = {real_.precision, DecimalChar(), real_.hasSeparators != FALSE, SeparatorChar(),
                             real_.digitGroupSize};
        return WriteReal(v, layout, text);
    }
    // A number within a text (blanks at both ends allowed), as the real formatter reads it.
    bool ReadNumber(const std::string& text, double* v) const {
        return ReadReal(TrimBlanks(text.c_str()), SeparatorChar(), DecimalChar(), v);
    }
    // A character of 0 (left by a creation record or a property write) stands for the default,
    // as an empty regional setting does: a 0 written into the text would end it there.
    char DecimalChar() const { return real_.decimalChar ? real_.decimalChar : RegionalChar("sDecimal", '.'); }
    char SeparatorChar() const {
        return real_.separatorChar ? real_.separatorChar : RegionalChar("sThousand", ',');
    }

protected:
    void CopyReal(const CFPRealT& source) { real_ = source.real_; }
    void ApplyRealRecord(const VFPReal::Ctor& record) {
        this->Set(ClassId::VFPReal, FmtProp::RealPrecision, record.Precision);
        this->Set(ClassId::VFPReal, FmtProp::RealDecimalChar, record.DecimalChar);
        this->Set(ClassId::VFPReal, FmtProp::RealHasSeparators, record.HasSeparators);
        this->Set(ClassId::VFPReal, FmtProp::RealSeparatorChar, record.SeparatorChar);
        this->Set(ClassId::VFPReal, FmtProp::RealDigitGroupSize, record.DigitGroupSize);
    }

    RealData real_ = {};
};

} // namespace fmt
} // namespace objsvr
