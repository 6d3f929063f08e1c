// PassList: the passes of the import or export side of a definition ("Import" or "Export",
// one subsection per pass named by its number) and the records (import) or record classes
// (export) each pass lists in its "Pass Records". Passes, and the link sections below them,
// change in the document at once; the lists are written by WriteLists (the dialogs' Close).
// After every insert or delete the passes are numbered 1, 2, 3 ... in their shown order, in
// the list and in the document alike.
#pragma once

#include <string>
#include <vector>

#include "nestcfg/nestcfg.h"

struct PassEntry {
    int number;
    HINISECTION section;
    std::vector<std::string> items; // record names or class descriptions
};

class PassList {
public:
    // top: "Import" or "Export" (created when missing).
    PassList(HINIFILE document, const char* top);

    // Reads the passes: "1" and its following siblings, sorted by number; a side without a
    // pass "1" gets one, and shows only it.
    void Load();
    const std::vector<PassEntry>& Passes() const { return passes_; }

    // Answers the new pass's index, -1 when it could not be made.
    int Append();
    int InsertAfter(int index);
    // Pass 1 is never deleted.
    bool Delete(int index);
    // Whether an item of the pass (or the one item) has a link section with subsections.
    bool HasLinks(int pass) const;
    bool ItemHasLinks(int pass, const std::string& item) const;

    bool ListedAnywhere(const std::string& item) const;
    bool ListedIn(int pass, const std::string& item) const;
    // Inserts the item at the position within the pass; answers its position.
    int AddItem(int pass, int position, const std::string& item);
    // Removes the item and its link section.
    void RemoveItem(int pass, int position);
    // Finds or makes the item's link section; 0 when that fails.
    HINISECTION LinkSection(int pass, const std::string& item);
    // Rewrites every pass's "Pass Records" from the list.
    void WriteLists();

    // False after a renumbering that the library refused (the list was read again).
    bool RenumberedCleanly() const { return renumbered_; }

private:
    bool Renumber();
    static int PassNumber(const std::string& name);

    HINIFILE document_;
    const char* top_;
    HINISECTION section_ = nullptr;
    std::vector<PassEntry> passes_;
    bool renumbered_ = true;
};
