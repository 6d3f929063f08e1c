// The child process that the store's tests start from their own program.
#pragma once

namespace dbtest {

// Makes a project in the folder, releases a changed record, reports its id and the list's id
// in the report file and waits to be killed.
int KillChild(const char* folder, const char* reportFile);
// Makes a project with a list, sends a block's begin, puts 1 000 new records into the list,
// ends the block when the mode is "ended", reports "done" and waits to be killed.
int BlockChild(const char* folder, const char* mode, const char* reportFile);
// Opens the project and, until it is killed, makes, puts and releases records, each step in a
// block when the mode is "blocks", reporting each step after it is done.
int LoopChild(const char* folder, int run, const char* mode, const char* reportFile);
// Reports "ready" in the report file and waits to be killed.
int IdleChild(const char* reportFile);

} // namespace dbtest
