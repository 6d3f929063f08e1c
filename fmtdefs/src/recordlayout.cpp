// The record layout; see recordlayout.h.
#include "recordlayout.h"

#include <stdlib.h>
#include <string.h>

#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "messages.h"
#include "resource_ids.h"
#include "separatorcontents.h"

namespace {

// `atoi` reads the leading digits and ignores what follows, so "80 x" gives 80; empty text or text
// without a leading number gives 0.
int LeadingNumber(const std::string& text) {
    return atoi(text.c_str());
}

bool SameNoCase(const std::string& a, const std::string& b) {
    return _stricmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

// The record length is read once, here, and `Load` doesn't refresh it, so a layout object keeps
// the length the definition had at construction. It stays 0 unless the record section's id is the
// fixed-length one, and 0 switches the length check in `Fits` off.
RecordLayout::RecordLayout(HINIFILE document) : document_(document) {
    HINISECTION records = tdf::TdfFindSection(document_, tdf::kRecordSection);
    if (records && tdf::IniReadEntry(records, tdf::kRecordId) == tdf::kRecordIds[tdf::rfFixedLength])
        recordLength_ = LeadingNumber(tdf::IniReadEntry(records, tdf::kRecordFixedLength));
}

// Null means no such subsection; a missing top section and an empty name both end there without a
// lookup by name.
HINISECTION RecordLayout::Find(const char* top, const std::string& name) const {
    HINISECTION section = tdf::TdfFindSection(document_, top);
    return section && !name.empty() ? ini_FindSubSection(section, name.c_str()) : nullptr;
}

// A null field, or one whose property is not the fixed-length one, counts as 0 and so uses up none
// of the record length.
int RecordLayout::FieldLength(HINISECTION field) const {
    if (!field || tdf::IniReadEntry(field, tdf::kFieldProp) != tdf::kFieldProps[0]) return 0;
    return LeadingNumber(tdf::IniReadEntry(field, tdf::kFieldFixedLength));
}

std::vector<std::string> RecordLayout::GroupMembers(HINISECTION group) const {
    return tdf::SplitList(tdf::IniReadEntry(group, tdf::kGroupMembers));
}

// A yes also adds the field's length to `total_`, so this must be called once per field placed and
// not as a mere query.
bool RecordLayout::Fits(HINISECTION field) {
    if (recordLength_ == 0) return true;
    if (!tdf::TdfFindSection(document_, tdf::kFieldSection)) {
        Notice(LayoutNotice::Warning, fmtdefs::LoadText(IDS_NO_FIELD_SECTION));
        return false;
    }
    if (!field) return false;
    const int length = FieldLength(field);
    // Filling the record exactly is allowed: with a record length of 80 and a total of 70, a field
    // of 10 is taken and brings the total to 80, while one of 11 would give 81 and is refused with
    // the total left at 70.
    if (total_ + length > recordLength_) {
        Notice(LayoutNotice::Warning, fmtdefs::LoadText(IDS_LENGTH_EXCEEDED));
        return false;
    }
    total_ += length;
    return true;
}

// Rebuilds elements, total and notices from the record's two parallel lists, so edits not yet
// stored are dropped.
void RecordLayout::Load(HINISECTION record) {
    notices_.clear();
    elements_.clear();
    total_ = 0;
    const std::vector<std::string> names = tdf::SplitList(tdf::IniReadEntry(record, tdf::kRecordLayout));
    const std::vector<std::string> aliases =
        tdf::SplitList(tdf::IniReadEntry(record, tdf::kFieldAliasLayout));
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // Names and aliases pair by position. When the alias list is shorter, the remaining names
        // serve as their own aliases: names A, B, C with aliases x, y give x, y, C.
        const std::string alias = i < aliases.size() ? aliases[i] : name;
        // Fields are tried first, then separators, then groups, so a name present in several
        // sections resolves to the field. A name found in none adds no element, but the index
        // still advances and later names keep their own aliases.
        if (HINISECTION field = Find(tdf::kFieldSection, name)) {
            Fits(field); // shown all the same
            elements_.push_back({alias, name, ElementKind::Field, field});
        } else if (HINISECTION separator = Find(tdf::kSeparatorSection, name)) {
            elements_.push_back({alias, name, ElementKind::Separator, separator});
        } else if (HINISECTION group = Find(tdf::kGroupSection, name)) {
            elements_.push_back({alias, name, ElementKind::Group, group});
        }
    }
}

// With three elements, after = 1 gives position 2 and after = 2 gives 3, the end. An index out of
// range counts as the first element and gives 1.
int RecordLayout::InsertAt(int after) const {
    if (elements_.empty()) return 0;
    if (after < 0 || after >= int(elements_.size())) after = 0;
    return after + 1;
}

std::string RecordLayout::UniqueAlias(const std::string& alias, int except) const {
    auto taken = [&](const std::string& candidate) {
        for (int i = 0; i < int(elements_.size()); ++i) {
            // Skipping the element also skips its members if it is a group, so neither its present
            // alias nor those members stand in its way.
            if (i == except) continue;
            if (elements_[i].alias == candidate) return true;
            // Members of a group share the name space of the aliases, since the group brings them
            // into the record too.
            if (elements_[i].kind == ElementKind::Group)
                for (const std::string& member : GroupMembers(elements_[i].section))
                    if (member == candidate) return true;
        }
        return false;
    };
    if (!taken(alias)) return alias;
    // The number always follows the original alias, not the last candidate: with "Name" and "Name
    // - 1" taken the answer is "Name - 2". The loop ends because the layout holds finitely many
    // names.
    for (int number = 1;; ++number) {
        std::string candidate = alias + " - " + std::to_string(number);
        if (!taken(candidate)) return candidate;
    }
}

int RecordLayout::AddField(const std::string& field, int after, bool variableOrder) {
    notices_.clear();
    if (field.empty()) return -1;
    HINISECTION section = Find(tdf::kFieldSection, field);
    // In variable order two fields with the same tag are refused. Untagged fields pass here and
    // are caught by `CheckTags` at the store.
    if (variableOrder && section) {
        const std::string tag = tdf::IniReadEntry(section, tdf::kTag);
        for (const LayoutElement& element : elements_) {
            if (!tag.empty() && element.kind == ElementKind::Field &&
                tdf::IniReadEntry(element.section, tdf::kTag) == tag) {
                Notice(LayoutNotice::Warning, fmtdefs::LoadText(IDS_DUPLICATE_TAGS));
                return -1;
            }
        }
    }
    // This has to be the last check, because it already adds the length to the total; a refusal
    // after it would leave a field counted that is not in the layout.
    if (!Fits(section)) return -1;
    const int at = InsertAt(after);
    // In a layout without variable order the same field can be added twice: its length counts each
    // time and the second one gets an alias such as "X - 1".
    elements_.insert(elements_.begin() + at,
                     LayoutElement{UniqueAlias(tdf::SectionName(section)), tdf::SectionName(section),
                                   ElementKind::Field, section});
    return at;
}

int RecordLayout::AddSeparator(const std::string& name, int after) {
    notices_.clear();
    if (name.empty()) return -1;
    LayoutElement element{name, name, ElementKind::Separator, Find(tdf::kSeparatorSection, name)};
    // A separator takes precedence over a group of the same name; the group is looked up only when
    // no separator is found.
    if (!element.section) {
        element.kind = ElementKind::Group;
        element.section = Find(tdf::kGroupSection, name);
    }
    if (!element.section) return -1;
    element.name = tdf::SectionName(element.section);
    const int at = InsertAt(after);
    elements_.insert(elements_.begin() + at, element);
    return at;
}

// The returned index lets the caller keep the moved element selected. Order has no effect on the
// total, so no length check is needed.
int RecordLayout::MoveUp(int index) {
    notices_.clear();
    if (index <= 0 || index >= int(elements_.size())) return index;
    std::swap(elements_[index - 1], elements_[index]);
    return index - 1;
}

int RecordLayout::MoveDown(int index) {
    notices_.clear();
    // This covers the last element and an empty layout as well as an index past the end.
    if (index < 0 || index + 1 >= int(elements_.size())) return index;
    std::swap(elements_[index], elements_[index + 1]);
    return index + 1;
}

void RecordLayout::Remove(int index) {
    notices_.clear();
    if (index < 0 || index >= int(elements_.size())) return;
    if (recordLength_ != 0 && elements_[index].kind == ElementKind::Field)
        total_ -= FieldLength(elements_[index].section);
    elements_.erase(elements_.begin() + index);
}

bool RecordLayout::Rename(int index, const std::string& alias) {
    notices_.clear();
    if (index < 0 || index >= int(elements_.size())) return false;
    if (alias.empty() || alias.find(',') != std::string::npos) {
        Notice(LayoutNotice::Warning, fmtdefs::LoadText(IDS_ALIAS_FORM));
        return false;
    }
    // Passing the element's own index lets it keep its present alias instead of becoming "x - 1".
    // The alias kept may differ from the one asked for, and the answer is still true.
    elements_[index].alias = UniqueAlias(alias, index);
    return true;
}

bool RecordLayout::CheckRecordName(HINISECTION record, const std::string& name) {
    std::string refusal;
    if (!RecordNameAllowed(document_, record, name, refusal)) {
        Notice(LayoutNotice::Warning, refusal);
        return false;
    }
    const std::string current = tdf::SectionName(record);
    // The passes matter only when the name changes. The comparison is exact, so a change of letter
    // case alone counts as a change and is refused while a pass uses the record.
    if (name != current) {
        std::vector<std::string> passes = PassesUsingRecord(document_, current);
        if (!passes.empty()) {
            std::string text = fmtdefs::LoadText(IDS_RECORD_IN_PASSES);
            for (const std::string& pass : passes)
                text += "\n " + pass;
            Notice(LayoutNotice::Warning, text);
            return false;
        }
    }
    return true;
}

// Only a duplicate identifier refuses the store; the other findings leave notices and let it go
// on, so notices can be present after a successful `Store`.
bool RecordLayout::CheckIdentifier(HINISECTION record, const Options& options) {
    HINISECTION records = tdf::TdfFindSection(document_, tdf::kRecordSection);
    if (!records) {
        Notice(LayoutNotice::Warning, fmtdefs::LoadText(IDS_NO_RECORD_SECTION));
        return true;
    }
    std::string unidentified;
    bool anyIdentified = false, duplicate = false;
    for (HINISECTION other = ini_GetSubSection(records); other; other = ini_GetNextSection(other)) {
        const std::string name = tdf::SectionName(other);
        if (other == record || name == options.name) continue;
        const std::string identifier = tdf::IniReadEntry(other, tdf::kIdentifier);
        // Records without an identifier are listed but never compared, so two empty identifiers
        // are no duplicate.
        if (identifier.empty()) {
            unidentified += name + "\n";
        } else {
            anyIdentified = true;
            duplicate = duplicate || identifier == options.identifier;
        }
    }
    if (!unidentified.empty())
        Notice(LayoutNotice::Information, fmtdefs::LoadText(IDS_MISSING_IDENTIFIERS) + unidentified);
    // Example: another record has "A1" and this one has none, which gives the caution but still
    // answers true; with "A1" here too, the answer is false.
    if (anyIdentified && options.identifier.empty())
        Notice(LayoutNotice::Caution, fmtdefs::LoadText(IDS_OWN_IDENTIFIER_MISSING));
    if (duplicate) {
        Notice(LayoutNotice::Warning, fmtdefs::LoadText(IDS_DUPLICATE_IDENTIFIER));
        return false;
    }
    return true;
}

bool RecordLayout::CheckTags(const Options& options) {
    if (!options.variableOrder) return true;
    std::string untagged;
    // Only fields standing directly in the layout are examined, and they are listed by alias, the
    // name they carry in this record.
    for (const LayoutElement& element : elements_)
        if (element.kind == ElementKind::Field && tdf::IniReadEntry(element.section, tdf::kTag).empty())
            untagged += element.alias + "\n";
    if (untagged.empty()) return true;
    Notice(LayoutNotice::Error,
           fmtdefs::LoadText(IDS_MISSING_TAGS) + fmtdefs::LoadText(IDS_VARIABLE_NEEDS_TAGS) + untagged);
    return false;
}

bool RecordLayout::Store(HINISECTION record, const Options& options) {
    notices_.clear();
    if (!record) return false;
    // The checks stop at the first refusal, so the later ones add no notices then.
    if (!CheckRecordName(record, options.name) || !CheckIdentifier(record, options) || !CheckTags(options))
        return false;
    std::vector<std::string> names, aliases;
    // Both lists are complete before the first write, so a failure here leaves the record
    // untouched.
    for (const LayoutElement& element : elements_) {
        const std::string name = tdf::SectionName(element.section);
        if (name.empty()) {
            Notice(LayoutNotice::Warning, fmtdefs::LoadText(IDS_SECTION_NAME_FAILED));
            return false;
        }
        names.push_back(name);
        aliases.push_back(element.alias);
    }
    // The rename is the first change to the document and the last step that can refuse; the
    // entries are written only once it has succeeded.
    if (tdf::SectionName(record) != options.name && !ini_RenameSection(record, options.name.c_str())) {
        Notice(LayoutNotice::Warning, fmtdefs::LoadText(IDS_RECORD_NAME_TAKEN) + options.name);
        return false;
    }
    tdf::IniWriteEntry(record, tdf::kIdentifier, options.identifier);
    tdf::WriteFlag(record, tdf::kIgnoreCase, options.ignoreCase);
    tdf::WriteFlag(record, tdf::kLive, options.live);
    tdf::WriteFlag(record, tdf::kVariableFieldOrder, options.variableOrder);
    // Both lists come from one pass over the elements and must keep equal length and order,
    // because `Load` pairs them by position.
    tdf::IniWriteEntry(record, tdf::kRecordLayout, tdf::JoinList(names));
    tdf::IniWriteEntry(record, tdf::kFieldAliasLayout, tdf::JoinList(aliases));
    return true;
}

std::vector<std::string> PassesUsingRecord(HINIFILE document, const std::string& name) {
    std::vector<std::string> passes;
    if (name.empty()) return passes;
    for (HINISECTION pass = ini_GetSubSection(tdf::TdfFindSection(document, tdf::kImportSection)); pass;
         pass = ini_GetNextSection(pass)) {
        // An import pass uses the record either through a subsection of that name or through its
        // list entry, where letter case is ignored.
        bool listed = ini_FindSubSection(pass, name.c_str()) != nullptr;
        for (const std::string& record : tdf::SplitList(tdf::IniReadEntry(pass, tdf::kPassRecords)))
            listed = listed || SameNoCase(record, name);
        if (listed) passes.push_back("Import " + tdf::SectionName(pass));
    }
    for (HINISECTION pass = ini_GetSubSection(tdf::TdfFindSection(document, tdf::kExportSection)); pass;
         pass = ini_GetNextSection(pass)) {
        bool linked = false;
        // In export passes the record is named one level deeper, in a subsection of the pass's own
        // subsections. A pass is reported once however many of them name it.
        for (HINISECTION cls = ini_GetSubSection(pass); cls; cls = ini_GetNextSection(cls))
            linked = linked || ini_FindSubSection(cls, name.c_str()) != nullptr;
        if (linked) passes.push_back("Export " + tdf::SectionName(pass));
    }
    return passes;
}

bool RecordNameAllowed(HINIFILE document, HINISECTION self, const std::string& name, std::string& refusal) {
    if (name.empty() || name.find(',') != std::string::npos) {
        refusal = fmtdefs::LoadText(IDS_RECORD_NAME_FORM);
        return false;
    }
    if (!fmtdefs::IsHoldableName(name)) {
        refusal = fmtdefs::LoadText(IDS_NAME_NOT_HOLDABLE);
        return false;
    }
    HINISECTION records = tdf::TdfFindSection(document, tdf::kRecordSection);
    HINISECTION other = records ? ini_FindSubSection(records, name.c_str()) : nullptr;
    // Finding the record itself is no clash, so it may keep its name. With a null `self`, any
    // record found under the name refuses it.
    if (other && other != self) {
        refusal = fmtdefs::LoadText(IDS_RECORD_NAME_TAKEN) + tdf::SectionName(other);
        return false;
    }
    return true;
}
