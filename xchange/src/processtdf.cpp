// The definition reader.
#include "processtdf.h"

#include "props.h"
#include "strings.h"
#include "tdfvalues.h"
#include "texts.h"

#include "objserver/classids.h"
#include "objserver/objserver.h"
#include "recschema/recbase.h"

#include <algorithm>
#include <utility>

#include <ctype.h>
#include <string.h>

#include <functional>

namespace xchange {

namespace {

// Turns one direction of a format definition into record links, layout elements and field entries,
// tying a linked field to a class id, a property index and a value type. LoadDefinition drives the
// steps in a fixed order, because the section handles and record links found early are what the
// layout and binding steps look names up in. ReadText, ReadFlag and Sub accept a null section and
// answer an empty text, 0 or null, so lookups can be chained. A step that fails shows its message
// and answers false, which ends the load with the lists filled only that far.
constexpr uint32_t kEnumType = 10, kStringType = 14, kDistanceType = 22;
constexpr size_t kEntrySize = 2048;
// Labels a link may use besides the real property labels: AddProperties lists them for the reduced
// point, and BindExport gives them the distance type and index 0.
const char* const kPseudoFields[] = {"XYZ Northing", "XYZ Easting", "XYZ Elevation"};

// An absent section, an absent entry and an empty entry all come back as an empty text, so a
// caller cannot tell them apart.
std::string ReadText(HINISECTION section, const char* key) {
    HINIENTRY entry = section ? ini_FindEntry(section, key) : nullptr;
    if (!entry) return std::string();
    // Starts as an empty string, so a read that writes nothing still leaves terminated text to
    // return.
    char buffer[kEntrySize] = "";
    ini_GetEntryString(entry, buffer, sizeof buffer);
    return buffer;
}

// The value starts at 0, so a record or field without a section of its own reads as having the
// flag off.
uint32_t ReadFlag(HINISECTION section, const char* key) {
    int value = 0;
    if (section) ini_RetEntryData(section, key, &value, 1);
    return static_cast<uint32_t>(value);
}

std::string NameOf(HINISECTION section) {
    char buffer[kEntrySize] = "";
    ini_GetSectionName(section, buffer, sizeof buffer);
    return buffer;
}

// Null in gives null out: the binding code goes from direction to pass to record this way and
// needs a single test at the end of the chain.
HINISECTION Sub(HINISECTION section, const std::string& name) {
    return section ? ini_FindSubSection(section, name.c_str()) : nullptr;
}

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF: where char is signed, byte 0xC4 is -60 and must go in as 196.
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsRecordClass(VMetaClass* meta) {
    return !meta->IsAbstract() && meta->IsKindOf(ClassId::VRecBase);
}

// An enum property is reported under the one enum type, whatever type number its level gives;
// other properties keep their own.
uint32_t ValueTypeOf(VMetaClass* level, uint16_t index) {
    return level->IsPropEnum(index) ? kEnumType : level->GetPropType(index);
}

// The properties a definition may link: those of category below 8 of the class's own level,
// then of each base level up to (not including) VRecBase.
void ForEachLinkable(VMetaClass* meta, const std::function<void(VMetaClass*, uint16_t)>& visit,
                     bool ownOnly = false) {
    // The walk ends at VRecBase or at a class without a base. The index handed to visit counts
    // within the level, not within the whole class, so it means something only together with that
    // level.
    for (VMetaClass* level = meta; level && strcmp(level->GetName(), "VRecBase") != 0;
         level = level->GetBase()) {
        for (uint16_t index = 0; index < level->GetPropCount(); ++index)
            if (level->GetPropCategory(index) < 8) visit(level, index);
        // With ownOnly the walk ends after the first level, the class itself.
        if (ownOnly) break;
    }
}

// The last record class with that description, or none.
VMetaClass* RecordClassNamed(const std::string& description) {
    // The walk does not stop at a match, so of two classes with one description the later wins.
    // LookUpClass settles on the same one, which keeps a link's class id in step with the class
    // its fields are bound to.
    VMetaClass* found = nullptr;
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext())
        if (IsRecordClass(meta) && description == meta->GetDescription()) found = meta;
    return found;
}

} // namespace

// Returns false so that a step can warn and give up in one statement. A caller that gets false
// from another step passes it on without calling Fail again, or the user would see two boxes for
// one fault.
bool ProcessTDF::Fail(unsigned message) {
    Warn(owner_, OwnText(message));
    return false;
}

