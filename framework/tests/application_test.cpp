// A test application on SApplication, run as a program of its own four times from a folder
// with a dot in its name: its window comes back where it was (normal, maximised) and its
// bars as they were, from the profile beside it.
#include "childprocess.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

std::map<std::string, std::string> ReadReport(const std::string& path) {
    std::map<std::string, std::string> report;
    std::istringstream lines(testkit::ReadFileBytes(path));
    std::string line;
    while (std::getline(lines, line)) {
        size_t equals = line.find('=');
        if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return report;
}

std::string ProfileValue(const std::string& file, const char* section, const char* key) {
    char value[256] = "";
    GetPrivateProfileStringA(section, key, "", value, sizeof value, file.c_str());
    return value;
}

// Runs the application with the action; answers its report.
std::map<std::string, std::string> RunApplication(const std::string& program, const std::string& report,
                                                  const char* action) {
    DeleteFileA(report.c_str());
    testkit::ChildProcess process;
    EXPECT_TRUE(process.Start("\"" + program + "\" \"" + report + "\" " + action));
    DWORD exitCode = 99;
    EXPECT_TRUE(process.WaitForExit(60000, &exitCode)) << action;
    EXPECT_EQ(exitCode, 0u) << action;
    return ReadReport(report);
}

TEST(ApplicationState, TheMainWindowComesBackWhereItWas) {
    testkit::TempFolder folder("app");
    std::string home = folder.Path() + "\\Field.Office";
    ASSERT_TRUE(CreateDirectoryA(home.c_str(), nullptr));
    std::string program = home + "\\fwmdiapp.exe";
    ASSERT_TRUE(
        CopyFileA((std::string(TESSARUN_TEST_DIR) + "\\fwmdiapp.exe").c_str(), program.c_str(), FALSE));
    std::string profile = home + "\\fwmdiapp.INI";
    std::string report = folder.File("report.txt");

    // First start: the defaults; moved, then closed normally.
    auto first = RunApplication(program, report, "move");
    EXPECT_EQ(first["name"], "Field Office Test") << "the name is the version resource's product name";
    EXPECT_EQ(first["profile"], profile) << "a dot in a folder name does not cut the path";
    EXPECT_EQ(first["zoomed"], "0");
    EXPECT_EQ(first["controlbar"], "1");
    EXPECT_EQ(first["statusbar"], "1");
    EXPECT_EQ(first["children"], "2");
    EXPECT_EQ(ProfileValue(profile, "MainWindow", "Position"), "L=30,T=40,W=500,H=350");
    EXPECT_EQ(ProfileValue(profile, "MainWindow", "State"), "normal");
    EXPECT_EQ(ProfileValue(profile, "FieldOffice", "ViewControlBar"), "yes");
    EXPECT_EQ(ProfileValue(profile, "FieldOffice", "ViewStatusBar"), "yes");

    // Second start: at the stored place; closed maximised, the normal place is kept.
    auto second = RunApplication(program, report, "maximise");
    EXPECT_EQ(second["place"], "30,40,500,350");
    EXPECT_EQ(second["zoomed"], "0");
    EXPECT_EQ(ProfileValue(profile, "MainWindow", "State"), "max");
    EXPECT_EQ(ProfileValue(profile, "MainWindow", "Position"), "L=30,T=40,W=500,H=350");

    // Third start: maximised; the tool bar is hidden before closing.
    auto third = RunApplication(program, report, "hidebar");
    EXPECT_EQ(third["zoomed"], "1");
    EXPECT_EQ(third["controlbar"], "1");
    EXPECT_EQ(ProfileValue(profile, "FieldOffice", "ViewControlBar"), "no");
    EXPECT_EQ(ProfileValue(profile, "FieldOffice", "ViewStatusBar"), "yes");

    // Fourth start: maximised again, without the tool bar.
    auto fourth = RunApplication(program, report, "none");
    EXPECT_EQ(fourth["zoomed"], "1");
    EXPECT_EQ(fourth["controlbar"], "0");
    EXPECT_EQ(fourth["statusbar"], "1");
}

} // namespace
