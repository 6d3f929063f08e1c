// Enumerations registered by ostest_props.dll, and the one that ostest_derived.dll describes
// again under an id already registered.
#include "support.h"

#include <gtest/gtest.h>

namespace {

TEST(Enumerations, ValuesNamesAndLabels) {
    VEnumInfo* style = SvrGetEnum(testids::kStyleEnum);
    ASSERT_TRUE(style);
    EXPECT_STREQ(style->GetName(), "TestStyle") << "the first registration stays";
    EXPECT_STREQ(style->GetDescription(), "Text Style");
    // Valid indexes run from 0 to 2. Index 3 gives an empty string rather than null, and
    // kEnumNullIndex has a text of its own without being counted.
    ASSERT_EQ(style->GetValueCount(), 3u);
    EXPECT_STREQ(style->GetValueName(0), "tsPlain");
    EXPECT_STREQ(style->GetValueName(2), "tsItalic");
    EXPECT_STREQ(style->GetValueName(3), "");
    EXPECT_STREQ(style->GetValueName(kEnumNullIndex), "<Null>");
    EXPECT_STREQ(style->GetValueLabel(1), "Bold");
    EXPECT_STREQ(style->GetValueLabel(3), "");
    EXPECT_STREQ(style->GetValueLabel(kEnumNullIndex), "<Null>") << "the object server's null text";

    VEnumInfo* axes = SvrGetEnum(testids::kAxesEnum);
    ASSERT_TRUE(axes);
    EXPECT_EQ(axes->GetValueCount(), 2u);
    EXPECT_STREQ(axes->GetValueName(1), "xcsLLH");
    EXPECT_STREQ(axes->GetValueName(2), "");
    // This enumeration brings its own null label, whereas the style enumeration falls back on the
    // server's text.
    EXPECT_STREQ(axes->GetValueLabel(kEnumNullIndex), "(none)");
}

TEST(Enumerations, FindValuesByNameOrByLabel) {
    VEnumInfo* style = SvrGetEnum(testids::kStyleEnum);
    // 99 is no valid index, so the 1 checked below must have been stored by the call.
    uint32_t index = 99;
    // FindValueI compares names without regard to case, so TSBOLD finds tsBold at index 1, but the
    // label Bold finds nothing.
    EXPECT_TRUE(style->FindValueI("TSBOLD", &index));
    EXPECT_EQ(index, 1u);
    EXPECT_TRUE(style->FindValue("italic", &index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(style->FindValue("tsBold", &index)) << "FindValue compares labels only";
    EXPECT_FALSE(style->FindValueI("Bold", &index));
    EXPECT_FALSE(style->FindValueI(nullptr, &index));
    // The index pointer may be null when only the yes or no matters.
    EXPECT_TRUE(style->FindValueI("tsplain", nullptr));
}

TEST(Enumerations, ListAndLookups) {
    VEnumInfo* style = SvrGetEnum(testids::kStyleEnum);
    VEnumInfo* axes = SvrGetEnum(testids::kAxesEnum);
    bool listed = false;
    // The walk ends at the null that GetNext returns for the last enumeration.
    for (VEnumInfo* e = SvrFirstEnum(); e; e = e->GetNext())
        listed |= e == axes;
    EXPECT_TRUE(listed);
    // The server's table introduces Style then Axes, so its list (and the registration) runs
    // the other way.
    EXPECT_EQ(axes->GetNext(), style);
    EXPECT_EQ(style->GetNext(), nullptr) << "the second description of the style id was skipped";
    // The second argument decides whether case is ignored: testaxes finds TestAxes with true and
    // nothing with false. SvrFindEnumI searches by name, SvrFindEnum by description.
    EXPECT_EQ(SvrFindEnumI("testaxes", true), axes);
    EXPECT_EQ(SvrFindEnumI("testaxes", false), nullptr);
    EXPECT_EQ(SvrFindEnum("coordinate AXES", true), axes);
    EXPECT_EQ(SvrFindEnum("Coordinate Axes", false), axes);
    EXPECT_EQ(SvrFindEnumI("ImpostorStyle", false), nullptr);
    EXPECT_TRUE(SvrIsValidEnum(axes));
    // The address of a local variable stands for a pointer that is no registered enumeration.
    EXPECT_FALSE(SvrIsValidEnum(reinterpret_cast<VEnumInfo*>(&axes)));
    EXPECT_EQ(SvrGetEnum(0x7EFF), nullptr);
}

} // namespace
