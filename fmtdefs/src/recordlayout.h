// RecordLayout: the layout of one record of the definition while the record layout editor
// works on it: the elements in order (fields, separators and separator groups, each under an
// alias unique in the record), the running total of the fixed field lengths against the
// definition's record length, and the store with its checks. Nothing reaches the file until
// Store; every refusal leaves the layout as it was and answers the message to show.
#pragma once

#include <string>
#include <vector>

#include "nestcfg/nestcfg.h"

enum class ElementKind { Field, Separator, Group };

struct LayoutElement {
    std::string alias; // the element's name in this record
    std::string name;  // its subsection's name
    ElementKind kind;
    HINISECTION section;
};

// What a check asks to tell the user.
struct LayoutNotice {
    // Warning: a warning box; Caution and Information: boxes captioned "Warning" with the
    // exclamation and the information icon; Error: a stop box captioned "ERROR".
    enum Kind { Warning, Caution, Information, Error } kind;
    std::string text;
};

class RecordLayout {
public:
    explicit RecordLayout(HINIFILE document);

    // Reads the record's elements; fields that do not fit are kept and noticed.
    void Load(HINISECTION record);
    const std::vector<LayoutElement>& Elements() const { return elements_; }
    // The definition's record length (0: not fixed length, nothing counted) and the total.
    int RecordLength() const { return recordLength_; }
    int Total() const { return total_; }
    // The notices of the last operation.
    const std::vector<LayoutNotice>& Notices() const { return notices_; }

    // Adds the field after the element at index (-1: at the front of an empty layout, or
    // after the first element); answers the new element's index, -1 when refused.
    int AddField(const std::string& field, int after, bool variableOrder);
    // Adds the separator or group of that name after the element at index.
    int AddSeparator(const std::string& name, int after);
    // Moves an element one place; answers its new index (the same when it cannot move).
    int MoveUp(int index);
    int MoveDown(int index);
    void Remove(int index);
    // Gives the element a new alias, made unique among the others; false (noticed) for an
    // empty alias or one holding a comma.
    bool Rename(int index, const std::string& alias);
    // The alias made unique among every element but the one at except.
    std::string UniqueAlias(const std::string& alias, int except = -1) const;
    // The fixed length of a field (0 unless "FieldProp" is "Fixed Length").
    int FieldLength(HINISECTION field) const;
    // The group's member names.
    std::vector<std::string> GroupMembers(HINISECTION group) const;

    struct Options {
        std::string name;
        std::string identifier;
        bool ignoreCase = false;
        bool live = false;
        bool variableOrder = false;
    };
    // Checks and writes the record (renamed to the options' name); false when refused.
    bool Store(HINISECTION record, const Options& options);

private:
    HINISECTION Find(const char* top, const std::string& name) const;
    bool Fits(HINISECTION field);
    int InsertAt(int after) const;
    bool CheckRecordName(HINISECTION record, const std::string& name);
    bool CheckIdentifier(HINISECTION record, const Options& options);
    bool CheckTags(const Options& options);
    void Notice(LayoutNotice::Kind kind, const std::string& text) { notices_.push_back({kind, text}); }

    HINIFILE document_;
    std::vector<LayoutElement> elements_;
    int recordLength_ = 0;
    int total_ = 0;
    std::vector<LayoutNotice> notices_;
};

// The passes that use a record: import passes that list it, export passes whose links name
// it ("Import 1", "Export 2", ...).
std::vector<std::string> PassesUsingRecord(HINIFILE document, const std::string& name);
// The record names must be unique without regard to case, non-empty, without a comma and
// holdable by the library; false, with the reason noticed in text, otherwise.
bool RecordNameAllowed(HINIFILE document, HINISECTION self, const std::string& name, std::string& refusal);
