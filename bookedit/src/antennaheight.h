// AntennaHgtChange: carries a measured antenna height into the GPS observations that follow
// its antenna height record (ANTHT), up to the next one. The height given to them is the
// vertical height of the antenna phase centre: H + offset for a height measured vertically,
// sqrt(H^2 - radius^2) + offset for one measured along the slant to the antenna's rim, with
// the method, radius and vertical offset (whole millimetres) of the last GPS instrument record
// before the antenna height record (Vertical, 0 and 0 when there is none). A slant height
// shorter than the radius has no vertical height: the observations keep theirs.
#pragma once

#include <stdint.h>

class FBTab;
class VDB;

// The vertical antenna height in metres for a measured height, a method (0 vertical, 1 slant)
// and the antenna's radius and vertical offset in millimetres; false when a slant height is
// below the radius.
bool VerticalAntennaHeight(double measured, uint32_t method, int32_t radius, int32_t offset, double* out);

class IProcessChange {
public:
    virtual bool ProcessChange() = 0;
};

class AntennaHgtChange final : public IProcessChange {
public:
    AntennaHgtChange(VDB* database, FBTab* page, int32_t recordId, double antennaHeight)
        : database_(database), page_(page), recordId_(recordId), antennaHeight_(antennaHeight) {}
    // True when the field book's records were walked.
    bool ProcessChange() override;

private:
    VDB* database_;
    FBTab* page_;
    int32_t recordId_;
    double antennaHeight_;
};