bool ProcessTDF::LoadDefinition() {
    if (exporting) BuildExportSources();
    // The order matters: ReadRecordFraming and ReadFieldFlags find the sections that later steps
    // search, ReadPasses makes the links that ReadLayouts walks, and MakeFieldEntries needs the
    // element runs ReadLayouts notes. The first false skips the rest. None of the steps clears a
    // list, so a second load on the same object would add to the first.
    if (!ReadDescription() || !ReadRecordFraming() || !ReadFieldFlags() || !ReadPasses() || !ReadLayouts() ||
        !MakeFieldEntries())
        return false;
    // The flag is set while the field entries are made, so this test has to come after
    // MakeFieldEntries. A definition that uses no separator loads without its groups being read.
    return !separatorsInUse || ReadGroups();
}

// One item per own property of every record class whose new object is a live record, then
// the closing item.
void ProcessTDF::BuildExportSources() {
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        if (!IsRecordClass(meta)) continue;
        // Whether a class is live is a property value of an object, not a trait of the class, so a
        // fresh object is made just to read its initial value. It is deleted before the test, so a
        // skipped class leaves nothing behind.
        VObject* object = SvrCreateObject(meta->GetId(), nullptr);
        uint32_t live = GetU32(object, ClassId::VRecBase, RecBaseProp::LiveRecord);
        SvrDeleteObject(object);
        if (!live) continue;
        ForEachLinkable(
            meta,
            [&](VMetaClass* level, uint16_t index) {
                sources.items.push_back({meta->GetDescription(), level->GetPropLabel(index), ""});
            },
            true);
    }
    // The null choice closes the export list, whereas ReadLayouts puts it first when importing.
    sources.items.push_back({"NONE", "<Null>", ""});
}

bool ProcessTDF::ReadDescription() {
    HINISECTION description = ini_FindSection(file, "TDF Description");
    if (!description) return Fail(DefinitionString::kNoDescription);
    fileType = ReadText(description, "File Type");
    header = ReadFlag(description, "Header");
    footer = ReadFlag(description, "Footer");
    return true;
}

bool ProcessTDF::ReadRecordFraming() {
    recordSection_ = ini_FindSection(file, "Record");
    if (!recordSection_) return Fail(DefinitionString::kNoRecord);
    recordFraming = ReadText(recordSection_, "Record ID");
    if (recordFraming == "Fixed Length") {
        fixedRecordLength = ReadText(recordSection_, "Fixed Length");
        // Fixed-length records still get a line feed as terminator. With a framing other than the
        // two named here, both terminator texts stay empty.
        terminatorFirst = "\n";
    } else if (recordFraming == "Terminated") {
        terminatorName = ReadText(recordSection_, "Terminated By");
        HINISECTION terminators = ini_FindSection(file, "Terminators");
        // Terminators have a section of their own, but its absence is reported with the separator
        // messages.
        if (!terminators) return Fail(DefinitionString::kNoSeparatorSection);
        HINISECTION terminator = Sub(terminators, terminatorName);
        if (!terminator) return Fail(DefinitionString::kNoSeparatorSubsection);
        // The "Value" text is decoded into up to two parts, which are kept in separate members.
        DecodeTerminator(ReadText(terminator, "Value"), terminatorFirst, terminatorSecond);
    }
    multiline = ReadFlag(recordSection_, "Multiline");
    return true;
}

bool ProcessTDF::ReadFieldFlags() {
    fieldSection_ = ini_FindSection(file, "Field");
    if (!fieldSection_) return Fail(DefinitionString::kNoField);
    fieldsTagged = ReadFlag(fieldSection_, "Fields Tagged");
    fieldsVariable = ReadFlag(fieldSection_, "Fields Variable");
    fieldsOptional = ReadFlag(fieldSection_, "Fields Optional");
    return true;
}

