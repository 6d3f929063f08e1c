// The reducer's texts from its own string table (reducer.rc, ids in strings.h).
#pragma once

#include "objserver/vstring.h"

#include <string>

namespace reducer {

// The text of the id (at most 500 characters).
std::string TextOfId(unsigned id);

} // namespace reducer
