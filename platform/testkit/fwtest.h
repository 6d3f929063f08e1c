// Helpers of the framework's tests: a help engine that records its calls instead of
// starting the help program, and a help file beside the test program while a test needs one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/help.h"
#include "boxanswerer.h"
#include "testkit.h"

namespace fwtest {

struct HelpCall {
    std::string file;
    UINT command;
    ULONG_PTR data;
    bool operator==(const HelpCall& other) const {
        return file == other.file && command == other.command && data == other.data;
    }
};

// Records every help call while it lives; answers success.
class HelpRecorder {
public:
    HelpRecorder() { previous_ = SHelp::SetHelpEngine(Record); }
    ~HelpRecorder() {
        SHelp::SetHelpEngine(previous_);
        Calls().clear();
    }
    static std::vector<HelpCall>& Calls() {
        static std::vector<HelpCall> calls;
        return calls;
    }

private:
    static BOOL WINAPI Record(HWND, LPCSTR file, UINT command, ULONG_PTR data) {
        Calls().push_back({file ? file : "", command, command == HELP_PARTIALKEY ? 0 : data});
        return TRUE;
    }
    SHelp::HelpEngine previous_;
};

// "<test program>.HLP" exists while the object lives.
class ProgramHelpFile {
public:
    ProgramHelpFile() : path_(testkit::ThisProgram()) {
        path_ = path_.substr(0, path_.find_last_of('.')) + ".HLP";
        testkit::WriteFileBytes(path_, "help");
    }
    ~ProgramHelpFile() { DeleteFileA(path_.c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Boxes are found, read and answered by testkit's box answerer.
using testkit::BoxAnswerer;
using testkit::FindBox;
using testkit::SeenBox;

} // namespace fwtest