// Import passes name records and under them classes; export passes the other way round.
bool ProcessTDF::ReadPasses() {
    // Only the section of the current direction is looked for, so a definition that describes just
    // the other one fails here.
    HINISECTION direction = ini_FindSection(file, importing ? "Import" : "Export");
    if (!direction) return Fail(DefinitionString::kNoDirection);
    if (!ini_GetSubSection(direction)) return Fail(DefinitionString::kNoPass);
    // Each pass runs once, in the order of the numbers its names begin with (passes of one
    // number in file order): a pass's name is only a name, so a large number costs nothing.
    std::vector<std::pair<uint32_t, HINISECTION>> passes;
    for (HINISECTION pass = ini_GetSubSection(direction); pass; pass = ini_GetNextSection(pass))
        passes.emplace_back(PassNumberOf(NameOf(pass)), pass);
    // Sorting compares numbers, not names, so a pass numbered 10 comes after one numbered 2. The
    // sort has to be stable to keep passes of equal number in file order.
    std::stable_sort(passes.begin(), passes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    passCount = static_cast<uint32_t>(passes.size());
    for (size_t place = 0; place < passes.size(); ++place) {
        HINISECTION pass = passes[place].second;
        uint32_t number = passes[place].first;
        // Remembered so that the links of this pass alone can be counted below.
        size_t linksBefore = recordLinks.items.size();
        for (HINISECTION second = ini_GetSubSection(pass); second; second = ini_GetNextSection(second)) {
            for (HINISECTION third = ini_GetSubSection(second); third; third = ini_GetNextSection(third)) {
                RecordLink link;
                link.passNumber = number;
                // The place has no gaps even if the numbers do: passes numbered 5 and 900 become 1
                // and 2, and passCount is 2.
                link.pass = static_cast<uint32_t>(place + 1);
                link.passName = NameOf(pass);
                // The middle level is the record on import and the class on export, so the two
                // names swap levels here and the later steps need not care which way the
                // definition is nested.
                link.recordName = NameOf(importing ? second : third);
                link.classDescription = NameOf(importing ? third : second);
                HINISECTION record = Sub(recordSection_, link.recordName);
                link.ignoreCase = ReadFlag(record, "Ignorecase");
                link.identifier = ReadText(record, "Identifier");
                // The identifier is lowered once here; a comparison that ignores case must lower
                // the text it reads as well.
                if (link.ignoreCase) link.identifier = Lower(link.identifier);
                link.live = ReadFlag(record, "Live");
                link.variableFieldOrder = ReadFlag(record, "Variablefieldorder");
                // Besides finding the id, this call appends the class's properties to the
                // properties list. An unknown description gives 0 and the link is still kept.
                link.classId = LookUpClass(link.classDescription);
                recordLinks.items.push_back(link);
            }
        }
        // Set when a single pass holds two or more links; several passes with one link each leave
        // it false.
        if (recordLinks.items.size() - linksBefore > 1) severalRecords = true;
    }
    return true;
}

// Goes on after a match, so the properties of each matching class are added while the id is that
// of the last.
uint32_t ProcessTDF::LookUpClass(const std::string& description) {
    uint32_t id = 0;
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        if (!IsRecordClass(meta) || description != meta->GetDescription()) continue;
        id = meta->GetId();
        AddProperties(meta);
    }
    return id;
}

// The class's own properties (the reduced point adds the three "XYZ" pseudo-fields after
// them), then those of its base levels.
void ProcessTDF::AddProperties(VMetaClass* meta) {
    auto entryOf = [&](VMetaClass* level, uint16_t index) {
        PropertyEntry entry;
        // Two class ids are kept: the class the definition names and the level that declares the
        // property. For an inherited property they differ, and the index belongs to the level.
        entry.classId = meta->GetId();
        entry.classDescription = meta->GetDescription();
        entry.levelClassId = level->GetId();
        entry.levelDescription = level->GetDescription();
        entry.valueType = ValueTypeOf(level, index);
        entry.propertyIndex = index;
        entry.label = level->GetPropLabel(index);
        entry.name = level->GetPropName(index);
        return entry;
    };
    ForEachLinkable(
        meta, [&](VMetaClass* level, uint16_t index) { properties.items.push_back(entryOf(level, index)); },
        true);
    // back() on an empty vector is undefined, hence the test for entries.
    if (meta->GetId() == ClassId::VRedCoord && !properties.items.empty()) {
        // A copy, not a reference, since push_back may move the vector's storage. The
        // pseudo-fields differ from the copied entry only in their label; name, index and value
        // type are the same.
        PropertyEntry last = properties.items.back();
        for (const char* label : kPseudoFields) {
            last.label = label;
            properties.items.push_back(last);
        }
    }
    for (VMetaClass* level = meta->GetBase(); level && strcmp(level->GetName(), "VRecBase") != 0;
         level = level->GetBase())
        ForEachLinkable(
            level, [&](VMetaClass* at, uint16_t index) { properties.items.push_back(entryOf(at, index)); },
            true);
}

