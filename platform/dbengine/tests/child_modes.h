// The child processes that the engine's tests start from their own program.
#pragma once

namespace enginetest {

// Tries to open the folder; the exit code is the engine's result.
int OpenChild(const char* folder);
// Appends, modifies and deletes rows of the crash table of a folder, writing a line to the
// report file after each call has returned, until it is killed.
int CrashChild(const char* folder, int run, const char* reportFile);
// Appends rows inside a transaction that the mode ends or leaves open (transaction_test.cpp),
// reports "done" and waits to be killed.
int TransactionChild(const char* folder, const char* mode, const char* reportFile);

} // namespace enginetest
