// CalcDialog: "Calculate Parameters" (dialog 600), where the user types at least three common
// points on both sides of a calculated datum's node (grid 601: latitude, longitude, height of
// the sequence's input side, then its output side, geodetic or north, east, elevation). OK
// carries each side to the node, converts it to earth-centred coordinates on the ellipsoid in
// force there, solves the seven parameters and writes them into the datum (properties 3-9 of
// class 0x1405); only then does the dialog close. Every refusal shows a warning and leaves the
// datum as it was.
//
// Sides: the source points go forward through the nodes before the node, the destination
// points back through the nodes after it. Without a sequence the source side is on WGS84 and
// the destination side on the datum's own ellipsoid; a node index at or past the sequence's
// end (a node still being added) carries the source points through the whole sequence and
// leaves the destination points geodetic on the datum's own ellipsoid.
#pragma once

#include <stdint.h>

#include <vector>

#include "framework/dialog.h"
#include "framework/sspread.h"
#include "geoxform/xform.h"
#include "objserver/fmtparse.h"
#include "sevenparams.h"

class CalcDialog : public SDialog {
public:
    // The dialog owns none of the objects; sequence may be null.
    CalcDialog(TWindow* parent, VFmtParseAll* formatters, VTransformSequence* sequence,
               VCalculatedDatum* datum, uint16_t nodeIndex);

    bool Find(TEventInfo& event) override;

    static constexpr int kColumns = 6;
    static constexpr int kRows = 20;
    static constexpr int kMaxCellText = 40;

protected:
    void SetupWindow() override;
    bool CanClose() override;

private:
    // The entry grid: Tab past the last cell moves on to OK, Shift+Tab before the first to Help.
    class EntryGrid : public SSpread {
    public:
        EntryGrid(CalcDialog* dialog);
        bool Find(TEventInfo& event) override;

    private:
        void TabNext();
        void TabPrevious();
        CalcDialog* dialog_;
        static const TResponse Responses[];
    };

    // Whether columns 4-6 hold north, east and elevation rather than geodetic coordinates.
    bool DestinationIsPlane() const;
    bool DestinationRunsBack() const; // through the nodes after the node
    // Whether the sequence ends in the calculated Helmert plane, whose triple is (north, east,
    // elevation); every other grid triple is (easting, northing, height).
    bool OutputIsNorthFirst() const;
    void SetUpGrid();
    void SetHeaders();
    void SetColumnWidths();
    int CountPoints() const;
    // The six values of a row; false with the failing column in badColumn.
    bool ReadRow(int row, double values[kColumns], int* badColumn) const;
    CommonPoint ToCommonPoint(const double values[kColumns]) const;
    void Warn(unsigned stringId);

    EntryGrid* grid_;
    VFmtParseAll* formatters_;
    VTransformSequence* sequence_;
    VCalculatedDatum* datum_;
    uint16_t nodeIndex_;
};
