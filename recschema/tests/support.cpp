// Helpers of the record schema's tests.
#include "support.h"

#include "testkit.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace rstest {

namespace {

// The list file lies in the test folder, which is a sibling of the program folder where the
// object server looks for it.
std::string gListPath;

} // namespace

// The process id in the file name keeps test programs running at the same time from sharing a list
// file. The full path is kept for UnregisterSchema.
void RegisterSchema() {
    std::string name = "recschema_" + std::to_string(GetCurrentProcessId()) + ".lst";
    gListPath = std::string(TESSARUN_TEST_DIR) + "\\" + name;
    testkit::WriteFileBytes(gListPath, "dbstore.dll\r\nrecschema.dll\r\n");
    // The file must be written before this call names it. The path is relative to the program
    // folder: process 4120 gives ..\tests\recschema_4120.lst.
    SvrRegisterClient(("..\\tests\\" + name).c_str());
}

void UnregisterSchema() {
    SvrUnregisterClient();
    DeleteFileA(gListPath.c_str());
}

// Gives an empty pointer when the context cannot be created.
Owned<VVQXInfo> Layout(int32_t vqxType, int32_t coordOrder, int32_t distanceUnit) {
    Owned<VVQXInfo> layout = Create<VVQXInfo>(ClassId::VVQXInfo);
    if (layout) {
        layout->SetVQXType(vqxType);
        layout->SetCoordOrder(coordOrder);
        layout->SetDistanceUnit(distanceUnit);
    }
    return layout;
}

// The two markers keep a failed read and a null string apart from an empty text.
std::string GetText(VRtti* object, uint32_t classId, uint16_t index) {
    VString* text = nullptr;
    if (!SvrGetPropValue(object, classId, index, &text)) return "<failed>";
    if (!text) return "<null>";
    // Copied before the release, which may end the string's life.
    std::string result = text->GetText();
    text->Release();
    return result;
}

bool SetText(VRtti* object, uint32_t classId, uint16_t index, const char* text) {
    // A null text still sets the property, by passing the address of a null pointer.
    VString* value = text ? SvrCreateStringW(text, 0, -1) : nullptr;
    bool done = SvrSetPropValue(object, classId, index, &value);
    // Gives up the reference from creation whether or not the property was set.
    if (value) value->Release();
    return done;
}

double GetReal(VRtti* object, uint32_t classId, uint16_t index) {
    double value = 0;
    EXPECT_TRUE(SvrGetPropValue(object, classId, index, &value));
    return value;
}

int32_t GetInt(VRtti* object, uint32_t classId, uint16_t index) {
    int32_t value = 0;
    EXPECT_TRUE(SvrGetPropValue(object, classId, index, &value));
    return value;
}

std::string Format(VRecBase* record, VVQXInfo* layout) {
    char line[kRecordLineSize];
    // A record that writes nothing then yields an empty line instead of stray bytes.
    line[0] = '\0';
    record->FormatLine(line, sizeof line, layout);
    return line;
}

} // namespace rstest
