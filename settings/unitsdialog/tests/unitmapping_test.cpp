// The unit mappings of the pages, both ways, and the reading of a typed precision.
#include "unitpages.h"

#include <gtest/gtest.h>

namespace {

// The format counts only for unit 0. Units 1, 2 and 3 give the same result whatever format comes
// with them, as the rows {1, 2} and {3, 3} show.
TEST(AngleUnitChoice, TheUnitsThePagesWrite) {
    const struct {
        int unit;
        int format;
        uint32_t written;
    } cases[] = {
        {0, 0, auSDMS},  {0, 1, auSDDMS}, {0, 2, auSDM},    {0, 3, auSDD}, {1, 2, auSGON},
        {2, 0, auSMIL},  {3, 3, auSRAD},  {-1, 1, auSDDMS}, // no unit checked counts as degrees
        {0, -1, auSDMS},                                    // no format checked counts as the first
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, AngleUnitOfChoice(c.unit, c.format)) << c.unit << "/" << c.format;
}

// Units the page has no choice for fall back to 0/0: auSDD shows as format 3, but auNDD as format
// 0.
TEST(AngleUnitChoice, EveryStoredUnitShowsAsOneChoice) {
    const struct {
        uint32_t stored;
        int unit;
        int format;
    } cases[] = {
        {auSRAD, 3, 0}, {auSGON, 1, 0}, {auSMIL, 2, 0}, {auSDDMS, 0, 1}, {auSDM, 0, 2},   {auSDD, 0, 3},
        {auSDMS, 0, 0}, {auNDMS, 0, 0}, {auNRAD, 0, 0}, {auNGON, 0, 0},  {auSSEMI, 0, 0}, {auNDD, 0, 0},
    };
    for (const auto& c : cases) {
        // Start values no row expects, so an output left unwritten fails the test.
        int unit = -2, format = -2;
        AngleChoiceOfUnit(c.stored, &unit, &format);
        EXPECT_EQ(c.unit, unit) << c.stored;
        EXPECT_EQ(c.format, format) << c.stored;
    }
}

TEST(LatLongChoice, DirectionShownWritesTheNMembers) {
    const struct {
        int format;
        bool direction;
        uint32_t unit;
    } cases[] = {{0, true, auNDMS}, {0, false, auSDMS}, {1, true, auNDDMS}, {1, false, auSDDMS},
                 {2, true, auNDM},  {2, false, auSDM},  {3, true, auNDD},   {3, false, auSDD}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.unit, LatLongUnitOfChoice(c.format, c.direction));
        int format = -1;
        // Starts as the opposite of the expected answer, so the function has to write it for the
        // round trip to pass.
        bool direction = !c.direction;
        LatLongChoiceOfUnit(c.unit, &format, &direction);
        EXPECT_EQ(c.format, format) << c.unit;
        EXPECT_EQ(c.direction, direction) << c.unit;
    }
    // Units that are not in degrees show as the first format with the direction.
    for (uint32_t unit : {auNRAD, auSRAD, auSGON, auSMIL, auSSEMI}) {
        int format = -1;
        bool direction = false;
        LatLongChoiceOfUnit(unit, &format, &direction);
        EXPECT_EQ(0, format);
        EXPECT_TRUE(direction);
    }
}

// Reading stops at the first character that is not part of the number, so "5x" gives 5, and text
// without digits gives 0. The number is then cut to a byte: 300 - 256 = 44, -1 becomes 255 and
// -256 becomes 0.
TEST(PrecisionText, TheLowEightBitsOfTheNumberTyped) {
    const struct {
        const char* text;
        uint8_t offered;
    } cases[] = {{"4", 4}, {"12", 12}, {"-1", 255}, {"  7", 7}, {"+3", 3},  {"", 0},
                 {"x", 0}, {"-", 0},   {"300", 44}, {"5x", 5},  {"-256", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.offered, PrecisionOffered(c.text)) << c.text;
}

} // namespace
