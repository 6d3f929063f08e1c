// The transformation folder of the tests: the registry value "XFMDir" set for the life of a
// ScopedXformFolder and put back as it was afterwards.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "recschema/fieldbook.h"
#include "registryvalue.h"

// Sets the registry value "XFMDir" (or deletes it for none) and puts the old state back.
class ScopedXformFolder : public testkit::ScopedRegistryText {
public:
    explicit ScopedXformFolder(const char* folder)
        : ScopedRegistryText(HKEY_CURRENT_USER, kXFMDirKey, kXFMDirValue, folder) {}
    // Changes the value during the object's life (none: deleted).
    static void Set(const char* folder) {
        ASSERT_TRUE(ScopedRegistryText::Write(HKEY_CURRENT_USER, kXFMDirKey, kXFMDirValue, folder));
    }
};
