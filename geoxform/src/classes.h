// The class and enumeration descriptors of the library and the metaclass slots registration
// fills. Each class's source defines its descriptors; registration.cpp lists them all in one
// table, in the order the library introduces them.
#pragma once

#include "objserver/classserver.h"
#include "objserver/classdescription.h"
#include "objserver/classids.h"
#include "xformbase.h"

namespace xfm {

// A concrete class: its descriptor and the metaclass its GetMetaClass answers.
struct ConcreteClass {
    ClassDescriptor* descriptor;
    VMetaClass** meta;
};

extern ClassDescriptor gXFormBaseClass;
extern ClassDescriptor gTransformClass;
extern ClassDescriptor gDatumClass;
extern ClassDescriptor gProjectionBaseClass;
extern ClassDescriptor gProjectionClass;

extern ConcreteClass gEllipsoid;
extern ConcreteClass gXFormStream;
extern ConcreteClass gTransformSequence;
extern ConcreteClass gShiftRotateScaleXForm;
extern ConcreteClass gShiftRotateXForm;
extern ConcreteClass gShiftXForm;
extern ConcreteClass gHongKongXForm;
extern ConcreteClass gDatumAndEllipsoid;
extern ConcreteClass gDatumShiftRotateScale;
extern ConcreteClass gDatumShiftRotate;
extern ConcreteClass gDatumShift;
extern ConcreteClass gUserDatum;
extern ConcreteClass gCalculatedDatum;
extern ConcreteClass gTransverseMercator;
extern ConcreteClass gUTM;
extern ConcreteClass gObliqueMercator;
extern ConcreteClass gLambert2Parallel;
extern ConcreteClass gDoubleStereoGraphic;
extern ConcreteClass gPlaneProjection;
extern ConcreteClass gXFormHelm;

extern const EnumDescriptor gEllipsoidTypesEnum;
extern const EnumDescriptor gHemisphereEnum;
extern const EnumDescriptor gCoordSystemTypesEnum;

// A factory's object through its Impl, as every factory answers it.
template <typename T>
VObject* Made(T* object) {
    return object ? object->Impl() : nullptr;
}

// The factory of a node class whose constructor takes the way it is made.
template <class T>
VObject* CreateNode(uint32_t defaultFlag, void* record) {
    return Made(new T(HowMade(defaultFlag, record)));
}

// A concrete class of a level that further classes derive from: it answers its own metaclass
// and frees itself as what it is.
template <class Base, ConcreteClass* Class>
class Concrete final : public Base {
public:
    explicit Concrete(Creation how) : Base(how) {}
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return *Class->meta; }
};

// The property tables the datum shifts and the plane shifts share, each over its slice of
// XfSevenParams: ShiftX, ShiftY, ShiftZ (metres); X-, Y-, ZAxisRotation (radians, notify);
// ScaleFactor.
extern const PropertyTable<3> kShiftTable;
extern const PropertyTable<3> kRotationTable;
extern const PropertyTable<1> kScaleTable;

} // namespace xfm
