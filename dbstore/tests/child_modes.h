// The child process that the store's tests start from their own program.
#pragma once

namespace dbtest {

// Makes a project in the folder, releases a changed record, reports its id and the list's id
// in the report file and waits to be killed.
int KillChild(const char* folder, const char* reportFile);

} // namespace dbtest
