// Cell mechanics: the short-lived objects that the tree grid makes for one cell whenever it
// has to do something with it. A mechanic finds the object and property behind the cell (the
// target walk through the cell's path), shows the value as text, parses typed text back into a
// value and writes a changed value through an undoable action. One class per kind of value:
// enumerations, strings, and the plain mechanic for every type the unit settings format.
//
// Values travel in 24-byte buffers, the size of the largest value type; only the first
// TyGetSize bytes of the value type count.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "bookedit/celldescr.h"

class STreeEdit;
class VDB;
class VEnumInfo;
class VObject;
class VRtti;

constexpr uint32_t kValueBufferSize = 24;

// The object that owns a cell's final property: a database object fetched for as long as the
// pointer lives (released through the database at the end), or an object in memory.
class ObjectPointer {
public:
    ObjectPointer() = default;
    ObjectPointer(VDB* database, VObject* fetched);
    explicit ObjectPointer(VRtti* object) : object_(object) {}
    ~ObjectPointer();
    ObjectPointer(ObjectPointer&& other) noexcept;
    ObjectPointer& operator=(ObjectPointer&& other) noexcept;
    ObjectPointer(const ObjectPointer&) = delete;
    ObjectPointer& operator=(const ObjectPointer&) = delete;

    VRtti* Get() const { return object_; }
    bool IsDatabaseObject() const { return database_ != nullptr; }
    VDB* Database() const { return database_; }

private:
    void Reset();

    VDB* database_ = nullptr;
    VRtti* object_ = nullptr;
};

// The object id of a database object (its "Object ID" property), or the null id.
int32_t DatabaseObjectId(VRtti* object);
bool IsDatabaseObject(VRtti* object);

class CellMechanic {
public:
    // The mechanic for the cell's value type.
    static std::unique_ptr<CellMechanic> Make(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell);
    virtual ~CellMechanic() = default;

    const CellDescr& Cell() const { return cell_; }
    ItemDescr* Binding() const { return binding_; }
    uint32_t FinalClass() const { return finalClass_; }
    uint16_t FinalIndex() const { return finalIndex_; }
    uint32_t Element() const { return element_; }
    uint32_t ValueType() const { return valueType_; }
    // The target as found when the mechanic was made; none when the walk ended early.
    VRtti* Target() const { return target_.Get(); }
    bool HasTarget() const { return target_.Get() != nullptr; }
    // The cell-index key; false without a target.
    bool GetKey(CellKey& key) const;
    // The enumeration of an enumeration-typed property, else none.
    VEnumInfo* Enumeration() const;

    // The value flag is set and the property is not read-only.
    bool MayEdit() const;
    // The label, "[n]" for an array property, ": "; empty without the value flag.
    std::string LabelPrefix() const;
    // The prefix followed by the value's text, at most 80 characters.
    std::string CellText();

    virtual void CancelEdit();
    virtual void FinishEdit();
    virtual bool Format(const void* value, char* buffer, uint32_t length);
    virtual std::string GetLabel();
    virtual void GetText(char* buffer, uint32_t length);
    virtual void PrepareWrite(void* value) {}
    virtual bool IsComposite() const { return false; }
    virtual bool Parse(const char* text, void* value);
    // The end of in-place editing with the editor's text: unchanged values close the editor,
    // unparsable ones keep it open, changed ones are validated and written.
    virtual void Commit(const char* text);
    virtual void AfterRead(void* value) {}

protected:
    CellMechanic(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell);

    // Reads the stored value (null of the type without a target); false when no value came.
    bool ReadRaw(void* value);
    bool Read(void* value);
    void ValidateAndWrite(const void* value);
    // Writes the value with an undoable action described by the string id.
    bool Write(const void* value, unsigned descriptionId);

    STreeEdit& grid_;
    ItemDescr* binding_;
    CellDescr cell_;

private:
    void FindTarget();

    ObjectPointer target_;
    uint32_t finalClass_ = 0;
    uint16_t finalIndex_ = 0;
    uint32_t element_ = 0;
    uint32_t valueType_ = 0;
};

class CellMechanicEnum : public CellMechanic {
public:
    CellMechanicEnum(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell)
        : CellMechanic(grid, binding, cell) {}
    bool Format(const void* value, char* buffer, uint32_t length) override;
    bool Parse(const char* text, void* value) override;
};

class CellMechanicString : public CellMechanic {
public:
    CellMechanicString(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell)
        : CellMechanic(grid, binding, cell) {}
    bool Format(const void*, char*, uint32_t) override { return false; }
    void GetText(char* buffer, uint32_t length) override;
    bool Parse(const char*, void*) override { return false; }
    void Commit(const char* text) override;
};
