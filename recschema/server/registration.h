// How the record schema's classes and enumerations reach the object server.
//
// One table (classtable.cpp) names all 77 classes in their registration order, with each
// class's identity: class id, interface name, base, description string. The object server
// receives the classes in that order whatever order the library's files are linked in. Each
// class file binds its implementation to its row by class id with one SchemaClassRegistration
// (factory, property table, metaclass place); the binding only fills the row, so its static
// initialiser may run in any order. A row that no file binds registers the class without a
// factory and without properties.
//
// Writing a record class: see base/recbase.h.
#pragma once

#include "objserver/classdescription.h"
#include "objserver/objserver.h"

#include <stddef.h>

const size_t kSchemaEnumCount = 34;
const size_t kSchemaClassCount = 77;

// Registration order: each node goes to the head of its list when the library loads.
extern EnumRegNode gSchemaEnumNodes[kSchemaEnumCount];
extern ClassRegNode gSchemaClassNodes[kSchemaClassCount];

// The library's registration lists and flags, as GetClassServerInfo hands them over.
ClassServerInfo* FillSchemaClassServerInfo(ClassServerInfo* info);

// The module whose string table holds the schema's labels.
HINSTANCE SchemaModule();

// A level's property table, its rows checked against the level's data block at compile time
// (every row named, every offset inside the block):
//   constexpr auto kTargetTable = LevelTable<TargetData, kTargetDescriptors>();
template <class Data, const auto& Rows>
constexpr auto LevelTable() {
    constexpr size_t kRows = sizeof(Rows) / sizeof(Rows[0]);
    static_assert(RowsFitBlock(Rows, sizeof(Data)), "a row without a name or outside its data block");
    return PropertyTable<kRows>(Rows);
}

struct SchemaClassBinding {
    uint32_t classId;
    SvrFactory factory;
    const PropDescriptor* const* properties;
    uint16_t propertyCount;
    VMetaClass** metaClassSlot; // receives the class's metaclass at registration
};

// Binds an implementation to its row of the class table; a static object of each class file.
class SchemaClassRegistration {
public:
    explicit SchemaClassRegistration(const SchemaClassBinding& binding);
};