bool ProcessTDF::ReadLayouts() {
    if (importing) sources.items.push_back({"NONE", "<Null>", ""});
    // The section names are looked up as spelled here and in ReadGroups and ResolveSeparator, so
    // they must keep this spelling to match the definition.
    HINISECTION separators = ini_FindSection(file, "Seperator");
    HINISECTION groupSection = ini_FindSection(file, "SepGroups");
    for (const RecordLink& link : recordLinks.items) {
        HINISECTION record = Sub(recordSection_, link.recordName);
        std::vector<std::string> elements = ListNames(ReadText(record, "Record Layout"));
        std::vector<std::string> aliases = ListNames(ReadText(record, "Field Alias Layout"));
        // Notes where the link's run starts before its elements are added. Links of 3 and 2
        // elements give the runs {0, 3} and {3, 2}. One run is stored per link, even an empty one,
        // because MakeFieldEntries uses the link's index to find it.
        linkElements_.push_back({layout.items.size(), elements.size()});
        for (size_t k = 0; k < elements.size(); ++k) {
            LayoutElement element;
            element.recordName = link.recordName;
            element.elementName = elements[k];
            // Aliases pair with elements by position. When the alias list is shorter, the
            // remaining elements get an empty alias.
            element.alias = k < aliases.size() ? aliases[k] : std::string();
            // A name found in more than one section counts as a field first, then as a separator,
            // then as a group, so at most one of the three flags is set.
            element.isField = Sub(fieldSection_, element.elementName) != nullptr;
            element.isSeparator = !element.isField && Sub(separators, element.elementName) != nullptr;
            element.isGroup =
                !element.isField && !element.isSeparator && Sub(groupSection, element.elementName) != nullptr;
            layout.items.push_back(element);
            // On import the fields of live records are offered as sources, under the record's name
            // and not the class's.
            if (importing && link.live) sources.items.push_back({link.recordName, element.elementName, ""});
        }
    }
    return true;
}

// Each record link takes its record's elements once: one set of field entries per link. A
// layout name found in none of the three sections stops the load.
bool ProcessTDF::MakeFieldEntries() {
    for (size_t k = 0; k < recordLinks.items.size(); ++k) {
        const RecordLink& link = recordLinks.items[k];
        // Each element adds exactly one field entry or ends the load. EntriesOfLink depends on
        // that, so an element must not be skipped here.
        for (size_t e = 0; e < linkElements_[k].count; ++e) {
            const LayoutElement& element = layout.items[linkElements_[k].first + e];
            if (element.isField) {
                if (!MakeFieldEntry(link, element)) return false;
            } else if (element.isSeparator) {
                // A separator starts as a copy of the entry before it, so whatever is not
                // overwritten below, such as the tag or the property binding, carries over from
                // that entry. A reader of the list should test isSeparator before using those
                // members.
                FieldEntry entry = fieldEntries.items.empty() ? FieldEntry() : fieldEntries.items.back();
                bool group = false;
                std::string separator;
                // Sets separatorsInUse as a side effect. The name is known to be in the separator
                // section, so group stays false.
                if (!ResolveSeparator(element.elementName, separator, group)) return false;
                entry.isField = entry.isGroup = false;
                entry.isSeparator = true;
                entry.recordName = link.recordName;
                entry.fieldName = element.elementName;
                entry.terminator = separator;
                entry.hasTextConstant = false;
                entry.textConstant.clear();
                fieldEntries.items.push_back(entry);
            } else if (element.isGroup) {
                // A group entry carries only names; its separators are in the groups list under
                // the same name.
                FieldEntry entry;
                entry.isGroup = true;
                entry.recordName = link.recordName;
                entry.fieldName = element.elementName;
                fieldEntries.items.push_back(entry);
            } else {
                // A layout name that is no field, separator or group: its field is missing.
                return Fail(DefinitionString::kNoFieldSubsection);
            }
        }
    }
    return true;
}

// Sums the element counts of the links before this one, which works because entries and elements
// match one to one. With runs of 3 and 2, link 1 gives first 3 and count 2; a link past the end
// gives 0 and 0.
void ProcessTDF::EntriesOfLink(size_t link, size_t& first, size_t& count) const {
    first = count = 0;
    if (link >= linkElements_.size()) return;
    for (size_t k = 0; k < link; ++k)
        first += linkElements_[k].count;
    count = linkElements_[link].count;
}

