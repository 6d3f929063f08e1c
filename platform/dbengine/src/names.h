// Identifiers of tables, fields and indexes: which names are accepted and how they are
// written into SQL. Every name the engine puts into a statement has passed IsValidName and is
// quoted by Quote; values never enter SQL text, they are bound.
#pragma once

#include <string>

namespace dbengine {

enum class NameKind { Table, Field, Index };

// 1 to 31 characters; letters, digits and '_' (a table name may begin with '-', so that signed
// decimal numbers are table names);
// not beginning with SQLite's reserved "sqlite_". The buffer is read for at most 32 bytes.
bool IsValidName(const char* name, NameKind kind);

// The name as a quoted SQL identifier.
std::string Quote(const std::string& name);

// The name folded to lower case, the form in which names are compared and looked up.
std::string FoldName(const std::string& name);

// Whether two names are the same name.
bool SameName(const std::string& a, const std::string& b);

} // namespace dbengine
