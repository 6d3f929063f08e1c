// The definition reader: one direction ("Import" or "Export") of a user-defined text format
// definition (a "*.TDF" document of the hierarchical INI library) turned into the model that
// the text-format engines and the equation evaluator work from. Every name of the definition
// is resolved against the record classes the object server knows, so that each field of the
// format ends up bound to a record class, a property index and a value type.
//
// ImprtFile holds the open document and the direction; the converter that owns the engine
// opens and closes the document. ProcessTDF adds the owner window of its messages, the scalar
// settings and seven ordered lists, each with a cursor of its own. Texts have no fixed widths.
#pragma once

#include "nestcfg/nestcfg.h"

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

class VMetaClass;

namespace xchange {

class ImprtFile {
public:
    HINIFILE file = nullptr;
    bool importing = false;
    bool exporting = false;
};

// An ordered list with a cursor: First and Next walk it, Current is the item under the cursor.
template <class Item>
class ModelList {
public:
    Item* First() {
        cursor_ = 0;
        return Current();
    }
    Item* Next() {
        if (cursor_ < items.size()) ++cursor_;
        return Current();
    }
    Item* Current() { return cursor_ < items.size() ? &items[cursor_] : nullptr; }
    std::vector<Item> items;

private:
    size_t cursor_ = 0;
};

struct RecordLink {
    uint32_t passNumber = 0; // the leading digits of the pass's name (at most six)
    uint32_t pass = 0;       // the pass's place in the run, from 1 (passes run by number)
    std::string passName;    // the pass's own section name, by which its links are found
    std::string recordName, identifier;
    uint32_t ignoreCase = 0, live = 0, variableFieldOrder = 0;
    uint32_t classId = 0; // 0: no record class has that description
    std::string classDescription;
};

struct LayoutElement {
    std::string recordName, elementName, alias;
    bool isField = false, isSeparator = false, isGroup = false;
};

struct FieldEntry {
    bool isField = false, isSeparator = false, isGroup = false;
    bool unlinked = false;
    std::string recordName, fieldName, tag;
    uint32_t tagIgnoreCase = 0, terminated = 0, fixed = 0, fixedLength = 0;
    std::string terminator;
    uint32_t terminatorIsGroup = 0;
    std::string terminatorGroup; // the group's name when terminatorIsGroup
    std::string dataType, full, right, left, alignment, setMissingTo, value, decimals, ifNullExport,
        exportValue;
    uint32_t classId = 0;
    std::string linkLabel, propertyName;
    uint32_t valueType = 0;
    uint16_t propertyIndex = 0;
    std::string valueText;
    bool crossLink = false;
    std::string crossSource, crossValue;
    bool isEquation = false;
    std::string equation;
    uint32_t warned = 0;
    bool hasTextConstant = false;
    std::string textConstant;
};

struct PropertyEntry {
    uint32_t classId = 0;
    std::string classDescription;
    uint32_t levelClassId = 0;
    std::string levelDescription;
    uint32_t valueType = 0;
    uint16_t propertyIndex = 0;
    std::string label, name, valueText;
};

struct SourceField {
    std::string record, field, extra;
};

struct EquationLink {
    uint32_t recordClassId = 0, classId = 0;
    std::string classDescription, label, name;
    uint32_t valueType = 0;
    uint16_t propertyIndex = 0;
    std::string equation;
};

struct GroupSeparator {
    std::string group, separator;
};

class ProcessTDF : public ImprtFile {
public:
    explicit ProcessTDF(HWND owner = nullptr) : owner_(owner) {}
    virtual ~ProcessTDF() = default;
    ProcessTDF(const ProcessTDF&) = delete;
    ProcessTDF& operator=(const ProcessTDF&) = delete;

    // Reads the model; false when a required section or subsection is missing, after its
    // message (a warning box over the owner window).
    bool LoadDefinition();
    // The run of field entries that belongs to a record link (one entry per layout element of
    // the link, in layout order): the index of its first entry and how many there are.
    void EntriesOfLink(size_t link, size_t& first, size_t& count) const;

    std::string fileType;
    uint32_t header = 0, footer = 0;
    std::string recordFraming, fixedRecordLength, terminatorName;
    std::string terminatorFirst, terminatorSecond; // the record terminator's characters
    uint32_t multiline = 0, fieldsTagged = 0, fieldsVariable = 0, fieldsOptional = 0;
    bool severalRecords = false;
    bool separatorsInUse = false;
    uint32_t passCount = 0; // the passes of the direction read; RecordLink::pass runs 1 to it

    ModelList<RecordLink> recordLinks;
    ModelList<LayoutElement> layout;
    ModelList<FieldEntry> fieldEntries;
    ModelList<PropertyEntry> properties;
    ModelList<SourceField> sources;
    ModelList<EquationLink> equations;
    ModelList<GroupSeparator> groups;

protected:
    HWND owner_;

private:
    struct LinkElements {
        size_t first, count; // the link's own run of layout elements
    };
    bool Fail(unsigned message);
    void BuildExportSources();
    bool ReadDescription();
    bool ReadRecordFraming();
    bool ReadFieldFlags();
    bool ReadPasses();
    uint32_t LookUpClass(const std::string& description);
    void AddProperties(VMetaClass* meta);
    bool ReadLayouts();
    bool MakeFieldEntries();
    bool MakeFieldEntry(const RecordLink& link, const LayoutElement& element);
    // The separator or terminator of that name: false after its message; group set when the
    // name is not a separator and the definition has groups.
    bool ResolveSeparator(const std::string& name, std::string& separator, bool& group);
    void BindImport(const RecordLink& link, const LayoutElement& element, FieldEntry& entry);
    void BindExport(const RecordLink& link, const LayoutElement& element, FieldEntry& entry);
    bool ReadGroups();

    HINISECTION recordSection_ = nullptr;
    HINISECTION fieldSection_ = nullptr;
    std::vector<LinkElements> linkElements_;
};

} // namespace xchange
