// The antenna height propagation of an ANTHT record into the GPS observations after it.
#include "antennaheight.h"

#include <math.h>

#include <vector>

#include "dbstore/dbstore.h"
#include "fbinterface.h"
#include "fbtab.h"
#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "pointid.h"
#include "recschema/fieldbook.h"
#include "recschema/recbase.h"
#include "recschema/recgpsobs.h"
#include "recschema/recgpssetup.h"
#include "recschema/recordtypes.h"

namespace {

// Walks a field book's records in number order, keeping the method, radius and offset of the
// latest instrument record until it meets the record with the given id. There the measured height
// is turned into a vertical one, once, and that value is written into each RecGPSObs record until
// the next RecGPSAntenna record stops the walk. Drawing of the page is held off for the whole
// walk.
constexpr double kMillimetre = 0.001;

// The page does not paint while the observations change, and paints them all afterwards.
class HeldUpdates {
public:
    explicit HeldUpdates(FBTab* page) : page_(page) {
        if (page_ && page_->GetHandle()) page_->SendMessage(WM_SETREDRAW, FALSE);
    }
    ~HeldUpdates() {
        if (!page_ || !page_->GetHandle()) return;
        page_->SendMessage(WM_SETREDRAW, TRUE);
        InvalidateRect(page_->GetHandle(), nullptr, TRUE);
    }

private:
    FBTab* page_;
};

} // namespace

bool VerticalAntennaHeight(double measured, uint32_t method, int32_t radius, int32_t offset, double* out) {
    if (method != 1) {
        *out = measured + kMillimetre * offset;
        return true;
    }
    double rim = kMillimetre * radius;
    // The measured height is the hypotenuse and the rim radius one leg: 2.000 m with a radius of
    // 150 mm gives 4 - 0.0225 = 3.9775, so about 1.994 m before the offset is added.
    double square = measured * measured - rim * rim;
    // Written as a negation so that a NaN is refused as well; *out is left untouched then. A
    // height equal to the radius passes and yields the offset alone.
    if (!(square >= 0)) return false;
    *out = sqrt(square) + kMillimetre * offset;
    return true;
}

bool AntennaHgtChange::ProcessChange() {
    if (!database_ || !page_) return false;
    HeldUpdates held(page_);
    std::vector<int32_t> ids = RecordIdsInNumberOrder(database_, page_->GetFieldBookId());
    if (ids.empty()) return false;
    uint32_t method = 0;
    int32_t radius = 0, offset = 0;
    bool after = false;
    double height = 0;
    bool usable = false;
    for (int32_t id : ids) {
        VObject* object = database_->GetObject(id, 0);
        if (!object) continue;
        VRtti* record = static_cast<VRtti*>(object);
        int32_t type = 0;
        SvrGetPropValue(record, ClassId::VRecBase, RecBaseProp::RecordType, &type);
        bool end = false;
        if (id == recordId_) {
            after = true;
            // The setup values are final here, because the instrument branch below requires
            // !after; later instrument records do not alter the height.
            usable = VerticalAntennaHeight(antennaHeight_, method, radius, offset, &height);
        } else if (!after && type == RecordType::RecGPSInst) {
            SvrGetPropValue(record, ClassId::VRecGPSInst, RecGPSInstProp::AntennaMeasMethod, &method);
            SvrGetPropValue(record, ClassId::VRecGPSInst, RecGPSInstProp::Radius, &radius);
            SvrGetPropValue(record, ClassId::VRecGPSInst, RecGPSInstProp::VerticalOffset, &offset);
        } else if (after && type == RecordType::RecGPSAntenna) {
            end = true;
        } else if (after && usable && type == RecordType::RecGPSObs) {
            SvrSetPropValue(record, ClassId::VRecGPSObs, RecGPSObsProp::AntennaHeight, &height);
        }
        // Released before the break, so the record that ends the walk is given back too.
        database_->ReleaseObject(object);
        if (end) break;
    }
    return true;
}
