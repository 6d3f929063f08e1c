// The fixture of the link tests: an initialised serial library on the test clock (which the
// link sessions read too), port creations taken by a scripted instrument, a link derived from
// CommBase with the device's port settings. The links are cancelled through their sessions'
// tokens; the fixture still clears the old transfer cancel flag before and after each test
// for the ZMODEM engine's tests, which set it, so that no cancel of theirs outlives them.
#pragma once

#include "instdrv/commbase.h"
#include "link_clock.h"
#include "scripted_instrument.h"

#include <gtest/gtest.h>

#include <memory>

namespace instdrv_test {

// A link of no device family: the base's own behaviour.
class PlainLink : public CommBase {
public:
    using CommBase::CommBase;
    int SendFiles(SendFileNode*) override { return 0; }
    int ReceiveFile(DeviceFileRecord*) override { return 0; }
    int DeleteFile(const char*) override { return 0; }
    int GetFileList(const uint32_t*, DeviceFileRecord** list) override {
        if (list) *list = nullptr;
        return 0;
    }
};

class LinkTest : public testing::Test {
protected:
    void SetUp() override {
        LlcInitialize();
        settings = Settings(1, 9600);
    }
    void TearDown() override {
        link.reset();
        LlcDeinitialize();
    }

    static DevicePortSettings Settings(uint8_t comNumber, uint32_t baud) {
        DevicePortSettings result = {};
        result.port.comNumber = comNumber;
        result.port.baud = baud;
        result.port.dataBits = 8;
        result.port.parity = 3;
        result.port.stopBits = 1;
        return result;
    }

    // A link over the instrument with the port open; fails the test when it does not open.
    PlainLink& OpenLink() {
        instrument.PlugInto(creation);
        link.reset(new PlainLink(&settings));
        EXPECT_EQ(1, link->OpenPort()) << link->errorText;
        return *link;
    }

    serialio_test::TestClock clock;
    LinkTestClock linkClock;
    serialio_test::ScriptedCreation creation;
    ScriptedInstrument instrument{20240601};
    DevicePortSettings settings;
    std::unique_ptr<PlainLink> link;
};

} // namespace instdrv_test