bool ProcessTDF::MakeFieldEntry(const RecordLink& link, const LayoutElement& element) {
    FieldEntry entry;
    entry.isField = true;
    entry.recordName = link.recordName;
    entry.fieldName = element.elementName;
    HINISECTION field = Sub(fieldSection_, element.elementName);
    if (!field) return Fail(DefinitionString::kNoFieldSubsection);
    // Only the low byte counts, so a stored 256 reads as off.
    entry.tagIgnoreCase = ReadFlag(field, "Ignorecase") & 0xFF;
    entry.tag = ReadText(field, "Tag");
    if (entry.tagIgnoreCase) entry.tag = Lower(entry.tag);
    if (ReadText(field, "FieldProp") == "Terminated by") {
        entry.terminated = 1;
        bool group = false;
        std::string terminatedBy = ReadText(field, "Terminatedby");
        // ResolveSeparator has shown its own message by now, so false is passed on as it is.
        if (!ResolveSeparator(terminatedBy, entry.terminator, group)) return false;
        entry.terminatorIsGroup = group ? 1 : 0;
        // For a group the terminator text is empty, and the group's name is kept so that its
        // members can be found in the groups list.
        if (group) entry.terminatorGroup = terminatedBy;
    } else {
        // Anything but the exact text "Terminated by" means a fixed field. A missing length
        // becomes 0, since atoi gives 0 for text without leading digits.
        entry.fixed = 1;
        entry.fixedLength = static_cast<uint32_t>(atoi(ReadText(field, "Fixed Length").c_str()));
    }
    entry.dataType = ReadText(field, "Data Type");
    entry.full = ReadText(field, "Full");
    entry.right = ReadText(field, "Right");
    entry.left = ReadText(field, "Left");
    entry.alignment = ReadText(field, "Alignment");
    entry.setMissingTo = ReadText(field, "SetMissingto");
    entry.value = ReadText(field, "Value");
    entry.decimals = ReadText(field, "Decimals");
    entry.ifNullExport = ReadText(field, "IfnullExport");
    entry.exportValue = ReadText(field, "ExportValue");
    if (importing) {
        // Import assumes no link until BindImport finds a property that names this field; on
        // export the mark is set only by a "None" link.
        entry.unlinked = true;
        BindImport(link, element, entry);
    } else {
        BindExport(link, element, entry);
    }
    fieldEntries.items.push_back(entry);
    return true;
}

bool ProcessTDF::ResolveSeparator(const std::string& name, std::string& separator, bool& group) {
    group = false;
    separator.clear();
    HINISECTION separators = ini_FindSection(file, "Seperator");
    if (!separators) return Fail(DefinitionString::kNoSeparatorSection);
    HINISECTION own = Sub(separators, name);
    if (!own) {
        if (!ini_FindSection(file, "SepGroups")) return Fail(DefinitionString::kNoSeparatorSubsection);
        // The name is no separator, so it is taken as a group's. The separator text stays empty,
        // and callers must look at group before using it.
        group = true;
        return true;
    }
    separator = DecodeSeparator(ReadText(own, "Value"));
    separatorsInUse = true;
    return true;
}

// The import side takes the first class subsection of the record in its pass; a property
// whose link names this field (or its alias) supplies it, and an "Eqn" link adds the
// property's equation once per class and label.
void ProcessTDF::BindImport(const RecordLink& link, const LayoutElement& element, FieldEntry& entry) {
    HINISECTION pass = Sub(ini_FindSection(file, "Import"), link.passName);
    HINISECTION record = Sub(pass, link.recordName);
    // Only the first class under the record is looked at. Without one, or without a record class
    // of that description, the entry stays unlinked.
    HINISECTION classSection = record ? ini_GetSubSection(record) : nullptr;
    if (!classSection) return;
    std::string description = NameOf(classSection);
    VMetaClass* meta = RecordClassNamed(description);
    if (!meta) return;
    // The walk does not stop at a match, so if two properties name this field, the later one,
    // possibly from a base level, replaces the binding.
    ForEachLinkable(meta, [&](VMetaClass* level, uint16_t index) {
        const char* label = level->GetPropLabel(index);
        std::string source, value;
        SplitLink(ReadText(classSection, label), source, value);
        // A link by alias is turned into the element's name, so one test below serves both forms
        // and crossValue holds the element's name.
        if (value == element.alias) value = element.elementName;
        if (value == element.elementName) {
            entry.unlinked = false;
            entry.linkLabel = label;
            entry.valueType = ValueTypeOf(level, index);
            entry.propertyName = level->GetPropName(index);
            entry.propertyIndex = index;
            // The id of the declaring level is stored because propertyIndex counts within that
            // level.
            entry.classId = level->GetId();
            // A source other than this record marks a cross link, and both halves of the link are
            // kept for it.
            if (source != entry.recordName) {
                entry.crossLink = true;
                entry.crossSource = source;
                entry.crossValue = value;
            }
        }
        if (source != "Eqn") return;
        // This function runs once for each field of the record and meets the same equations each
        // time. Without this check a record of five fields would list each equation five times.
        for (const EquationLink& known : equations.items)
            if (known.classDescription == description && known.label == label) return;
        equations.items.push_back({link.classId, level->GetId(), description, label,
                                   level->GetPropName(index), ValueTypeOf(level, index), index, value});
    });
}

