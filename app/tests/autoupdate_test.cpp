// The auto-update delay from the profile, the stamping of user input, and the idle
// auto-update of an open project, on a clock the test sets.
#include <gtest/gtest.h>

#include "baselib/directory.h"
#include "projectapp.h"
#include "support.h"
#include "testkit.h"

namespace {

// The constructor below, the clearing of old values and the read-back share this one section name,
// so all of them work on the same keys.
const char kSection[] = "AutoUpdateTest";

// A project application on the test program's profile whose project "opens" by being given
// a companion folder, with the auto-updates counted and the clock in the test's hands.
class CountingApplication : public SProjectApplication {
public:
    CountingApplication() : SProjectApplication(kSection) {
        // The lambda reads now at each call, so a test moves time by adding to now, without
        // waiting.
        SetClock([this] { return now; });
    }
    ~CountingApplication() override { CloseForTest(); }
    bool ProjectCreated() override { return true; }
    bool ProjectOpened() override { return true; }
    bool ProjectClosing() override { return true; }
    bool FlushProject(int flag) override {
        flushes.push_back(flag);
        return true;
    }
    void OpenForTest(const std::string& folder) { companionFolder_ = XebOpenDirectory(folder.c_str(), 0); }
    void CloseForTest() {
        // The null check lets the destructor call this whether or not a test opened the folder,
        // and clearing the pointer keeps a second call from destroying it twice.
        if (companionFolder_) companionFolder_->Destroy();
        companionFolder_ = nullptr;
    }
    void Input(UINT message) {
        MSG input = {};
        input.message = message;
        ProcessMsg(input);
    }

    // The clock starts well above zero because a last input time of 0 stands for no pending input,
    // as the idle test checks after an update.
    time_t now = 1000000;
    std::vector<int> flushes;
};

struct DelayCase {
    // The stored text goes into the profile before the application is made; written is what the
    // key must hold once the application is gone.
    const char* stored; // null: no key
    int delay;
    const char* written;
};

// Text that is not wholly a number gives the default of 15, so "12a" is not read as 12. The upper
// bound lies between 32767, which is kept, and 32768, which falls back to 15. Negative values are
// kept as they are.
const DelayCase kDelays[] = {
    {nullptr, 15, "15"}, {"40", 40, "40"},  {"0", 0, "0"},  {"-20", -20, "-20"}, {"32767", 32767, "32767"},
    {"32768", 15, "15"}, {"12a", 15, "15"}, {"", 15, "15"}, {"ten", 15, "15"},
};

class AutoUpdateDelay : public testing::TestWithParam<DelayCase> {};

TEST_P(AutoUpdateDelay, ComesFromTheProfileAndIsWrittenBack) {
    std::string profile = apptest::OwnProfile();
    // A null key name removes the whole section, so the case without a stored value does not see
    // the one left by the case before it.
    WritePrivateProfileStringA(kSection, nullptr, nullptr, profile.c_str());
    if (GetParam().stored) apptest::WriteValue(profile, kSection, "AutoUpdateDelta", GetParam().stored);
    {
        // The inner block destroys the application before the profile is read back, so the check
        // holds for what remains after its whole life.
        CountingApplication application;
        EXPECT_EQ(application.GetAutoUpdateDelta(), GetParam().delay);
    }
    EXPECT_EQ(apptest::ReadValue(profile, kSection, "AutoUpdateDelta"), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Values, AutoUpdateDelay, testing::ValuesIn(kDelays));

class IdleAutoUpdate : public testing::Test {
protected:
    void SetUp() override {
        profile_ = apptest::OwnProfile();
        WritePrivateProfileStringA(kSection, nullptr, nullptr, profile_.c_str());
        apptest::WriteValue(profile_, kSection, "AutoUpdateDelta", "20");
        application_.reset(new CountingApplication);
    }
    std::string profile_;
    testkit::TempFolder folder_{"idle"};
    // Declared after folder_ and therefore destroyed before it: the companion folder is closed
    // before the temporary folder goes.
    std::unique_ptr<CountingApplication> application_;
};

TEST_F(IdleAutoUpdate, FiresOnceTheDelayHasPassedSinceTheLastInput) {
    CountingApplication& application = *application_;
    application.OpenForTest(folder_.Path());
    // No input yet: idle processing wants to go on and writes nothing.
    EXPECT_TRUE(application.IdleAction(0));
    application.now += 100;
    EXPECT_TRUE(application.IdleAction(0));
    EXPECT_TRUE(application.flushes.empty());

    application.Input(WM_KEYDOWN);
    EXPECT_EQ(application.GetLastInputTime(), application.now);
    // With the delay of 20, input at 1000100 leaves 1000119 one second short; the next second,
    // 1000120, brings the update, a false return and a cleared input time.
    application.now += 19;
    EXPECT_TRUE(application.IdleAction(0));
    EXPECT_TRUE(application.flushes.empty());
    application.now += 1;
    EXPECT_FALSE(application.IdleAction(0));
    EXPECT_EQ(application.flushes, std::vector<int>{0});
    EXPECT_EQ(application.GetLastInputTime(), 0);

    // Once, until the next input.
    application.now += 60;
    // Sixty seconds is three times the delay, yet no update follows, because the previous one
    // cleared the input time.
    EXPECT_TRUE(application.IdleAction(0));
    EXPECT_EQ(application.flushes.size(), 1u);
    application.Input(WM_LBUTTONDOWN);
    application.now += 20;
    EXPECT_FALSE(application.IdleAction(0));
    EXPECT_EQ(application.flushes.size(), 2u);
}

TEST_F(IdleAutoUpdate, NothingWithoutAnOpenProject) {
    CountingApplication& application = *application_;
    application.Input(WM_KEYDOWN);
    // An hour is far past the delay of 20, so it is the absent companion folder that holds the
    // update back.
    application.now += 3600;
    EXPECT_FALSE(application.IdleAction(0));
    EXPECT_TRUE(application.flushes.empty());
}

TEST_F(IdleAutoUpdate, MouseButtonsKeysAndHotKeysCountAsInput) {
    const UINT inputs[] = {WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONDBLCLK,
                           WM_NCMBUTTONDOWN, WM_NCMBUTTONDBLCLK, WM_KEYDOWN,       WM_SYSKEYDOWN,
                           WM_LBUTTONDOWN,   WM_LBUTTONDBLCLK,   WM_RBUTTONDOWN,   WM_RBUTTONDBLCLK,
                           WM_MBUTTONDOWN,   WM_MBUTTONDBLCLK,   WM_HOTKEY};
    const UINT others[] = {WM_MOUSEMOVE, WM_KEYUP, WM_CHAR, WM_LBUTTONUP, WM_RBUTTONUP, WM_TIMER, WM_PAINT};
    CountingApplication& application = *application_;
    for (UINT message : inputs) {
        // The clock moves before each message; otherwise a message that left no stamp would pass
        // on the stamp of the one before.
        application.now += 1;
        application.Input(message);
        EXPECT_EQ(application.GetLastInputTime(), application.now) << message;
    }
    time_t stamped = application.now;
    for (UINT message : others) {
        application.now += 1;
        application.Input(message);
        EXPECT_EQ(application.GetLastInputTime(), stamped) << message;
    }
}

} // namespace
