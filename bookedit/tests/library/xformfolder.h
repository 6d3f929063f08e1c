// The transformation folder of the tests: the registry value "XFMDir" set for the life of a
// ScopedXformFolder and put back as it was afterwards.
#pragma once

#include <gtest/gtest.h>

#include "transformfolders.h"

class ScopedXformFolder : public testkit::ScopedTransformFolder {
public:
    using ScopedTransformFolder::ScopedTransformFolder;
    // Changes the value during the object's life (none: deleted).
    static void Set(const char* folder) { ASSERT_TRUE(ScopedTransformFolder::Set(folder)); }
};
