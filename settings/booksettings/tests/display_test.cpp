// The prism constant as the dialog shows it, from the formatter's text.
#include <gtest/gtest.h>

#include "fbsettingdlg.h"

namespace {

TEST(PrismConstantDisplay, CutsToFourCharactersAndBringsWholeNumbersIntoRange) {
    // A minus sign is not counted in the cut: "-123.45" keeps "-123." and "123.45" keeps "123.".
    // Whole numbers of four or more digits keep three, so "1000" shows as "100". An empty text
    // shows as "0".
    const struct {
        const char* formatted;
        const char* shown;
    } cases[] = {
        {"", "0"},          {"0", "0"},       {"-123.45", "-123."}, {"123.45", "123."}, {"12345", "123"},
        {"-12345", "-123"}, {"999", "999"},   {"1000", "100"},      {"-30", "-30"},     {"0.0175", "0.01"},
        {"17.5", "17.5"},   {"-1.5", "-1.5"}, {"123456789", "123"}, {"-99999", "-999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrismConstantDisplay(c.formatted), c.shown) << c.formatted;
}

} // namespace
