// The engine's seam for a disk that fills up (see DbiLimitWrites in dbengine.h): a file
// system layer under SQLite that counts how far the database files grow.
#pragma once

#include "dbengine/dbengine.h"

#include <stdint.h>

namespace dbengine {

// Makes the layer SQLite's default file system (once); false when SQLite refuses it.
bool UseLimitedFiles();
// From now on the files may grow by that many bytes in all; DBI_WRITES_UNLIMITED lifts the limit.
void LimitWrites(uint32_t bytes);

} // namespace dbengine
