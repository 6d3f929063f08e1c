// What every concrete class of the schema has alike: the place of its metaclass, its
// factory, Destroy and GetMetaClass, the test of a Copy source and the binding to its row
// of the class table.
//
//   class CRecNote final : public SchemaClass<CRecNote, CRecBaseT<VRecNote>> { ... };
//   SchemaClassRegistration gRegistration(BindingOf<CRecNote>(ClassId::VRecNote, kRecNoteTable));
//
// The concrete class is constructed from the factory's "made for loading" flag: true when
// the object is made for Persist to fill next, so the constructor leaves out the record type
// and the class's own defaults.
#pragma once

#include "base/schemaobject.h"
#include "server/registration.h"

#include <new>

// The factory's default flag: its low byte set asks for an object that Persist fills next.
inline bool IsMadeForLoading(uint32_t defaultFlag) {
    return (defaultFlag & 0xFF) != 0;
}

template <class Derived, class Base>
class SchemaClass : public Base {
public:
    static VMetaClass* metaClass;

    // A creation record is accepted and not read.
    static VObject* Create(uint32_t defaultFlag, void*) {
        Derived* object = new (std::nothrow) Derived(IsMadeForLoading(defaultFlag));
        return object ? object->Impl() : nullptr;
    }

    void Destroy() override { delete static_cast<Derived*>(this); }
    VMetaClass* GetMetaClass() override { return metaClass; }

protected:
    // The implementation the class builds on, for calling the level below it.
    using BaseLevel = Base;

    SchemaClass() = default;
    ~SchemaClass() = default;

    // The source as this class when it is an object of this class, else null.
    static Derived* SameClass(VObject* source) {
        return metaClass && IsObjectOfClass(source, metaClass->GetId()) ? static_cast<Derived*>(source)
                                                                        : nullptr;
    }
};

template <class Derived, class Base>
VMetaClass* SchemaClass<Derived, Base>::metaClass = nullptr;

template <class C, size_t N>
SchemaClassBinding BindingOf(uint32_t classId, const PropertyTable<N>& properties) {
    return SchemaClassBinding{classId, &C::Create, properties.list, properties.Count(), &C::metaClass};
}
template <class C>
SchemaClassBinding BindingOf(uint32_t classId) {
    return SchemaClassBinding{classId, &C::Create, nullptr, 0, &C::metaClass};
}