// The export side finds the record under the first class of the pass that holds it, and
// reads the element's link by its alias.
void ProcessTDF::BindExport(const RecordLink& link, const LayoutElement& element, FieldEntry& entry) {
    HINISECTION pass = Sub(ini_FindSection(file, "Export"), link.passName);
    HINISECTION recordSection = nullptr;
    std::string description;
    // Stops at the first class that holds the record, and description then names that class.
    for (HINISECTION cls = pass ? ini_GetSubSection(pass) : nullptr; cls && !recordSection;
         cls = ini_GetNextSection(cls)) {
        recordSection = Sub(cls, link.recordName);
        if (recordSection) description = NameOf(cls);
    }
    if (!recordSection) return;
    VMetaClass* meta = RecordClassNamed(description);
    if (!meta) return;
    std::string source, value;
    // The link is split once, before the class is walked: value is compared with property labels,
    // while source decides below what kind of link it is.
    SplitLink(ReadText(recordSection, element.alias.c_str()), source, value);
    ForEachLinkable(meta, [&](VMetaClass* level, uint16_t index) {
        if (value != level->GetPropLabel(index)) return;
        entry.linkLabel = value;
        entry.valueType = ValueTypeOf(level, index);
        entry.propertyName = level->GetPropName(index);
        entry.propertyIndex = index;
        entry.classId = level->GetId();
    });
    // Tested after the real properties, so a pseudo-field label has the last word on name, type
    // and index. classId is left alone.
    for (const char* pseudo : kPseudoFields) {
        if (value != pseudo) continue;
        entry.linkLabel = entry.propertyName = value;
        entry.valueType = kDistanceType;
        entry.propertyIndex = 0;
    }
    // The class's own property needs nothing more. The other sources come after the binding above,
    // so they add to it or override it.
    if (source == description) return;
    if (source == "Eqn") {
        entry.isEquation = true;
        entry.equation = value;
    } else if (source == "Txt") {
        // A constant is typed as a string, replacing any type bound above.
        entry.valueType = kStringType;
        entry.classId = meta->GetId();
        entry.hasTextConstant = true;
        entry.textConstant = ConstantText(value);
    } else if (source == "None") {
        entry.unlinked = true;
    } else {
        entry.crossLink = true;
        entry.crossSource = source;
        entry.crossValue = value;
    }
}

bool ProcessTDF::ReadGroups() {
    HINISECTION separators = ini_FindSection(file, "Seperator");
    if (!separators) return Fail(DefinitionString::kNoSeparatorSection);
    HINISECTION groupSection = ini_FindSection(file, "SepGroups");
    if (!groupSection) return Fail(DefinitionString::kNoGroupSection);
    for (HINISECTION group = ini_GetSubSection(groupSection); group; group = ini_GetNextSection(group)) {
        std::string name = NameOf(group);
        // One item per member: a group of three separators gives three items with the same group
        // name, in the order listed. A group without members adds none.
        for (const std::string& member : ListNames(ReadText(group, "Seperators"))) {
            HINISECTION own = Sub(separators, member);
            if (!own) return Fail(DefinitionString::kNoSeparatorSubsection);
            groups.items.push_back({name, DecodeSeparator(ReadText(own, "Value"))});
        }
    }
    return true;
}

} // namespace xchange
