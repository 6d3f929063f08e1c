// The import passes: the pass list over fixture definitions (order, renumbering after inserts
// and deletes, the link sections that go with a pass or a record, the lists Close writes) and
// the Define Import dialog's rules for adding records.
#include "boxanswerer.h"
#include "fmtdefs/tdfdocument.h"
#include "fmtdefs/tdfnames.h"
#include "importdialog.h"
#include "passlist.h"
#include "resource_ids.h"
#include "support.h"
#include "testkit.h"
#include "treekit/treekit.h"

#include <gtest/gtest.h>

namespace {

using namespace fdtest;
using Names = std::vector<std::string>;

// Flattens the list held in memory to one string per pass, its number, a colon and each item
// followed by a comma. A pass without records therefore gives just "1:", and a result can be set
// beside the lines of InFile, which have the same form plus the links.
Names Shown(const PassList& passes) {
    Names shown;
    for (const PassEntry& pass : passes.Passes()) {
        std::string line = std::to_string(pass.number) + ":";
        for (const std::string& item : pass.items)
            line += item + ",";
        shown.push_back(line);
    }
    return shown;
}

// The pass subsections in file order, each with its "Pass Records" and its link sections.
Names InFile(HINIFILE document) {
    Names passes;
    // Walks the sections as they lie in the document and sorts nothing, so a test can tell where a
    // section stands from what number it carries.
    for (HINISECTION pass = ini_GetSubSection(ini_FindSection(document, "Import")); pass;
         pass = ini_GetNextSection(pass)) {
        // Reads the stored entry, so a change made only in a PassList shows up here after
        // WriteLists and not before.
        std::string line = tdf::SectionName(pass) + ":" + tdf::IniReadEntry(pass, "Pass Records");
        for (const std::string& link : tdf::SubSectionNames(pass))
            line += "[" + link + "]";
        passes.push_back(line);
    }
    return passes;
}

// path_ is built from folder_, so folder_ must stay declared first. Destruction runs the other way
// round: current_ goes before the folder that holds its file.
class Passes : public ::testing::Test {
protected:
    // Writes a new definition to the same path and puts a new CurrentDefinition in place of the
    // former one. A PassList made from the earlier current_ must not be used after a second call.
    void Make(const std::function<void(HINIFILE)>& change) {
        MakeDefinition(path_, tdf::ftRawData, change);
        current_.reset(new CurrentDefinition(path_));
    }
    testkit::TempFolder folder_{"fdpas"};
    std::string path_ = folder_.File("P.TDF");
    std::unique_ptr<CurrentDefinition> current_;
};

// Writes one pass straight into the document, without PassList. The optional link becomes a nested
// section such as "Import::1::A::Point"; InFile looks one level below the pass and so reports it
// as "[A]".
void Pass(HINIFILE document, const char* number, const char* records, const char* link = nullptr) {
    HINISECTION pass = ini_CreateSection(document, ("Import::" + std::string(number)).c_str());
    ini_CreateEntryString(pass, "Pass Records", records);
    if (link)
        ini_CreateSection(document, ("Import::" + std::string(number) + "::" + link + "::Point").c_str());
}

TEST_F(Passes, AreShownSortedByNumber) {
    Make([](HINIFILE document) {
        // The missing comma at the end is deliberate: the last record must be read with or without
        // one, and both forms give "A,".
        Pass(document, "1", "A");
        Pass(document, "3", "C,");
        Pass(document, "2", "B,");
    });
    PassList passes(current_->get(), tdf::kImportSection);
    passes.Load();
    EXPECT_EQ((Names{"1:A,", "2:B,", "3:C,"}), Shown(passes));
}

TEST_F(Passes, AMissingFirstPassIsMadeAndShownAlone) {
    Make([](HINIFILE document) { Pass(document, "2", "B,"); });
    PassList passes(current_->get(), tdf::kImportSection);
    passes.Load();
    // Pass 2 is in the file but is not shown: once pass 1 had to be made, the list holds that pass
    // alone.
    EXPECT_EQ((Names{"1:"}), Shown(passes));
    Make([](HINIFILE) {});
    PassList fresh(current_->get(), tdf::kImportSection);
    fresh.Load();
    EXPECT_EQ((Names{"1:"}), Shown(fresh));
    // Load itself put the section into the document, as no WriteLists has run.
    EXPECT_NE(nullptr, ini_FindSection(current_->get(), "Import::1"));
}

TEST_F(Passes, DeletingAPassMovesTheLaterOnesDownWithTheirLinks) {
    Make([](HINIFILE document) {
        Pass(document, "1", "A,", "A");
        Pass(document, "2", "B,", "B");
        Pass(document, "3", "C,", "C");
        Pass(document, "4", "D,", "D");
    });
    PassList passes(current_->get(), tdf::kImportSection);
    passes.Load();
    EXPECT_FALSE(passes.Delete(0)); // never pass 1
    // The arguments are positions from 0, not pass numbers: position 1 is pass 2 here.
    EXPECT_TRUE(passes.HasLinks(1));
    EXPECT_TRUE(passes.Delete(1));
    EXPECT_EQ((Names{"1:A,", "2:C,", "3:D,"}), Shown(passes));
    passes.WriteLists();
    // Passes 3 and 4 became 2 and 3 and kept [C] and [D], while [B] went with the deleted pass. A
    // link left under its old number would show up beside the wrong records.
    EXPECT_EQ((Names{"1:A,[A]", "2:C,[C]", "3:D,[D]"}), InFile(current_->get()));
}

TEST_F(Passes, InsertingAfterAPassMovesTheLaterOnesUp) {
    Make([](HINIFILE document) {
        Pass(document, "1", "A,");
        Pass(document, "2", "B,", "B");
    });
    PassList passes(current_->get(), tdf::kImportSection);
    passes.Load();
    // The result is the position of the new pass, which takes number 2 and pushes the old pass 2
    // to 3.
    EXPECT_EQ(1, passes.InsertAfter(0));
    EXPECT_EQ((Names{"1:A,", "2:", "3:B,"}), Shown(passes));
    passes.WriteLists();
    // The renumbered section keeps its place and the new one is added behind it, so the file order
    // is 1, 3, 2. That does no harm, because Load sorts by number.
    EXPECT_EQ((Names{"1:A,", "3:B,[B]", "2:"}), InFile(current_->get()));
}

TEST_F(Passes, GapsInTheNumbersCloseAtTheFirstInsertOrDelete) {
    Make([](HINIFILE document) {
        Pass(document, "1", "A,");
        Pass(document, "3", "C,", "C");
        Pass(document, "7", "G,");
    });
    PassList passes(current_->get(), tdf::kImportSection);
    passes.Load();
    // Loading alone leaves the numbers 1, 3 and 7 as they are.
    EXPECT_EQ((Names{"1:A,", "3:C,", "7:G,"}), Shown(passes));
    // Position 2 is pass 7. After its removal the remaining 1 and 3 become 1 and 2, and the link
    // of C moves along.
    EXPECT_TRUE(passes.Delete(2));
    EXPECT_EQ((Names{"1:A,", "2:C,"}), Shown(passes));
    passes.WriteLists();
    EXPECT_EQ((Names{"1:A,", "2:C,[C]"}), InFile(current_->get()));
    EXPECT_EQ(2, passes.Append());
    EXPECT_EQ((Names{"1:A,", "2:C,", "3:"}), Shown(passes));
}

TEST_F(Passes, RemovingARecordTakesOnlyItsOwnLinks) {
    Make([](HINIFILE document) {
        Pass(document, "1", "A,B,", "A");
        // Pass can make one link section per call, so the one for B is added by hand.
        ini_CreateSection(document, "Import::1::B::Point");
    });
    PassList passes(current_->get(), tdf::kImportSection);
    passes.Load();
    passes.RemoveItem(0, 0);
    passes.WriteLists();
    EXPECT_EQ((Names{"1:B,[B]"}), InFile(current_->get()));
    // B has moved up to position 0 after A was removed, hence the same arguments again.
    passes.RemoveItem(0, 0);
    passes.WriteLists();
    EXPECT_EQ((Names{"1:"}), InFile(current_->get())); // an emptied pass stores an empty list
}

// Records A and B without identifiers, C without one, I1 with one; A in pass 1, B in pass 2.
class ImportDialog : public Passes {
protected:
    void SetUp() override {
        Make([](HINIFILE document) {
            for (const char* name : {"A", "B", "C"})
                ini_CreateSection(document, ("Record::" + std::string(name)).c_str());
            ini_CreateEntryString(ini_CreateSection(document, "Record::I1"), "Identifier", "I");
            Pass(document, "1", "A,");
            Pass(document, "2", "B,");
        });
    }
    // Runs the dialog modally and returns what Execute gave. Each step gets the dialog that is
    // then in front; a step that opens or closes one does so last, with Press, while Command
    // serves where the step goes on afterwards.
    int Run(std::vector<Step> steps) {
        return RunDialog(
            [](TWindow* owner) {
                DefineImportDlg dialog(owner);
                return dialog.Execute();
            },
            std::move(steps));
    }
};

void SelectRecord(HWND dialog, const char* name) {
    // LB_SELECTSTRING matches the beginning of an item without regard to case, and -1 searches
    // from the top. The record names of this fixture differ in their first letter, so one letter
    // is enough.
    SendDlgItemMessageA(dialog, IDC_IMPORT_RECORDS, LB_SELECTSTRING, WPARAM(-1), LPARAM(name));
}

TEST_F(ImportDialog, RefusesDuplicatesAndRecordsWithoutIdentifiersFromTheThirdOn) {
    int result = Run({[](HWND dialog) {
        EXPECT_EQ("Define Import", Caption(dialog));
        EXPECT_EQ((Names{"1", "  A", "2", "  B"}), TreeLines(dialog, IDC_IMPORT_PASSES));
        SelectTreeRow(dialog, IDC_IMPORT_PASSES, 2);
        SelectRecord(dialog, "A");
        // Pass 2 is selected and holds only B; A is refused because pass 1 lists it already.
        // Duplicates count over the passes, not within one.
        AnsweredBox box = AnswerBox("Duplicate Record Add", IDOK, [&] { Command(dialog, IDC_IMPORT_ADD); });
        EXPECT_TRUE(box.found);
        SelectRecord(dialog, "C");
        // A and B, already listed, have no identifier, so C would be the third such record. The
        // message names the selection first and then the two in the passes.
        box = AnswerBox("Missing Identifiers", IDOK, [&] { Command(dialog, IDC_IMPORT_ADD); });
        EXPECT_EQ("ERROR", box.caption);
        EXPECT_EQ("The following record/records are Missing Identifiers\nCurrent SelectionC\nA\nB\n",
                  box.text);
        EXPECT_EQ((Names{"1", "  A", "2", "  B"}), TreeLines(dialog, IDC_IMPORT_PASSES));
        Shoot(dialog, "fmtdefs_import");
        Press(dialog, IDOK);
    }});
    EXPECT_EQ(IDOK, result);
}

TEST_F(ImportDialog, CloseWritesTheListsAndEscapeDoesNot) {
    Run({[](HWND dialog) {
        SelectTreeRow(dialog, IDC_IMPORT_PASSES, 0);
        Command(dialog, IDC_IMPORT_NEW);
        // The new pass goes to the end although pass 1 was selected.
        EXPECT_EQ((Names{"1", "  A", "2", "  B", "3"}), TreeLines(dialog, IDC_IMPORT_PASSES));
        SelectTreeRow(dialog, IDC_IMPORT_PASSES, 1);
        Command(dialog, IDC_IMPORT_REMOVE);
        Press(dialog, IDCANCEL);
    }});
    EXPECT_EQ((Names{"1:A,", "2:B,", "3:"}), InFile(current_->get())); // the pass was made at once
    // The second run starts from what the first left: A is still in pass 1, since its removal was
    // never written, and the empty pass 3 exists.
    Run({[](HWND dialog) {
        SelectTreeRow(dialog, IDC_IMPORT_PASSES, 1);
        Command(dialog, IDC_IMPORT_REMOVE);
        SelectTreeRow(dialog, IDC_IMPORT_PASSES, 0);
        Command(dialog, IDC_IMPORT_DELETE); // pass 1: nothing
        // With A gone, row 1 is the line of pass 2; before the removal it was row 2.
        SelectTreeRow(dialog, IDC_IMPORT_PASSES, 1);
        SelectRecord(dialog, "I1");
        Command(dialog, IDC_IMPORT_ADD);
        // With the pass line selected, the added record goes in front of the pass's first record.
        EXPECT_EQ((Names{"1", "2", "  I1", "  B", "3"}), TreeLines(dialog, IDC_IMPORT_PASSES));
        Press(dialog, IDOK);
    }});
    EXPECT_EQ((Names{"1:", "2:I1,B,", "3:"}), InFile(current_->get()));
}

TEST_F(ImportDialog, LinkMakesTheLinkSectionAndOpensTheGrid) {
    Run({
        [](HWND dialog) {
            SelectTreeRow(dialog, IDC_IMPORT_PASSES, 3); // B of pass 2
            Press(dialog, IDC_IMPORT_LINK);
        },
        [](HWND grid) {
            ASSERT_EQ("Define Import Link", Caption(grid));
            EXPECT_EQ("2", Text(grid, IDC_LINK_PASS));
            EXPECT_EQ("B", Text(grid, IDC_LINK_RECORD));
            Press(grid, IDCANCEL);
        },
        [](HWND dialog) { Press(dialog, IDOK); },
    });
    // The grid was cancelled, so the section comes from pressing Link and not from closing the
    // grid.
    EXPECT_NE(nullptr, ini_FindSection(current_->get(), "Import::2::B"));
}

} // namespace
