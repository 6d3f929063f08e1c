// The transformation sequence a field book names in its store, found again in the folder of
// the transformation files.
#pragma once

#include "geoxform/xform.h"

#include <string>

// The folder of the transformation files: the registry value "XFMDir" under HKEY_CURRENT_USER
// "Software\Olvaris\Tessarun", without a trailing backslash; without that value, the folder of
// the coordinate system manager (ManagerTransformationFolder with the program's profile);
// empty when the value is there but unusable.
std::string TransformationFolder();

// The sequence of that name in the transformation file of that folder, taken out of the stream
// that read it before the stream is deleted: the caller owns it and deletes it with
// SvrDeleteObject. None when the folder is not set, the file cannot be read or holds no
// sequence of that name.
VTransformSequence* LoadSequence(const std::string& folder, const char* fileName, const char* sequenceName);
