// Filter notation, the filter validator, and an edit control that filters what is typed.
#include "winlib/controls.h"
#include "winlib/validator.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Members(const TCharSet& set) {
    std::string members;
    for (unsigned c = 1; c < 256; ++c)
        if (set.Has(static_cast<unsigned char>(c))) members += char(c);
    return members;
}

struct NotationCase {
    const char* notation;
    std::string members;
};

TEST(FilterNotation, CharactersRangesAndEscapes) {
    // The name filter of the format definitions: an escaped dash, then a range that starts at
    // that dash; a grave accent and backspace at the end.
    std::string nameFilter = " A-Za-z0-9_^$~!#%&\\--{}()@'`\b";
    std::string expectedNames = "\b !#$%&'()";
    for (unsigned c = '-'; c <= '{'; ++c)
        expectedNames += char(c);
    expectedNames += "}~";
    const NotationCase cases[] = {
        {"0-9", "0123456789"},
        {"a-c-", "-abc"},   // a trailing dash stands for itself
        {"-x", "-x"},       // so does a leading one
        {"\\-\\\\", "-\\"}, // escaped dash and backslash
        {"z-a", "z"},       // a reversed range adds only the character before the dash
        {nameFilter.c_str(), expectedNames},
    };
    for (const NotationCase& c : cases)
        EXPECT_EQ(Members(TCharSet(c.notation)), c.members) << c.notation;
}

TEST(FilterValidator, AcceptsOnlyTextsOfItsSet) {
    TFilterValidator validator("A-Z0-9");
    EXPECT_TRUE(validator.IsValid("STN12"));
    EXPECT_TRUE(validator.IsValid(""));
    EXPECT_FALSE(validator.IsValid("STN 12"));
    EXPECT_FALSE(validator.IsValidInput("stn"));
}

TEST(FilterValidator, TypedCharactersOutsideTheSetAreDropped) {
    TWindow parent(nullptr, "Edit host");
    parent.Attr.Style = WS_OVERLAPPEDWINDOW;
    auto* edit = new TEdit(&parent, 300, "", 10, 10, 100, 20, 9);
    edit->SetValidator(new TFilterValidator("A-Z0-9"));
    ASSERT_TRUE(parent.Create());
    for (char key : std::string("AB*c1\b2"))
        edit->SendMessage(WM_CHAR, WPARAM(static_cast<unsigned char>(key)), 1);
    // '*' and 'c' are refused; backspace is an editing key and removes the '1'.
    EXPECT_EQ(edit->GetText(), "AB2");
    // Text put in by the program is not filtered, but the edit refuses to close with it.
    edit->SetText("AB-2");
    EXPECT_FALSE(edit->IsValid(false));
    edit->SetText("XY");
    EXPECT_TRUE(edit->CanClose());
    // The text limit counts the terminating NUL.
    edit->SetText("");
    for (char key : std::string("123456789ABC"))
        edit->SendMessage(WM_CHAR, WPARAM(key), 1);
    EXPECT_EQ(edit->GetText(), "12345678");
}

} // namespace
