// Helpers of the object server's tests: list files, test class servers, a memory byte
// stream, a recording hook, and child processes for the scenarios that need a fresh object
// server (the registry of one process is filled once and ends with SvrUnregisterClient).
#pragma once

#include "testclasses.h"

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

// A byte stream over a string: reads from the front, writes at the end, counts what was asked.
class MemoryStream final : public VStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    uint32_t Read(void* buffer, uint32_t length) override;
    bool Write(const void* buffer, uint32_t length) override;

    const std::string& Bytes() const { return bytes_; }
    size_t Position() const { return position_; }
    // Bytes asked of Read beyond the end of the data.
    uint64_t AskedBeyondEnd() const { return askedBeyond_; }
    bool failWrites = false;

private:
    std::string bytes_;
    size_t position_ = 0;
    uint64_t askedBeyond_ = 0;
};

// Records the messages it receives; an action may run on each.
class RecordingHook final : public VServerHook {
public:
    struct Call {
        uint32_t message;
        void* data;
    };
    void OnMessage(uint32_t message, void* data) override {
        calls.push_back({message, data});
        if (action) action(message, data);
    }
    std::vector<uint32_t> Messages() const;
    // The data of every call of that message.
    std::vector<void*> DataOf(uint32_t message) const;

    std::vector<Call> calls;
    std::function<void(uint32_t, void*)> action;
};

// The class server record whose file name ends with the module name; none when not listed.
VClassServer* ServerNamed(const std::string& moduleName);
bool ModuleLoaded(const std::string& moduleName);

// Bytes of a value, for building expected stream contents.
template <typename T>
std::string BytesOf(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Deletes an object-server object at scope end.
struct ObjectDeleter {
    void operator()(VObject* object) const { SvrDeleteObject(object); }
};

} // namespace ostest
