/*
 * Copies the field book's reduction properties into a plain struct. As a refused read gives 0, a
 * refused flag comes out as off, even where the struct's default is true.
 */
#include "reductionsettings.h"

#include "recordaccess.h"

#include "reducer/refraction.h"

#include "objserver/classids.h"
#include "recschema/fieldbook.h"

using namespace reducer;

ReductionSettings ReadReductionSettings(VFieldBook* fieldBook) {
    VRtti* book = static_cast<VRtti*>(static_cast<VObject*>(fieldBook));
    const uint32_t fb = ClassId::VFieldBook;
    ReductionSettings s;
    s.calibrated = ReadU32(book, fb, FieldBookProp::Calibrated) != 0;
    // While the flag is 0 the value isn't read and the struct's default stands; the PPM and scale
    // factor below follow the same pattern.
    if (ReadU32(book, fb, FieldBookProp::ApplyPrismConstant))
        s.prismConstant = RealOrZero(ReadReal(book, fb, FieldBookProp::PrismConstant));
    if (ReadU32(book, fb, FieldBookProp::ApplyPPMCorrection))
        s.ppm = ReadS16(book, fb, FieldBookProp::PPMCorrection);
    s.atmosphereCorrection = ReadU32(book, fb, FieldBookProp::AtmosphereCorr) != 0;
    s.curvatureRefractionCorrection = ReadU32(book, fb, FieldBookProp::CurvRefractionCorr) != 0;
    s.seaLevelCorrection = ReadU32(book, fb, FieldBookProp::SeaLevelCorr) != 0;
    if (ReadU32(book, fb, FieldBookProp::ApplyScaleFactor)) {
        const double scale = ReadReal(book, fb, FieldBookProp::ScaleFactor);
        // A null becomes 1 and not 0 as for the prism constant, because a factor of 0 would wipe
        // out whatever it multiplies.
        s.scaleFactor = IsNull(scale) ? 1.0 : scale;
    }
    s.planeCurvatureCorrection = ReadU32(book, fb, FieldBookProp::PlaneCurvatureCorr) != 0;
    s.horizontalAngleDirection = static_cast<int32_t>(ReadU32(book, fb, FieldBookProp::HorizontalAngle));
    s.refractionConstant = RefractionConstantOf(ReadU32(book, fb, FieldBookProp::RefractionConstant)).k;
    return s;
}
