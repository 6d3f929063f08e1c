// The memory-card reader: turns the records of a memory-card image ("*.ZKC": one card
// record a line, fields separated by commas) into the data-collector lines that stand for
// them, one record at a time, so that the card importer stores them like a data-collector
// file. The first line of a file only sets the mode (1 when it begins with "A": the long
// line form; else 0: the short form).
//
// In mode 0 a distance-and-angles record ("a") and an angles-and-tilt record ("e") of one
// point are joined into one observation: the first waits for its partner and is written
// when another kind, the same kind, another point or the final empty line arrives.
#pragma once

#include "cardrecords.h"
#include "cardtext.h"

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

namespace xchange {

// The reader's state, which the record kinds read and carry from one record to the next.
class CardBase {
public:
    virtual ~CardBase() = default;
    enum : int32_t {
        kShortBits = 0x1F300,
        kAtmosphereBits = 0xC00, // bits 10 and 11: no atmosphere lines
        kLongBits = 0x20000,
        kRangeWarning = 2010, // a value out of range, or a record of no known kind
        kNoFormat = 2011,     // the format bits name neither line form
    };

    // -1 as format bits takes the bits of the mode (0x1F300 for mode 0, 0x20000 for mode 1);
    // a mode other than -1 is stored. 0, or 1 for another present mode with -1, 2 for a mode
    // other than 0 and 1. Starts a file: first measurement, no station, no atmospheric
    // correction, nothing pending.
    int32_t SetCardFormat(int32_t formatBits, int32_t mode);

    bool ShortForm() const { return (formatBits & (kShortBits | kAtmosphereBits)) != 0; }
    bool LongForm() const { return !ShortForm() && (formatBits & kLongBits) != 0; }
    bool RangeChecks() const { return ShortForm() && mode == 1; }
    // The field widths of the line form: point numbers 4 or 16 columns, values 10 or 16; and
    // the decimals a value of the form takes.
    int PointWidth() const { return ShortForm() ? 4 : 16; }
    int NumberWidth() const { return ShortForm() ? 10 : 16; }
    int Decimals(int shortForm, int longForm) const { return ShortForm() ? shortForm : longForm; }
    void Emit(const std::string& line) { lines.push_back(line); }
    // Emits a line of fixed fields; false, with the fault FieldOverflow and its detail, when
    // a value does not fit its field (the line is not emitted).
    bool Emit(const CardLine& line);
    // The range checks of the short form in mode 1 (with the bits that SetCardFormat takes
    // they do not apply): a point number above 9999, or a distance or coordinate outside
    // -99999.999 to 999999.999, is written as a warning and becomes 0.
    void CheckPoint(long& number);
    void CheckValue(double& value);

    int32_t mode = -1;
    int32_t formatBits = -1;
    bool firstMeasurement = true;
    long currentStation = 0;
    long lastPpm = 0;
    double lastTargetHeight = 0;
    int32_t errorCode = 0;             // never cleared
    CardFault fault = CardFault::None; // why the last record failed
    std::string faultDetail;           // the reason in full when the fault's text takes values
    uint32_t faultLine = 0;            // the card line of the record that failed
    std::vector<std::string> lines;    // of the record in hand

protected:
    virtual void DropPending() {}
};

class MemCard : public CardBase {
public:
    explicit MemCard(int32_t fileMode) { mode = fileMode; }

    enum : int32_t { kDone = 0, kDoneAfterWarning = 1, kUnknownKind = 2010, kFailed = -1 };
    // Turns one card line (empty: the end of the file) into lines; out holds what this call
    // wrote. kFailed: a record could not be read or written (fault tells why, faultLine
    // which card line it came from: lineNumber for this line's record, the earlier line of a
    // pending record); it wrote nothing of its own and left the reader's values as they were
    // before it, and the call's other records are in out all the same.
    int32_t ReadRecord(const std::string& line, std::vector<std::string>& out, uint32_t lineNumber = 0);

private:
    // The record letter of a card line: its first character for "A", "C", "M" and "N", else
    // the character two places after its leading digits; 0 when it has none.
    static char KindOf(const std::string& line);
    std::unique_ptr<ICREC> NewRecord(char kind);
    bool EmitPending();
    bool EmitRecord(ICREC& record, uint32_t lineNumber);
    void DropPending() override;

    // The first record of a call that failed.
    struct Failure {
        CardFault fault = CardFault::None;
        std::string detail;
        uint32_t line = 0;
        void Keep(const CardBase& reader);
    };

    std::unique_ptr<ICREC> pending_;
    char pendingKind_ = 0;
    uint32_t pendingLine_ = 0;
};

} // namespace xchange
