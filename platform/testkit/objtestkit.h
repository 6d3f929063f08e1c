// Helpers of the tests of the object server and its class servers: a memory byte stream, a
// hook that records the messages it receives, objects owned by a test and deleted at scope
// end, and typed property access through the object server.
#pragma once

#include "objserver/objserver.h"

#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace objtest {

// A byte stream over a string: reads run from the front, writes append at the end.
class MemoryStream final : public VStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    uint32_t Read(void* buffer, uint32_t length) override;
    bool Write(const void* buffer, uint32_t length) override;

    const std::string& Bytes() const { return bytes_; }
    size_t Position() const { return position_; }
    void Rewind() { position_ = 0; }
    // Bytes asked of Read beyond the end of the data.
    uint64_t AskedBeyondEnd() const { return askedBeyond_; }
    // Every Write fails while set, and writes nothing.
    bool failWrites = false;

private:
    std::string bytes_;
    size_t position_ = 0;
    uint64_t askedBeyond_ = 0;
};

// Records the messages it receives; an action may run on each. Made with messages, it is
// added to the object server for each of them and removed at destruction; made without, the
// test adds and removes it.
class RecordingHook final : public VServerHook {
public:
    struct Call {
        uint32_t message;
        void* data;
    };
    RecordingHook() = default;
    explicit RecordingHook(uint32_t message) : RecordingHook(std::vector<uint32_t>{message}) {}
    explicit RecordingHook(std::vector<uint32_t> messages);
    ~RecordingHook();
    RecordingHook(const RecordingHook&) = delete;
    RecordingHook& operator=(const RecordingHook&) = delete;

    void OnMessage(uint32_t message, void* data) override;
    std::vector<uint32_t> Messages() const;
    // The data of every call of that message, in order.
    std::vector<void*> DataOf(uint32_t message) const;
    size_t CountOf(uint32_t message) const;
    void Clear() { calls.clear(); }

    std::vector<Call> calls;
    std::function<void(uint32_t, void*)> action;

private:
    std::vector<uint32_t> registered_;
};

// Registers the class servers (library names or paths, in loading order) with the object
// server through a list file written at listFile, removed once the server has read it. False
// when the list could not be written (nothing is registered then).
bool RegisterClassServers(const std::string& listFile, const std::vector<std::string>& libraries);

// What GetClassServerInfo of a library of one class and no enumerations fills in: its flags,
// versions 512 and one descriptor of version 0 on the base, without description string,
// class flags or properties.
struct SingleClassServer {
    uint32_t flags;
    uint32_t classId;
    uint32_t baseClassId;
    const char* name;
};
// Loads the library (a path), calls its GetClassServerInfo and records a test failure for
// every field that differs.
void ExpectSingleClassServer(const std::string& library, const SingleClassServer& expected);

// Deletes an object-server object at scope end.
struct ObjectDeleter {
    void operator()(VObject* object) const { SvrDeleteObject(object); }
};
template <class T>
using Owned = std::unique_ptr<T, ObjectDeleter>;

// A new object of the class as its interface T, or none.
template <class T>
Owned<T> Create(uint32_t classId, void* creationRecord = nullptr) {
    return Owned<T>(static_cast<T*>(SvrCreateObject(classId, creationRecord)));
}

// Destroys a persistent object stream at scope end.
struct PersistStreamDeleter {
    void operator()(VPersistStream* stream) const;
};
using OwnedPersistStream = std::unique_ptr<VPersistStream, PersistStreamDeleter>;

// Records a test failure naming the property when a read was refused.
void ExpectPropRead(bool done, uint32_t classId, uint16_t index);

// One property value read and written by value through SvrGetPropValue and SvrSetPropValue;
// T has the size of the property's value type (double for REAL and its kinds, a 32-bit
// integer for INT, UINT, ENUM and BOOL). Get records a test failure when the object server
// refuses the read and then answers T's value-initialised default.
template <class T>
struct Prop {
    static T Get(VRtti* object, uint32_t classId, uint16_t index) {
        T value{};
        ExpectPropRead(SvrGetPropValue(object, classId, index, &value), classId, index);
        return value;
    }
    static bool Set(VRtti* object, uint32_t classId, uint16_t index, const T& value) {
        return SvrSetPropValue(object, classId, index, &value);
    }
};

// STRING properties as texts: Get answers noString for a null string; Set with nullptr
// stores the null string.
template <>
struct Prop<std::string> {
    static std::string Get(VRtti* object, uint32_t classId, uint16_t index, const char* noString = "<null>");
    static bool Set(VRtti* object, uint32_t classId, uint16_t index, const char* text);
};

// The bytes of a value as it lies in memory (little-endian on this target).
template <class T>
std::string BytesOf(T value) {
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace objtest
