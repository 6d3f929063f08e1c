// The reducer's texts from its own string table (reducer.rc, ids in strings.h).
#pragma once

#include "objserver/vstring.h"

#include <string>

namespace reducer {

// A new string holding the text of the id (at most 500 characters); the caller's reference.
VString* LoadText(unsigned id);
std::string TextOfId(unsigned id);

} // namespace reducer
