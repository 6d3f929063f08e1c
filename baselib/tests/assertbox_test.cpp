// The assertion box is a real system-modal message box: a watcher thread finds it, reads it
// and presses one of its buttons, so no test waits for a person.
#include "baselib/sharedheap.h"

#include "boxanswerer.h"
#include "childprocess.h"
#include "testkit.h"

#include <gtest/gtest.h>

namespace {

const char kCaption[] = "PROGRAM FAILURE";

// The assertion box of the given process.
testkit::BoxQuery AssertBox(DWORD processId) {
    return testkit::BoxQuery{kCaption, std::string(), processId};
}

struct AnswerCase {
    int button;
    int32_t answer;
};

class AssertBoxAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(AssertBoxAnswers, ButtonGivesTheAnswer) {
    testkit::BoxAnswerer answerer(AssertBox(GetCurrentProcessId()), GetParam().button);
    int32_t answer = _XebAssert("geodesy.cpp", 412, "bad value %d in %s", 17, "ellipsoid");
    ASSERT_TRUE(answerer.Found());
    const testkit::SeenBox& seen = answerer.Seen();
    EXPECT_EQ(answer, GetParam().answer);
    EXPECT_EQ(seen.text, "bad value 17 in ellipsoid\n\nFile: geodesy.cpp\nLine 412");
    EXPECT_TRUE(seen.topmost);
    EXPECT_TRUE(seen.hasIcon);
    EXPECT_EQ(seen.buttons, (std::vector<std::pair<int, std::string>>{
                                {IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}));
}

INSTANTIATE_TEST_SUITE_P(RetryAndIgnore, AssertBoxAnswers,
                         testing::Values(AnswerCase{IDRETRY, 1}, AnswerCase{IDIGNORE, 0}));

TEST(AssertBox, NullFormatShowsOnlyFileAndLine) {
    testkit::BoxAnswerer answerer(AssertBox(GetCurrentProcessId()), IDIGNORE);
    EXPECT_EQ(_XebAssert("a.cpp", 7, nullptr), 0);
    ASSERT_TRUE(answerer.Found());
    const testkit::SeenBox& seen = answerer.Seen();
    EXPECT_EQ(seen.text, "File: a.cpp\nLine 7");
}

TEST(AssertBox, LongMessageIsCutAtFiveHundredCharacters) {
    testkit::BoxAnswerer answerer(AssertBox(GetCurrentProcessId()), IDIGNORE);
    std::string long_text(800, 'x');
    _XebAssert("b.cpp", 1, "%s", long_text.c_str());
    ASSERT_TRUE(answerer.Found());
    const testkit::SeenBox& seen = answerer.Seen();
    EXPECT_EQ(seen.text, std::string(500, 'x') + "\n\nFile: b.cpp\nLine 1");
}

TEST(AssertBox, AbortEndsTheProgramWithExitCodeThree) {
    testkit::ChildProcess child;
    ASSERT_TRUE(child.Start(testkit::ThisProgramWith("--assert-child")));
    testkit::BoxAnswerer answerer(AssertBox(child.Id()), IDABORT);
    ASSERT_TRUE(answerer.Found());
    DWORD code = 0;
    ASSERT_TRUE(child.WaitForExit(20000, &code));
    EXPECT_EQ(answerer.Seen().text, "child check\n\nFile: child.cpp\nLine 12");
    EXPECT_EQ(code, 3u);
}

} // namespace
