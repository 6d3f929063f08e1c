// Cell mechanics: the short-lived objects that the tree grid makes for one cell whenever it
// has to do something with it. A mechanic finds the object and property behind the cell (the
// target walk through the cell's path), shows the value as text, parses typed text back into a
// value, copies it to and pastes it from the clipboard and writes a changed value through an
// undoable action. One class per kind of value: enumerations, strings, the composite values
// (date and time, GPS second, latitude/longitude/height: cells that show one component each
// and are edited as one group), XYZ triples (one component a cell, written alone), and the
// plain mechanic for every other type the unit settings format.
//
// Values travel in 24-byte buffers, the size of the largest value type; only the first
// TyGetSize bytes of the value type count.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "bookedit/celldescr.h"

class ClipboardSession;
class STreeEdit;
class VDB;
class VEnumInfo;
class VObject;
class VRtti;
class VTransformSequence;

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

    // The value may be changed: the cell's editable flag is set (rows put in read-only lose
    // it), the property is not read-only and the grid does not keep the row as it is.
    bool MayChange() const;
    // Edited in place and pasted into: the value flag is set and the value may be changed.
    bool MayEdit() const;
    // Cut or emptied: the value may be changed and the property may be null.
    bool MayClear() const;
    // The label, "[n]" for an array property, ": "; empty without the value flag.
    std::string LabelPrefix() const;
    // The prefix followed by the value's text, at most 80 characters.
    std::string CellText();

    virtual void CancelEdit();
    virtual void FinishEdit();
    virtual bool Format(const void* value, char* buffer, uint32_t length);
    virtual std::string GetLabel();
    virtual void GetText(char* buffer, uint32_t length);
    // Turns a shown value into its stored form; false when it has none (nothing is written).
    virtual bool PrepareWrite(void* value) { return true; }
    virtual bool IsComposite() const { return false; }
    virtual bool Parse(const char* text, void* value);
    // The end of in-place editing with the editor's text: unchanged values close the editor,
    // unparsable ones keep it open, changed ones are validated and written.
    virtual void Commit(const char* text);
    virtual void AfterRead(void* value) {}

    // The clipboard, open on the tree window for the call. A paste writes only a value that
    // parses and validates for the target; CanPaste answers whether Paste would write.
    virtual void CopyText(ClipboardSession& clipboard, const void* value);
    virtual bool CanPaste(ClipboardSession& clipboard);
    virtual bool Copy(ClipboardSession& clipboard);
    virtual bool Cut(ClipboardSession& clipboard);
    virtual bool Paste(ClipboardSession& clipboard);
    // Writes the empty value (the null of the value type) with the description "Cut".
    virtual bool Clear();

    // Components of composite and XYZ values; none for the other mechanics.
    virtual uint32_t ComponentCount() const { return 0; }
    bool FormatComponent(uint32_t component, const void* value, char* buffer, uint32_t length);
    bool ParseComponent(uint32_t component, const char* text, void* value);
    // The stored value as the cells show it (AfterRead applied).
    void ReadShown(void* value) { Read(value); }
    // The end of a composite group's edit with the value its cells show: written (validated,
    // with undo) when its stored form differs from the stored value.
    void CommitShownValue(void* value);

protected:
    // Where a component lives in the value buffer, its value type and its label string.
    struct ComponentDef {
        uint32_t offset;
        uint32_t type;
        unsigned label;
        const char* standIn;
    };
    virtual bool GetComponent(uint32_t component, ComponentDef& def) const { return false; }
    // The value that a paste of the clipboard would store; false when it holds none that parses.
    virtual bool PastedValue(ClipboardSession& clipboard, void* value);
    bool Validates(const void* value);
    // The reasons a typed text or value is refused, with the cell's label; the editor stays
    // open for a correction.
    void RefuseText(const char* text);
    void RefuseValue(const void* value, const char* typed);
    std::string RefusalText(unsigned id, const char* standIn, const std::string& typed);
    // The cell's stored value as text, or the empty value of its type when it has none: the
    // form a typed value takes.
    std::string ExampleText();

    CellMechanic(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell);

    // Reads the stored value (null of the type without a target); false when no value came.
    bool ReadRaw(void* value);
    bool Read(void* value);
    // typed: the text the value came from (none: the value's own text).
    void ValidateAndWrite(const void* value, const char* typed = nullptr);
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
    void CopyText(ClipboardSession& clipboard, const void* value) override;
    bool CanPaste(ClipboardSession& clipboard) override;
    bool Copy(ClipboardSession& clipboard) override;
    bool Cut(ClipboardSession& clipboard) override;
    bool Paste(ClipboardSession& clipboard) override;
    bool Clear() override;

