// The fixture of the port-layer tests: the test clock, driver ports made from scripts, and
// an initialised library that is ended after every test.
#pragma once

#include "scripted_driver.h"
#include "serialio/llc.h"

#include <gtest/gtest.h>

namespace serialio_test {

class PortLayerTest : public testing::Test {
protected:
    void SetUp() override { LlcInitialize(); }
    void TearDown() override { LlcDeinitialize(); }

public:
    // A port record with the library's defaults everywhere but the port index.
    static LlcPortParams Record(int portIndex) {
        LlcPortParams record = {};
        record.portIndex = portIndex;
        return record;
    }

    // Opens a COM port over a new scripted driver port; fails the test when it does not open.
    __CDB* OpenScripted(int portIndex, ScriptedDriverPort** script, LlcPortParams record) {
        *script = NewScriptedDriverPort();
        creation.Next(*script);
        record.portIndex = portIndex;
        __CDB* port = LlcOpenPort(&record);
        EXPECT_TRUE(port) << "error " << record.error;
        return port;
    }
    __CDB* OpenScripted(int portIndex, ScriptedDriverPort** script) {
        return OpenScripted(portIndex, script, Record(portIndex));
    }

    static int LastError(__CDB* port) {
        LlcPortParams record = {};
        LlcQueryPortParams(port, &record);
        return record.error;
    }

    TestClock clock;
    ScriptedCreation creation;
};

} // namespace serialio_test
