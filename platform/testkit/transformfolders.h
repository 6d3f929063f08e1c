// The transformation folder of a test (framework/transformfolder.h): the registry value
// "XFMDir", and the coordinate system manager's folder in the test program's profile, each set
// (or deleted, for none) for an object's life and put back as they were afterwards.
#pragma once

#include "framework/transformfolder.h"
#include "registryvalue.h"

namespace testkit {

class ScopedTransformFolder : public ScopedRegistryText {
public:
    explicit ScopedTransformFolder(const char* folder)
        : ScopedRegistryText(HKEY_CURRENT_USER, kXFMDirKey, kXFMDirValue, folder) {}
    // Changes the value during the object's life (none: deleted); false when it cannot.
    static bool Set(const char* folder) { return Write(HKEY_CURRENT_USER, kXFMDirKey, kXFMDirValue, folder); }
};

class ScopedManagerFolder : public ScopedProfileText {
public:
    explicit ScopedManagerFolder(const char* folder)
        : ScopedProfileText(ProgramProfile(), "COORDSYS", "Directory", folder) {}
};

// No "XFMDir" value, and the manager's folder named in the profile.
class ManagerFolderOnly {
public:
    explicit ManagerFolderOnly(const char* folder) : manager_(folder) {}

private:
    ScopedTransformFolder noValue_{nullptr};
    ScopedManagerFolder manager_;
};

} // namespace testkit
