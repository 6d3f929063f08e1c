// The first-run defaults of the field book settings: a fresh profile receives exactly the
// seventeen values, a profile that has them keeps them, and a damaged check value does not
// reset what the user has.
#include <gtest/gtest.h>

#include "fieldbookdefaults.h"
#include "framework/profile.h"
#include "support.h"
#include "testapp.h"
#include "testkit.h"

namespace {

// The defaults writer is run on a profile file in a temporary folder, and the file is then
// compared with three expected tables, one for each section it fills. The tables keep their
// entries in the order expected in the file, so a comparison checks order as well as values. The
// tests differ in what the file holds before the writer runs: nothing, a readable check value with
// some settings, or a damaged one.
const char kReduction[] = "FBSettings::ReductionSettings";
const char kJob[] = "FBSettings::JobSettings";
const char kRenumber[] = "FBSettings::Renumber";

// Six entries here, eight for the job and three for renumbering make up the seventeen.
const apptest::Entries kReductionDefaults = {
    {"Horizontal Angle", "Right"}, {"ApplyPrismConst", "no"}, {"PrismConstant", "0"},
    {"ApplyPPMCorr", "no"},        {"PPMCorrection", "0"},    {"ApplyTransform", "no"},
};
const apptest::Entries kJobDefaults = {
    {"AtmosCorrection", "no"},        {"SeaLevelCorrection", "no"},   {"Curv&Refraction", "no"},
    {"RefractiveConst", "Constant1"}, {"ApplyScaleFact", "no"},       {"ScaleFactor", "1"},
    {"IncludeElev", "yes"},           {"PlaneCurvCorrection", "yes"},
};
const apptest::Entries kRenumberDefaults = {
    {"Renumber", "None"},
    {"StartFrom", "1000"},
    {"AddToExisting", "1000"},
};

class FieldBookDefaults : public testing::Test {
protected:
    std::string Write() {
        SProfile profile(file_.c_str());
        WriteDefaultFieldBookSettings(profile, App());
        // The bytes are read while profile is still alive, because the return value is built
        // before the locals are destroyed. The written values must therefore reach the file
        // without waiting for the destructor.
        return testkit::ReadFileBytes(file_);
    }
    testkit::TempFolder folder_{"fbdef"};
    // Built from folder_, so it must stay declared after it: members are initialized in the order
    // of their declaration.
    std::string file_ = folder_.File("program.ini");
};

TEST_F(FieldBookDefaults, AFreshProfileGetsExactlyTheDefaultsInOrder) {
    Write();
    EXPECT_EQ(apptest::ReadSection(file_, kReduction), kReductionDefaults);
    EXPECT_EQ(apptest::ReadSection(file_, kJob), kJobDefaults);
    EXPECT_EQ(apptest::ReadSection(file_, kRenumber), kRenumberDefaults);
}

TEST_F(FieldBookDefaults, AProfileThatHasThemKeepsTheUsersValues) {
    // The file holds three of the seventeen keys and still gains none: a readable ApplyPrismConst,
    // in any of these spellings, stands for the whole set.
    for (const char* flag : {"yes", "no", "NO", "on", "0"}) {
        SCOPED_TRACE(flag);
        testkit::WriteFileBytes(file_,
                                std::string("[FBSettings::ReductionSettings]\r\nApplyPrismConst=") + flag +
                                    "\r\nPrismConstant=0.035\r\n[FBSettings::JobSettings]\r\nScaleFactor="
                                    "0.9996\r\n");
        std::string before = testkit::ReadFileBytes(file_);
        EXPECT_EQ(Write(), before);
    }
}

TEST_F(FieldBookDefaults, ADamagedCheckValueFillsOnlyTheMissingKeys) {
    for (const char* damaged : {"maybe", ""}) {
        SCOPED_TRACE(damaged);
        // Both rounds use the same file; without this the second would start with the keys filled
        // in by the first.
        DeleteFileA(file_.c_str());
        apptest::WriteValue(file_, kReduction, "ApplyPrismConst", damaged);
        apptest::WriteValue(file_, kReduction, "PrismConstant", "0.035");
        apptest::WriteValue(file_, kJob, "ScaleFactor", "0.9996");
        apptest::WriteValue(file_, kJob, "IncludeElev", "no");
        apptest::WriteValue(file_, kRenumber, "StartFrom", "5000");
        Write();
        // The user's values stay; the missing keys follow them in the order of the defaults.
        EXPECT_EQ(apptest::ReadSection(file_, kReduction), (apptest::Entries{{"ApplyPrismConst", damaged},
                                                                             {"PrismConstant", "0.035"},
                                                                             {"Horizontal Angle", "Right"},
                                                                             {"ApplyPPMCorr", "no"},
                                                                             {"PPMCorrection", "0"},
                                                                             {"ApplyTransform", "no"}}));
        EXPECT_EQ(apptest::ReadValue(file_, kJob, "ScaleFactor"), "0.9996");
        EXPECT_EQ(apptest::ReadValue(file_, kJob, "IncludeElev"), "no");
        EXPECT_EQ(apptest::ReadValue(file_, kJob, "PlaneCurvCorrection"), "yes");
        // Two keys were there and six are added, so a total of eight also shows that none was
        // written twice.
        EXPECT_EQ(apptest::ReadSection(file_, kJob).size(), kJobDefaults.size());
        EXPECT_EQ(apptest::ReadSection(file_, kRenumber),
                  (apptest::Entries{{"StartFrom", "5000"}, {"Renumber", "None"}, {"AddToExisting", "1000"}}));
    }
}

} // namespace
