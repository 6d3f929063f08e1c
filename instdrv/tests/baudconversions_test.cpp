// The baud conversions: texts and numbers of the baud bits, the fallback of a typed rate, and
// the baud list of a real combo box.
#include "instdrv/baudconversions.h"
#include "instdrv/deviceinterfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three adjacent rates, so a combo filled from this mask has indexes 0 to 2, and 19200 sits at
// index 1.
const DWORD k9600To38400 = PSW_BAUD_9600 | PSW_BAUD_19200 | PSW_BAUD_38400;
const DWORD k1200And9600 = PSW_BAUD_1200 | PSW_BAUD_9600;

class BaudCombo : public testing::Test {
protected:
    void SetUp() override {
        parent =
            CreateWindowA("STATIC", "baud", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        // The combo is a child of the parent, so destroying the parent in TearDown() destroys the
        // combo with it. Neither window is ever shown.
        combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_SIMPLE, 0, 0, 100, 150, parent, nullptr, nullptr,
                              nullptr);
        ASSERT_TRUE(combo);
    }
    void TearDown() override { DestroyWindow(parent); }

    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[32] = {};
            SendMessageA(combo, CB_GETLBTEXT, i, LPARAM(text));
            items.push_back(text);
        }
        return items;
    }
    int Selected() const { return int(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }

    HWND parent = nullptr;
    HWND combo = nullptr;
};

TEST_F(BaudCombo, ListsSupportedRatesRisingWithTheCurrentOneSelected) {
    // A leftover entry shows that the fill empties the list before adding. Were it kept, Items()
    // would hold four texts and the selection would shift.
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM("old"));
    EXPECT_TRUE(FillBaudCombo(combo, k9600To38400, PSW_BAUD_19200 | PSW_PARITY_NONE));
    EXPECT_EQ((std::vector<std::string>{"9600", "19200", "38400"}), Items());
    EXPECT_EQ(1, Selected());

    // 0x3007F has nine bits set, the low seven and bits 16 and 17, which gives nine entries with
    // 115200 last at index 8.
    EXPECT_TRUE(FillBaudCombo(combo, 0x3007F, PSW_BAUD_115200));
    EXPECT_EQ((std::vector<std::string>{"300", "1200", "2400", "4800", "9600", "19200", "38400", "57600",
                                        "115200"}),
              Items());
    EXPECT_EQ(8, Selected());
}

// Two baud bits or none leave the combo without a selection (CB_ERR), yet the fill still returns
// true: an unclear current rate is no failure.
TEST_F(BaudCombo, SelectsNothingUnlessExactlyOneBaudBit) {
    EXPECT_TRUE(FillBaudCombo(combo, k9600To38400, PSW_BAUD_9600 | PSW_BAUD_19200));
    EXPECT_EQ(CB_ERR, Selected());
    EXPECT_TRUE(FillBaudCombo(combo, k9600To38400, PSW_PARITY_NONE));
    EXPECT_EQ(CB_ERR, Selected());
}

struct TextCase {
    const char* text;
    DWORD capabilities;
    bool result;
    DWORD baudBits;
};

TEST(BaudTextToBits, ExactTextOrFallback) {
    // Text that matches no listed rate character for character, including the trailing blank of
    // "9600 " and the empty text, takes a rate from the capabilities. With no capability to fall
    // back on, the result is false and the baud bits end up cleared.
    const TextCase cases[] = {
        {"19200", k9600To38400, true, PSW_BAUD_19200},
        {"14400", k9600To38400, true, PSW_BAUD_38400}, // 38400 comes first in the fallback
        {"14400", k1200And9600, true, PSW_BAUD_9600},
        {"300", k1200And9600, true, PSW_BAUD_300}, // a listed text wins, supported or not
        {"", PSW_BAUD_57600 | PSW_BAUD_300, true, PSW_BAUD_57600},
        {"96000", PSW_BAUD_115200 | PSW_BAUD_19200, true, PSW_BAUD_115200},
        {"9600 ", PSW_BAUD_1200, true, PSW_BAUD_1200},
        {"abc", 0, false, 0},
    };
    for (const TextCase& c : cases) {
        // The word starts with two baud bits that no case expects, so a conversion that only added
        // its bit would be caught. The parity and other bits have to survive.
        DWORD word = PSW_BAUD_2400 | PSW_BAUD_4800 | PSW_PARITY_EVEN | PSW_OTHER;
        EXPECT_EQ(c.result, BaudTextToBits(word, c.capabilities, c.text)) << c.text;
        EXPECT_EQ(c.baudBits | PSW_PARITY_EVEN | PSW_OTHER, word)
            << c.text << ": only the baud group changes";
    }
}

TEST(BaudBitsToValue, HighestRateRemainsTrueOnlyForOneBit) {
    uint32_t baud = 7;
    // 0x30 is 9600 and 19200 together: the higher value is stored even though the result is false.
    EXPECT_FALSE(BaudBitsToValue(0x30, baud));
    EXPECT_EQ(19200u, baud);
    EXPECT_TRUE(BaudBitsToValue(PSW_DEFAULT, baud));
    EXPECT_EQ(9600u, baud);
    EXPECT_TRUE(BaudBitsToValue(PSW_BAUD_115200 | PSW_DATA_EIGHT, baud));
    EXPECT_EQ(115200u, baud);
    // 7 is no baud rate, so finding it afterwards proves that the output was not written.
    baud = 7;
    EXPECT_FALSE(BaudBitsToValue(PSW_PARITY_NONE, baud));
    EXPECT_EQ(7u, baud) << "left alone without a baud bit";
}

TEST(BaudBitsToText, SameAsTexts) {
    char text[16] = "unchanged";
    EXPECT_FALSE(BaudBitsToText(PSW_PARITY_NONE, text, sizeof text));
    EXPECT_STREQ("unchanged", text);
    EXPECT_TRUE(BaudBitsToText(PSW_BAUD_57600 | PSW_STOP_ONE, text, sizeof text));
    EXPECT_STREQ("57600", text);
    // False does not mean that the buffer is untouched: with two bits the text of the higher rate
    // is written, and only a word without a baud bit leaves it alone.
    EXPECT_FALSE(BaudBitsToText(PSW_BAUD_300 | PSW_BAUD_2400, text, sizeof text));
    EXPECT_STREQ("2400", text);
}

} // namespace
