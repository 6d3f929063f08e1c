// The formatters' test program: the regional settings of the Wine prefix are pinned to known
// values for the whole run and put back at its end.
#include "formattertests.h"

#include <gtest/gtest.h>

namespace {

class RegionalEnvironment : public testing::Environment {
public:
    void SetUp() override { fmttest::PinRegionalSettings(); }
    void TearDown() override { fmttest::RestoreRegionalSettings(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new RegionalEnvironment);
    return RUN_ALL_TESTS();
}
