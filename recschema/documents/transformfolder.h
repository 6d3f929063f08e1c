// The transformation sequence a field book names in its store, found again in its
// transformation file (framework/transformfolder.h: the one lookup of every module).
#pragma once

#include "geoxform/xform.h"

// The sequence of that name in the transformation file that the name stands for, taken out of
// the stream that read it before the stream is deleted: the caller owns it and deletes it with
// SvrDeleteObject. None when the name names no file, the file cannot be read or holds no
// sequence of that name.
VTransformSequence* LoadSequence(const char* fileName, const char* sequenceName);
