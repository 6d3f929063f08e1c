// The writing of reduced points (a point list of VRedCoord records) as a text file in a
// user-defined format of "File Type" "Coordinate", by the export side of its definition. The
// converter (cexpredtdf.h) finds the definition; this engine opens the output, loads the
// definition into its model and writes it.
//
// Each pass writes, link by link, the constant line of a "User Defined" record or one line
// per point for any other record, so two such links in one pass write every point twice. A
// point's values come from the link labels alone: "PointID", "Feat Code" and the three "XYZ"
// components, the components formatted by the NORTH, EAST and ELEV formatters as distances
// with the formatters switched to plain numbers (ExportFormatting); every other field is
// empty: no cross link is followed and no "<Null>" written. The null rules apply to each
// field as it is laid out, after its decimals, and an over-long value keeps its first
// characters (FieldLayout).
//
// The output file is whole or not there: a definition that does not load, a stop or a cancel
// removes it.
#pragma once

#include "equationcalc.h"
#include "exporttarget.h"
#include "processtdf.h"

#include <stdint.h>

#include <string>

class VFmtParseAll;
class VObject;

namespace xchange {

class ExportFile;

class ReducedTextExport : public ProcessTDF {
public:
    explicit ReducedTextExport(const ExportTarget& target);
    ~ReducedTextExport() override;

    // Opens the output, loads the definition (file must be set) and writes every pass: 1 when
    // the whole file was written, 0 when not (after its messages; no file is left).
    uint32_t Run();

private:
    enum class Step { Go, Stop };

    Step WriteUserDefined(size_t link);
    Step WritePoints(size_t link, ExportProgress& progress);
    void GiveValues(VObject* point);
    std::string Coordinate(uint32_t formatterType, double value) const;
    void EvaluateEquations();
    Step WriteLine(size_t link, bool nullRules);

    ExportTarget target_;
    Equation_Calc* evaluator_ = nullptr;
    VFmtParseAll* units_ = nullptr;
    ExportFile* output_ = nullptr;
    std::string line_;
};

} // namespace xchange
