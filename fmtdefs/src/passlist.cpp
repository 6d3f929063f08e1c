// The passes of a definition's import or export side; see passlist.h.
#include "passlist.h"

#include <stdlib.h>

#include "fmtdefs/tdfcodec.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"

namespace {

// Readers take at most six characters of a pass's name.
constexpr size_t kPassNameLength = 6;

// Keeps the passes under one top section as a vector in number order, each with its number,
// section and item list. Load comes first, since it finds or creates the section that the other
// methods work in. Creating, renaming and deleting passes or link sections acts on the document at
// once, but item lists change only in memory until WriteLists stores them. After an insertion or
// deletion, Renumber makes names match positions again, with pass n at index n - 1.
void DeleteWithSubsections(HINISECTION section) {
    if (section) ini_DeleteSection(section);
}

} // namespace

PassList::PassList(HINIFILE document, const char* top) : document_(document), top_(top) {}

int PassList::PassNumber(const std::string& name) {
    // A name that does not start with a number gives 0, and "1234567" is read as 123456.
    return atoi(name.substr(0, kPassNameLength).c_str());
}

void PassList::Load() {
    passes_.clear();
    section_ = tdf::TdfFindSection(document_, top_);
    if (!section_) section_ = tdf::TdfCreateSection(document_, top_);
    if (!section_) return;
    // Reading starts at pass "1" and follows the sections after it. If there is no such pass, one
    // is created and is the only pass in the list.
    HINISECTION first = ini_FindSubSection(section_, "1");
    if (!first) {
        first = ini_CreateSubSection(section_, "1");
        if (first) passes_.push_back({1, first, {}});
        return;
    }
    for (HINISECTION pass = first; pass; pass = ini_GetNextSection(pass)) {
        const std::string name = tdf::SectionName(pass);
        if (name.empty()) continue;
        PassEntry entry{PassNumber(name), pass, tdf::SplitList(tdf::IniReadEntry(pass, tdf::kPassRecords))};
        // After the last pass of a smaller number, searching from the end.
        size_t at = passes_.size();
        // With 1 and 3 held and 2 read, the search steps back over 3 and inserts at index 1.
        // Because of >=, a repeated number goes ahead of the equal one already there.
        while (at > 0 && passes_[at - 1].number >= entry.number)
            --at;
        passes_.insert(passes_.begin() + at, entry);
    }
}

bool PassList::Renumber() {
    // Two steps, so that no two passes share a name on the way, whatever the numbers were.
    bool renamed = true;
    // After pass 2 of three is deleted, "1" and "3" become "~1" and "~2", then "1" and "2". An
    // entry without a section is not renamed but still takes up its number.
    for (size_t i = 0; i < passes_.size() && renamed; ++i)
        if (passes_[i].section)
            renamed = ini_RenameSection(passes_[i].section, ("~" + std::to_string(i + 1)).c_str()) != 0;
    for (size_t i = 0; i < passes_.size() && renamed; ++i) {
        if (passes_[i].section)
            renamed = ini_RenameSection(passes_[i].section, std::to_string(i + 1).c_str()) != 0;
        passes_[i].number = int(i + 1);
    }
    renumbered_ = renamed;
    // Some sections may already carry new names, so the vector is rebuilt from the document. Item
    // changes not yet stored by WriteLists are lost with it.
    if (!renamed) Load();
    return renamed;
}

int PassList::Append() {
    if (!section_) return -1;
    // Counts on from the last number, not from the size, because loaded numbers may have gaps: 1,
    // 2, 5 is followed by 6.
    const int number = passes_.empty() ? 1 : passes_.back().number + 1;
    HINISECTION pass = ini_CreateSubSection(section_, std::to_string(number).c_str());
    if (!pass) return -1;
    passes_.push_back({number, pass, {}});
    return int(passes_.size()) - 1;
}

int PassList::InsertAfter(int index) {
    if (!section_ || index < 0 || index >= int(passes_.size())) return -1;
    // The entry without a section reserves a number while Renumber moves the later passes up.
    // Inserting after index 0 of passes 1 and 2 turns the old "2" into "3" and leaves "2" free for
    // the new section.
    passes_.insert(passes_.begin() + index + 1, PassEntry{0, nullptr, {}});
    if (!Renumber()) return -1;
    HINISECTION pass = ini_CreateSubSection(section_, std::to_string(index + 2).c_str());
    if (!pass) {
        Load();
        return -1;
    }
    passes_[index + 1].section = pass;
    return index + 1;
}

bool PassList::Delete(int index) {
    // Index 0 is refused, so the first pass, which Load expects to find, stays.
    if (index <= 0 || index >= int(passes_.size())) return false;
    DeleteWithSubsections(passes_[index].section);
    passes_.erase(passes_.begin() + index);
    return Renumber();
}

bool PassList::ItemHasLinks(int pass, const std::string& item) const {
    if (pass < 0 || pass >= int(passes_.size()) || !passes_[pass].section) return false;
    HINISECTION link = ini_FindSubSection(passes_[pass].section, item.c_str());
    // An existing section is not enough, since LinkSection creates empty ones on request; only a
    // subsection inside it counts as a link.
    return link && ini_GetSubSection(link);
}

bool PassList::HasLinks(int pass) const {
    if (pass < 0 || pass >= int(passes_.size())) return false;
    for (const std::string& item : passes_[pass].items)
        if (ItemHasLinks(pass, item)) return true;
    return false;
}

bool PassList::ListedAnywhere(const std::string& item) const {
    for (int pass = 0; pass < int(passes_.size()); ++pass)
        if (ListedIn(pass, item)) return true;
    return false;
}

bool PassList::ListedIn(int pass, const std::string& item) const {
    // The index is not checked here, so the caller must pass one that is in range.
    for (const std::string& listed : passes_[pass].items)
        if (listed == item) return true;
    return false;
}

int PassList::AddItem(int pass, int position, const std::string& item) {
    std::vector<std::string>& items = passes_[pass].items;
    // A position out of range means the end of the list, and the position really used is returned.
    if (position < 0 || position > int(items.size())) position = int(items.size());
    items.insert(items.begin() + position, item);
    return position;
}

void PassList::RemoveItem(int pass, int position) {
    std::vector<std::string>& items = passes_[pass].items;
    if (position < 0 || position >= int(items.size())) return;
    // The link section is found by the item's name, so it has to be deleted before the name is
    // erased from the list.
    if (passes_[pass].section)
        DeleteWithSubsections(ini_FindSubSection(passes_[pass].section, items[position].c_str()));
    items.erase(items.begin() + position);
}

HINISECTION PassList::LinkSection(int pass, const std::string& item) {
    if (pass < 0 || pass >= int(passes_.size()) || !passes_[pass].section || item.empty()) return nullptr;
    HINISECTION link = ini_FindSubSection(passes_[pass].section, item.c_str());
    return link ? link : ini_CreateSubSection(passes_[pass].section, item.c_str());
}

void PassList::WriteLists() {
    // Each entry has a section by now: InsertAfter either fills in its reserved entry or calls
    // Load again.
    for (const PassEntry& pass : passes_) {
        tdf::IniWriteEntry(pass.section, tdf::kPassRecords, tdf::JoinList(pass.items));
    }
}
