// Helpers of the utility library's tests: registering the class servers from a list, and a
// watcher that answers the message boxes the code under test shows.
#pragma once

#include <windows.h>

#include "boxanswerer.h"

#include <string>
#include <vector>

namespace apptest {

// Registers the class servers of the list (one library a line: names in the program folder,
// full paths elsewhere) as the process's one client.
void RegisterServers(const std::vector<std::string>& libraries);
// The standard list: the utility library, then the test class server.
void RegisterStandardServers();
std::string TestServerPath();

// The child run that registers the test class server without the utility library: it exits
// with kViewClassMissing when the derived view class is neither registered nor creatable.
constexpr char kWithoutUtilityLibrary[] = "--without-apptools";
constexpr DWORD kViewClassMissing = 7;
DWORD RunWithoutUtilityLibrary();

// Answers every message box of this process with the button and keeps their texts; the print
// progress dialog, which shows a static text of the same id, is left alone.
class MessageBoxWatcher : public testkit::BoxWatcher {
public:
    explicit MessageBoxWatcher(int button = IDOK) : testkit::BoxWatcher(Rule(button)) {}

private:
    static testkit::BoxRule Rule(int button) {
        testkit::BoxRule rule;
        rule.button = button;
        rule.ignoredCaption = "Print Progress";
        return rule;
    }
};

} // namespace apptest
