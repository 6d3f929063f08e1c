// Each user action of a page is one block of changes: the action's changes, and whatever the
// page's rules change after them (a renumbering, a reduction request), stand between one
// outermost hook message 8 and its message 9, so the store commits them as one transaction.
// That the action is on disk then is shown by the program's own test, which kills the process.
#include "pagefixture.h"

#include "boxanswerer.h"
#include "objtestkit.h"
#include "recschema/neebase.h"
#include "recschema/recstation.h"
#include "treekit/treekit.h"

namespace {

class UserActions : public PageTest {
protected:
    // The outermost blocks that the recorded messages make; -1 when they do not nest evenly.
    static int OutermostBlocks(const objtest::RecordingHook& hook) {
        int depth = 0, outermost = 0;
        for (uint32_t message : hook.Messages()) {
            if (message == hmBeginBlock && depth++ == 0) ++outermost;
            if (message == hmEndBlock && --depth < 0) return -1;
        }
        return depth == 0 ? outermost : -1;
    }
    // The column of the row's cell whose text begins with the label; -1 when none.
    int ColumnOf(int row, const std::string& label) {
        for (int column = 0; column < 8; ++column)
            if (Cell(row, column).compare(0, label.size(), label) == 0) return column;
        return -1;
    }
};

TEST_F(UserActions, AnEditItsUndoAndADeletionAreOneBlockEach) {
    OpenPage();
    const int32_t first = Station("1");
    Station("2");
    ASSERT_EQ(view->ReloadCurrentPage(nullptr), 1);
    const int row = RowOf(first);
    ASSERT_GE(row, 0);
    const int column = ColumnOf(row, "PointID:");
    ASSERT_GE(column, 0) << Cell(row, 3);

    objtest::RecordingHook hook({hmBeginBlock, hmEndBlock});
    // An edit of a point id: the value, and the renumbering the page's rules run after it.
    ASSERT_TRUE(page->SetCurrentCell(row, column));
    SendMessageA(tree, WM_CHAR, WPARAM('7'), 1);
    HWND edit = GetDlgItem(tree, kTreeEditEditId);
    ASSERT_NE(edit, nullptr);
    SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    EXPECT_EQ(Text(first, ClassId::VNEEBase, NEEBaseProp::PointId), "7");
    EXPECT_EQ(OutermostBlocks(hook), 1) << "the edit";

    hook.Clear();
    ASSERT_EQ(view->Undo(), 1);
    Pump();
    EXPECT_EQ(Text(first, ClassId::VNEEBase, NEEBaseProp::PointId), "1");
    EXPECT_EQ(OutermostBlocks(hook), 1) << "the undo";

    hook.Clear();
    ASSERT_TRUE(page->SetCurrentCell(RowOf(first), 0));
    SendMessageA(tree, TKM_SETSELECTEDROW, WPARAM(RowOf(first)), 0);
    {
        // The question comes before the block: no transaction waits on the user.
        testkit::BoxAnswerer question("Do you wish to save", IDNO);
        ASSERT_EQ(view->DeleteRecord(), 1);
        EXPECT_TRUE(question.Found());
    }
    Pump();
    EXPECT_LT(RowOf(first), 0);
    EXPECT_EQ(OutermostBlocks(hook), 1) << "the deletion";
    Screenshot("bookedit_user_action_blocks");
}

} // namespace
