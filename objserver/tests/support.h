// Helpers of the object server's tests: list files, test class servers, and child processes
// for the scenarios that need a fresh object server (the registry of one process is filled
// once and ends with SvrUnregisterClient). The memory stream, the recording hook and the
// object deleter are the shared ones of objtestkit.h.
#pragma once

#include "testclasses.h"

#include "objtestkit.h"

#include <functional>
#include <string>
#include <vector>

namespace ostest {

// The full path of a test module (a DLL of the test folder).
std::string TestModule(const std::string& name);

// Writes a list file into this program's folder of list files and answers the name to pass
// to SvrRegisterClient: the file's path relative to the object server's folder.
std::string WriteList(const std::string& name, const std::vector<std::string>& lines);
// A file of this process in the folder of list files and copied libraries; removed by
// RemoveScratchFiles.
std::string ScratchFile(const std::string& name);
void RemoveScratchFiles();

// True in a child process started by RunScenario.
bool IsChild();
void SetChild(bool child);

// Runs one test (its full name) in a child process of this program; on failure the child's
// output is added to the assertion.
void RunScenario(const std::string& testName);

// The shared object-server helpers, under the names these tests use.
using objtest::MemoryStream;
using objtest::ObjectDeleter;
using objtest::RecordingHook;

// The class server record whose file name ends with the module name; none when not listed.
VClassServer* ServerNamed(const std::string& moduleName);
bool ModuleLoaded(const std::string& moduleName);

using objtest::BytesOf;

} // namespace ostest
