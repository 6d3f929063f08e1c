// Ports on files standing in for a COM port: scripted input read back as bytes and lines
// (carriage returns dropped, Ctrl-Z ending it), output written as it is, and the refusals.
#include "port_fixture.h"
#include "testkit.h"

#include <string>

using serialio_test::PortLayerTest;

namespace {

// Runs the port functions over ordinary files, with one file supplying the input and another
// taking the output. The tests read the input back through the line, byte and buffer calls, or
// send and then compare the raw bytes of the output file. The base fixture initialises the library
// before a test body and ends it afterwards, while a temporary folder keeps the output files. Sent
// data is examined after the sending port has been closed.
const std::string kScript = std::string(TEST_DATA_DIR) + "\\instrument_script.txt";

class FilePorts : public PortLayerTest {
protected:
    __CDB* Open(const std::string& input) {
        return LlcOpenPortOnFile(input.c_str(), folder.File("sent.txt").c_str());
    }
    std::string Sent() { return testkit::ReadFileBytes(folder.File("sent.txt")); }
    // As a member, the folder outlives TearDown, so the library is ended before the folder object
    // is destroyed.
    testkit::TempFolder folder{"sio"};
};

TEST_F(FilePorts, ScriptedInputIsReadBackAsLines) {
    __CDB* port = Open(kScript);
    ASSERT_TRUE(port);
    char line[64];
    // The result is the length without line end or terminator: 8 characters for "PT 1001,", 9 for
    // "2500.000," and 8 for "1200.000" make 25.
    EXPECT_EQ(25, LlcGetLine(port, line, sizeof line));
    EXPECT_STREQ("PT 1001,2500.000,1200.000", line);
    EXPECT_EQ(25, LlcGetLine(port, line, sizeof line));
    EXPECT_STREQ("PT 1002,2510.500,1195.250", line);
    // An empty line answers 0, the same as the end of the input, so the result alone cannot tell
    // the two apart.
    EXPECT_EQ(0, LlcGetLine(port, line, sizeof line));
    EXPECT_STREQ("", line);
    EXPECT_EQ(6, LlcGetLine(port, line, sizeof line));
    EXPECT_STREQ("LONECR", line) << "every carriage return is dropped";
    EXPECT_EQ(3, LlcGetLine(port, line, sizeof line));
    EXPECT_STREQ("END", line) << "Ctrl-Z ends the input";
    EXPECT_EQ(0, LlcByteAvailable(port));
    EXPECT_EQ(0, LlcGetLine(port, line, sizeof line));
    unsigned char byte;
    EXPECT_EQ(0, LlcGetByte(port, &byte));
}

TEST_F(FilePorts, ScriptedInputIsReadBackAsBytes) {
    __CDB* port = Open(kScript);
    ASSERT_TRUE(port);
    unsigned char byte = 0;
    EXPECT_EQ(1, LlcByteAvailable(port));
    EXPECT_EQ(1, LlcPeekByte(port, &byte));
    EXPECT_EQ('P', byte);
    EXPECT_EQ(1, LlcPeekByte(port, &byte)) << "a peek leaves the byte";
    EXPECT_EQ('P', byte);
    std::string read;
    // The loop ends when the input does, so the collected text also proves that no carriage return
    // and nothing from Ctrl-Z onwards is handed out.
    while (LlcGetByteTimed(port, &byte))
        read += static_cast<char>(byte);
    EXPECT_EQ("PT 1001,2500.000,1200.000\nPT 1002,2510.500,1195.250\n\nLONECR\nEND", read);
}

TEST_F(FilePorts, BuffersComeWholeOrReportTheShortfall) {
    __CDB* port = Open(kScript);
    ASSERT_TRUE(port);
    char buffer[64] = {};
    EXPECT_EQ(1, LlcGetBuffer(port, buffer, 8));
    EXPECT_EQ("PT 1001,", std::string(buffer, 8));
    // The zero fill terminates whatever arrives: 55 bytes are left after the first 8, fewer than
    // the 80 asked for, and they are still delivered.
    char rest[80] = {};
    EXPECT_EQ(0, LlcGetBuffer(port, rest, sizeof rest)) << "fewer bytes than asked are no success";
    EXPECT_EQ("2500.000,1200.000\nPT 1002,2510.500,1195.250\n\nLONECR\nEND", std::string(rest));
}

TEST_F(FilePorts, LongLinesComeInPiecesWithoutLoss) {
    testkit::WriteFileBytes(folder.File("long.txt"), "ABCDEFG\nXYZ\n");
    __CDB* port = Open(folder.File("long.txt"));
    // Room for three characters and the terminator, so "ABCDEFG" comes as 3 + 3 + 1. A COM port
    // treats an overlong line differently and records LLC_ERR_LINE_TOO_LONG.
    char line[4];
    EXPECT_EQ(3, LlcGetLine(port, line, sizeof line));
    EXPECT_STREQ("ABC", line);
    EXPECT_EQ(3, LlcGetLine(port, line, sizeof line));
    EXPECT_STREQ("DEF", line);
    EXPECT_EQ(1, LlcGetLine(port, line, sizeof line));
    EXPECT_STREQ("G", line);
    EXPECT_EQ(3, LlcGetLine(port, line, sizeof line));
    EXPECT_STREQ("XYZ", line) << "a line that just fits takes its line end along";
    // Had the line feed after "XYZ" been left behind, a byte would still be available here.
    EXPECT_EQ(0, LlcByteAvailable(port));
}

TEST_F(FilePorts, OutputIsWrittenAsItIs) {
    // The old content is 24 bytes and the new output 12, so an output file that was not emptied on
    // opening would show a leftover tail.
    testkit::WriteFileBytes(folder.File("sent.txt"), "OLD CONTENT THAT MUST GO");
    __CDB* port = Open(kScript);
    ASSERT_TRUE(port);
    EXPECT_EQ(1, LlcSendLine(port, "SET 1"));
    EXPECT_EQ(1, LlcSendByte(port, 0x106));
    EXPECT_EQ(1, LlcSendByteTimed(port, '\r'));
    // The count is passed explicitly because the data holds a zero byte; Ctrl-Z and a bare line
    // feed must also go out untranslated.
    EXPECT_EQ(1, LlcSendBuffer(port, "\x1A\0\n", 3));
    EXPECT_EQ(1, LlcSendBreak(port, 100));
    LlcClosePort(port);
    // Twelve bytes: 7 for the line with its CR LF, 1 for the low 8 bits of 0x106, 1 for the
    // carriage return and 3 from the buffer. The break succeeds but adds nothing.
    EXPECT_EQ(std::string("SET 1\r\n\x06\r\x1A\0\n", 12), Sent());
}

TEST_F(FilePorts, WhatOnePortWritesAnotherReadsBackLineForLine) {
    __CDB* writer = Open(kScript);
    LlcSendLine(writer, "ROUND 1");
    LlcSendLine(writer, "");
    LlcSendLine(writer, "ROUND 3");
    LlcClosePort(writer);
    // The first port's output becomes the second port's input, which works because the writer was
    // closed first.
    __CDB* reader = LlcOpenPortOnFile(folder.File("sent.txt").c_str(), folder.File("echo.txt").c_str());
    char line[16];
    EXPECT_EQ(7, LlcGetLine(reader, line, sizeof line));
    EXPECT_STREQ("ROUND 1", line);
    EXPECT_EQ(0, LlcGetLine(reader, line, sizeof line));
    EXPECT_EQ(7, LlcGetLine(reader, line, sizeof line));
    EXPECT_STREQ("ROUND 3", line);
}

TEST_F(FilePorts, SerialOperationsAreRefusedWithTheirCode) {
    __CDB* port = Open(kScript);
    ASSERT_TRUE(port);
    LlcLineStatus lines;
    // Setting an idle procedure answers its user data on success, so passing 3 makes a 0 in this
    // list a clear refusal.
    const int results[] = {LlcEnableXONXOFF(port, 1),
                           LlcEnableRTSCTS(port, 1),
                           LlcEnableDTRDSR(port, 1),
                           LlcGetPortLineStatus(port, &lines),
                           LlcTxPortBufferFree(port),
                           LlcTxPortBufferWait(port),
                           LlcRxPortBufferFree(port),
                           LlcRxPortBufferWait(port),
                           LlcClearPortTxBuffer(port),
                           LlcClearPortRxBuffer(port),
                           static_cast<int>(LlcSetPortIdleProc(port, nullptr, 3))};
    for (int result : results)
        EXPECT_EQ(0, result);
    EXPECT_EQ(LLC_ERR_FILE_PORT, LastError(port));
    LlcPortParams record = {};
    ASSERT_EQ(1, LlcQueryPortParams(port, &record));
    EXPECT_EQ(0, record.portIndex) << "a file port takes no slot and no index";
    EXPECT_EQ(0, record.baud);
    // The record shows index 0, yet COM slot 0 must still be free.
    EXPECT_EQ(1, LlcIsPortAvailable(0));
}

TEST_F(FilePorts, MissingFilesGiveNoPort) {
    EXPECT_EQ(nullptr, Open(folder.File("no such input.txt")));
    EXPECT_EQ(nullptr, LlcOpenPortOnFile(kScript.c_str(), nullptr));
    EXPECT_EQ(nullptr, LlcOpenPortOnFile(nullptr, folder.File("sent.txt").c_str()));
    // The output file is created when needed, but its folder is not.
    EXPECT_EQ(nullptr, LlcOpenPortOnFile(kScript.c_str(), folder.File("no folder\\sent.txt").c_str()));
}

TEST_F(FilePorts, OpenWithoutTheLibraryButUsableOnlyOnceInitialised) {
    LlcDeinitialize();
    __CDB* port = Open(kScript);
    ASSERT_TRUE(port);
    char line[64];
    // The refused read must not consume anything: after initialisation the same first line comes
    // back with all 25 characters.
    EXPECT_EQ(0, LlcGetLine(port, line, sizeof line));
    LlcInitialize();
    EXPECT_EQ(25, LlcGetLine(port, line, sizeof line));
}

} // namespace
