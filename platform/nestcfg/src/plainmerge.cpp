// The merge of plain entries.
#include "plainmerge.h"
#include "baselib/asciicase.h"

#include "names.h"

#include <set>

namespace nestcfg {

namespace {

std::string Folded(const std::string& text) {
    return baselib::AsciiLowered(text);
}

template <typename Visit>
void ForEachPlainEntry(const Section& section, Visit visit) {
    // The path is built once for each section and shared by its entries.
    std::string path = section.Path();
    for (const auto& entry : section.Entries())
        if (entry->IsPlain()) visit(path, *entry);
    for (const auto& child : section.Children())
        ForEachPlainEntry(*child, visit);
}

// The path and name keep the spelling of the file, which the folded map keys have lost.
struct DiskEntry {
    std::string path;
    std::string name;
    std::string value;
};

const std::string* Lookup(const PlainValues& values, const std::string& key) {
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

// Null stands for an absent entry, which differs from one that is present with an empty value.
bool SameState(const std::string* a, const std::string* b) {
    return (!a && !b) || (a && b && *a == *b);
}

// Without a disk entry, mine must not be null. The merge loop ensures this: the key was then known
// before, and mine still equals that earlier state.
void ApplyDiskState(Section& root, const DiskEntry* disk, Entry* mine) {
    if (!disk) {
        mine->Owner()->RemoveEntry(mine);
        return;
    }
    std::vector<std::string> names;
    if (!SplitSectionPath(disk->path, &names)) return;
    // The flag is needed for the calls but then dropped: what is merged in is already in the file,
    // so it does not count as a change of the document's own.
    bool changed = false;
    Section* section = root.MakePath(names, &changed);
    // SetEntry appends new entries as not plain, so the form has to be set afterwards.
    section->SetEntry(disk->name, disk->value, &changed)->SetPlain(true);
}

} // namespace

// Valid names hold no line break, so the separator keeps path and name apart.
std::string PlainKey(const std::string& path, const std::string& name) {
    return Folded(path) + "\n" + Folded(name);
}

PlainValues CollectPlainValues(const Section& root) {
    PlainValues values;
    ForEachPlainEntry(root, [&](const std::string& path, const Entry& entry) {
        values[PlainKey(path, entry.Name())] = entry.Value();
    });
    return values;
}

// A three-way merge in which the document's own change wins. If the value was 1 and the disk now
// has 2, a document still at 1 takes the 2, while one at 3 keeps the 3.
void MergePlainChanges(Section& root, const Section& disk, const PlainValues& then) {
    std::map<std::string, DiskEntry> now;
    ForEachPlainEntry(disk, [&](const std::string& path, const Entry& entry) {
        now[PlainKey(path, entry.Name())] = DiskEntry{path, entry.Name(), entry.Value()};
    });
    std::map<std::string, Entry*> mine;
    ForEachPlainEntry(root, [&](const std::string& path, const Entry& entry) {
        mine[PlainKey(path, entry.Name())] = const_cast<Entry*>(&entry);
    });

    // Keys only in now were added on disk, and keys only in then were removed there. Entries known
    // to the document alone are in neither, so they are left as they are.
    std::set<std::string> keys;
    for (const auto& item : now)
        keys.insert(item.first);
    for (const auto& item : then)
        keys.insert(item.first);

    // The pointers in mine stay valid as entries are added, because the lists hold unique_ptrs; a
    // removed entry is not met again, as each key comes up once.
    for (const std::string& key : keys) {
        auto diskItem = now.find(key);
        const DiskEntry* diskEntry = diskItem == now.end() ? nullptr : &diskItem->second;
        const std::string* before = Lookup(then, key);
        if (SameState(diskEntry ? &diskEntry->value : nullptr, before)) continue;
        auto mineItem = mine.find(key);
        Entry* mineEntry = mineItem == mine.end() ? nullptr : mineItem->second;
        if (!SameState(mineEntry ? &mineEntry->Value() : nullptr, before)) continue;
        ApplyDiskState(root, diskEntry, mineEntry);
    }
}

} // namespace nestcfg