private:
    // The clipboard's text as a new string reference of the caller's; none without text.
    VString* PastedString(ClipboardSession& clipboard);
    bool WriteString(const char* text, unsigned descriptionId);
};

// The component cells of XYZ values: one component a cell ("Easting", "Northing",
// "Elevation" as distances), parsed into the stored triple and written alone.
class CellMechanicXYZ : public CellMechanic {
public:
    CellMechanicXYZ(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell)
        : CellMechanic(grid, binding, cell) {}
    bool Format(const void* value, char* buffer, uint32_t length) override;
    bool Parse(const char* text, void* value) override;
    std::string GetLabel() override;
    uint32_t ComponentCount() const override { return 3; }

protected:
    bool GetComponent(uint32_t component, ComponentDef& def) const override;
};

// Cells that show one component of a composite value each; the cells of one value form a
// group that the tree grid highlights and writes as one value.
class CellMechanicComposite : public CellMechanic {
public:
    bool IsComposite() const override { return true; }
    void CancelEdit() override;
    void FinishEdit() override;
    bool Format(const void* value, char* buffer, uint32_t length) override;
    bool Parse(const char* text, void* value) override;
    std::string GetLabel() override;
    // Shows the typed component in every cell of the group; the group is written later.
    void Commit(const char* text) override;
    void CopyText(ClipboardSession& clipboard, const void* value) override;

protected:
    CellMechanicComposite(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell)
        : CellMechanic(grid, binding, cell) {}
    bool PastedValue(ClipboardSession& clipboard, void* value) override;
    // The value of the clipboard's text: the components separated by tabs, all of them.
    bool ValueFromText(ClipboardSession& clipboard, void* value);
};

// DATETIME: a date (bytes 0-3) and a time (bytes 4-7).
class CellMechanicDateTime : public CellMechanicComposite {
public:
    CellMechanicDateTime(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell)
        : CellMechanicComposite(grid, binding, cell) {}
    uint32_t ComponentCount() const override { return 2; }

protected:
    bool GetComponent(uint32_t component, ComponentDef& def) const override;
};

// GPSSECOND: stored as seconds, shown and edited as a date and a time. Its registered
// clipboard format carries the stored seconds; a paste takes DATETIME's format or the text.
class CellMechanicGpsSecond : public CellMechanicDateTime {
public:
    CellMechanicGpsSecond(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell)
        : CellMechanicDateTime(grid, binding, cell) {}
    void AfterRead(void* value) override;
    bool PrepareWrite(void* value) override;

protected:
    bool PastedValue(ClipboardSession& clipboard, void* value) override;
};

// LLH: latitude, longitude and height, or, under a transformation that puts out grid
// coordinates, the easting, northing and elevation that its forward chain gives (in the unit
// settings' "NorthFirst" order). The stored value stays geodetic: the registered clipboard
// format carries it unchanged, typed and pasted grid values go through the inverse chain.
class CellMechanicLLH : public CellMechanicComposite {
public:
    CellMechanicLLH(STreeEdit& grid, ItemDescr* binding, const CellDescr& cell);
    uint32_t ComponentCount() const override { return 3; }
    void AfterRead(void* value) override;
    bool PrepareWrite(void* value) override;
    bool HasTransformation() const { return sequence_ != nullptr; }
    bool HasGridOutput() const { return gridOutput_; }

protected:
    bool GetComponent(uint32_t component, ComponentDef& def) const override;

private:
    VTransformSequence* sequence_ = nullptr;
    bool gridOutput_ = false;
    bool northFirst_ = false;
};
