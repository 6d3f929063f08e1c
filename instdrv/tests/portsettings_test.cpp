// Port-settings words decoded into a device's port record, and the wide-string helpers.
#include "instdrv/deviceinterfaces.h"
#include "instdrv/portsettings.h"

#include <gtest/gtest.h>

namespace {

// In a rejected row the four decoded columns are zero fillers that the test does not compare.
struct DecodeCase {
    DWORD word;
    bool accepted;
    uint32_t baud;
    uint8_t dataBits, parity, stopBits;
};

TEST(PortSettingsWord, DecodesAllFourGroupsOrNothing) {
    const DecodeCase cases[] = {
        {PSW_DEFAULT, true, 9600, 8, 3, 1}, // 0x6a10; 0x4000 is carried, not decoded
        {0x20000 | 0x0080 | 0x0400 | 0x1000, true, 115200, 7, 1, 2},
        {0x00001 | 0x0100 | 0x0800 | 0x2000, true, 300, 8, 2, 1},
        {0x10000 | 0x0200 | 0x0800 | 0x2000, true, 57600, 8, 3, 1},
        {0x00030 | 0x0200 | 0x0800 | 0x2000, false, 0, 0, 0, 0}, // two baud bits
        {0x00010 | 0x0800 | 0x2000, false, 0, 0, 0, 0},          // no parity bit
        {0x00010 | 0x0300 | 0x0800 | 0x2000, false, 0, 0, 0, 0}, // two parity bits
        {0x00010 | 0x0200 | 0x0C00 | 0x2000, false, 0, 0, 0, 0}, // both stop bits
        {0x00010 | 0x0200 | 0x0800, false, 0, 0, 0, 0},          // no data bits
        {0x0200 | 0x0800 | 0x2000, false, 0, 0, 0, 0},           // no baud bit
    };
    for (const DecodeCase& c : cases) {
        // No accepted row expects 1234 or 99, so a field the decoder forgets to write shows up as
        // a mismatch, and on a rejected word the same values show that baud and data bits were
        // left alone.
        LlcPortSettings settings = {4, 1234, 99, 99, 99};
        DWORD stored = 0x11111111;
        HRESULT result = ApplyPortSettingsWord(c.word, stored, settings);
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        if (!c.accepted) {
            EXPECT_EQ(E_FAIL, result);
            EXPECT_EQ(0x11111111u, stored) << "the old word stays";
            EXPECT_EQ(1234u, settings.baud);
            EXPECT_EQ(99, settings.dataBits);
            // The checks below would compare the preset 1234 and 99 with the row's zeros and fail.
            continue;
        }
        EXPECT_EQ(S_OK, result);
        EXPECT_EQ(c.word, stored);
        EXPECT_EQ(4, settings.comNumber) << "the port number is not part of the word";
        EXPECT_EQ(c.baud, settings.baud);
        EXPECT_EQ(c.dataBits, settings.dataBits);
        EXPECT_EQ(c.parity, settings.parity);
        EXPECT_EQ(c.stopBits, settings.stopBits);
    }
}

TEST(PortSettingsWord, GroupsAndDefault) {
    // The baud bits are not contiguous: 0x7F at the bottom and 0x30000 at the top, with parity,
    // stop and data bits (0x0080 to 0x2000) between them.
    EXPECT_EQ(0x3007Fu, DWORD(PSW_BAUD_GROUP));
    EXPECT_EQ(0x6A10u, DWORD(PSW_DEFAULT));
    EXPECT_EQ(DWORD(PSW_DEFAULT),
              DWORD(PSW_BAUD_9600 | PSW_PARITY_NONE | PSW_STOP_ONE | PSW_DATA_EIGHT | PSW_OTHER));
}

struct CompareCase {
    const wchar_t* a;
    const wchar_t* b;
    int expected;
};

// The sign is opposite to wcscmp: 1 when a sorts first, -1 when b does. A prefix sorts first, so
// "ab" against "a" gives -1. Callers can rely on exactly 1, 0 or -1, since the test compares for
// equality.
TEST(WStrCompareNoCase, SignIsReversed) {
    const CompareCase cases[] = {
        {L"a", L"B", 1},         {L"b", L"A", -1}, {L"ab", L"a", -1},         {L"a", L"ab", 1},
        {L"HXW3A", L"hxw3a", 0}, {L"", L"", 0},    {L"\u00C4", L"\u00E4", 1}, // Ä (0xC4) before ä
        {L"[", L"a", 1},         {L"Z", L"[", -1}, // Z folds to z (0x7A), after [ (0x5B)
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(c.expected, WStrCompareNoCase(c.a, c.b)) << "\"" << c.a << "\" / \"" << c.b << "\"";
}

TEST(WStrFind, FirstAndLastPositions) {
    // The backslashes stand at 0, 8 and 14, and the 23 characters put the terminator at index 23.
    const wchar_t* path = L"\\Devices\\HXW3A\\JOB1.HXW";
    EXPECT_EQ(path, WStrFindChar(path, L'\\'));
    EXPECT_EQ(path + 14, WStrFindLastChar(path, L'\\'));
    EXPECT_EQ(path + 23, WStrFindChar(path, 0)) << "the terminating zero";
    // Unlike wcsrchr, the backward search does not find the terminator, so it cannot be used to
    // reach the end of a string.
    EXPECT_EQ(nullptr, WStrFindLastChar(path, 0));
    EXPECT_EQ(nullptr, WStrFindChar(path, L'?'));
    EXPECT_EQ(nullptr, WStrFindLastChar(path, L'?'));
    EXPECT_EQ(nullptr, WStrFindChar(nullptr, L'a'));
    EXPECT_EQ(nullptr, WStrFindLastChar(nullptr, L'a'));
}

} // namespace
