// The object-server test helpers.
#include "objtestkit.h"

#include "objserver/classserver.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>

namespace objtest {

// Gives tests of the object server their streams, hooks and property access, and checks libraries
// of class servers. The string accessors release each string reference they obtain or create, so
// tests deal in plain texts. A RecordingHook ties its registration to its own lifetime, and its
// query methods search the one call list that OnMessage fills.
void ExpectPropRead(bool done, uint32_t classId, uint16_t index) {
    EXPECT_TRUE(done) << "property " << index << " of class 0x" << std::hex << classId;
}

uint32_t MemoryStream::Read(void* buffer, uint32_t length) {
    // position_ never passes the end, so this cannot wrap. With 10 bytes, position 8 and length 5,
    // available is 2: 2 bytes are copied and 3 are added to askedBeyond_.
    size_t available = bytes_.size() - position_;
    if (length > available) askedBeyond_ += length - available;
    uint32_t count = static_cast<uint32_t>(std::min<size_t>(length, available));
    memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
}

bool MemoryStream::Write(const void* buffer, uint32_t length) {
    if (failWrites) return false;
    // The read position stays put, so bytes written now can be read once the earlier ones are used
    // up.
    bytes_.append(static_cast<const char*>(buffer), length);
    return true;
}

// The loop runs over registered_ because messages has been moved from; the destructor uses the
// same list to undo each registration.
RecordingHook::RecordingHook(std::vector<uint32_t> messages) : registered_(std::move(messages)) {
    for (uint32_t message : registered_)
        SvrAddHook(this, message);
}

RecordingHook::~RecordingHook() {
    for (uint32_t message : registered_)
        SvrRemoveHook(this, message);
}

void RecordingHook::OnMessage(uint32_t message, void* data) {
    // Recorded before the action runs, so an action that looks at calls finds its own message
    // last. Only the data pointer is kept: what it points to must still live when a test follows
    // it.
    calls.push_back({message, data});
    if (action) action(message, data);
}

std::vector<uint32_t> RecordingHook::Messages() const {
    std::vector<uint32_t> messages;
    for (const Call& call : calls)
        messages.push_back(call.message);
    return messages;
}

std::vector<void*> RecordingHook::DataOf(uint32_t message) const {
    std::vector<void*> data;
    for (const Call& call : calls)
        if (call.message == message) data.push_back(call.data);
    return data;
}

size_t RecordingHook::CountOf(uint32_t message) const {
    return static_cast<size_t>(std::count_if(
        calls.begin(), calls.end(), [message](const Call& call) { return call.message == message; }));
}

void PersistStreamDeleter::operator()(VPersistStream* stream) const {
    if (stream) stream->Destroy();
}

std::string Prop<std::string>::Get(VRtti* object, uint32_t classId, uint16_t index, const char* noString) {
    VString* text = nullptr;
    // A refused read also ends in noString, but with a test failure; a null string that was read
    // gives noString alone.
    ExpectPropRead(SvrGetPropValue(object, classId, index, &text), classId, index);
    if (!text) return noString;
    std::string result = text->GetText();
    text->Release();
    return result;
}

bool Prop<std::string>::Set(VRtti* object, uint32_t classId, uint16_t index, const char* text) {
    // For a null text the address of a null pointer is still passed on, which is how the null
    // string gets stored.
    VString* value = text ? SvrCreateStringW(text, 0, -1) : nullptr;
    bool done = SvrSetPropValue(object, classId, index, &value);
    if (value) value->Release();
    return done;
}

bool RegisterClassServers(const std::string& listFile, const std::vector<std::string>& libraries) {
    std::string text;
    for (const std::string& library : libraries)
        text += library + "\r\n";
    // Nothing is registered from a list that could not be written. True means that the list was
    // handed to the server, not that every library in it loaded.
    if (!testkit::WriteFileBytes(listFile, text)) return false;
    SvrRegisterClient(testkit::ObjectServerListName(listFile).c_str());
    DeleteFileA(listFile.c_str());
    return true;
}

void ExpectSingleClassServer(const std::string& library, const SingleClassServer& expected) {
    HMODULE module = LoadLibraryA(library.c_str());
    // Pointers that later lines follow are asserted, which ends the check; plain fields are only
    // expected, so one run reports every difference.
    ASSERT_NE(nullptr, module) << library;
    auto fill = reinterpret_cast<GetClassServerInfoProc>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetClassServerInfo")));
    ASSERT_NE(nullptr, fill) << library;
    ClassServerInfo info = {};
    EXPECT_EQ(&info, fill(&info));
    EXPECT_EQ(expected.flags, info.Flags);
    EXPECT_EQ(512, info.Version);
    EXPECT_EQ(512, info.Version2);
    EXPECT_EQ(nullptr, info.EnumList);
    ASSERT_NE(nullptr, info.ClassList);
    EXPECT_EQ(nullptr, info.ClassList->Next);
    const ClassDescriptor* descriptor = info.ClassList->Descriptor;
    EXPECT_EQ(expected.classId, descriptor->ClassId);
    EXPECT_EQ(0, descriptor->Version);
    EXPECT_EQ(expected.baseClassId, descriptor->BaseClassId);
    EXPECT_STREQ(expected.name, descriptor->Name);
    EXPECT_EQ(0, descriptor->DescriptionStringId);
    EXPECT_EQ(0, descriptor->Flags);
    EXPECT_EQ(0, descriptor->PropertyCount);
    // Comes last because the descriptor and its name were reached through the library.
    FreeLibrary(module);
}

} // namespace objtest
