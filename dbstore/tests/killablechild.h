// A child process of the store's test program that a test kills the way a power cut or the
// task manager would: a SIGKILL from the host to its Unix process, so that no code of the
// child runs after it. The child is found among all the host's processes (those of every
// other Wine prefix on the machine too) by a token that is one whole argument of its command
// line, unique to this run of the test program.
#pragma once

#include "childprocess.h"

#include <string>
#include <vector>

namespace dbtest {

// Whether the command line, as the host's /proc gives it (each argument ended by a zero byte,
// zero bytes after the last one), holds the argument as one whole argument of its own.
bool HostCommandLineHoldsArgument(const std::string& commandLine, const std::string& argument);
// The Unix process ids of the host's processes whose command line holds the argument as one
// whole argument, read through Wine's drive Z:; none when not under Wine.
std::vector<long> HostProcessesWithArgument(const std::string& argument);

class KillableChild {
public:
    // Starts this test program with the arguments and a token made of the name and a number
    // drawn once per run of the program; names are unique among the children of one run.
    KillableChild(const std::string& arguments, const std::string& name);
    // A child still running is ended and waited for; one that does not end is a failure of
    // the test (the test program's job ends it at the latest when the program ends).
    ~KillableChild();
    KillableChild(const KillableChild&) = delete;
    KillableChild& operator=(const KillableChild&) = delete;

    bool Started() const { return process_.Started(); }
    bool Running() const { return process_.Running(); }
    HANDLE Handle() const { return process_.Handle(); }
    const std::string& Token() const { return token_; }
    // Kills the process from outside: under Wine a SIGKILL sent by the host's kill to the one
    // Unix process whose command line holds the token, else (no such process, or more than
    // one) TerminateProcess; then waits for the child and for the host's kill to be gone.
    // False when it had ended by itself or did not end.
    bool KillFromOutside();
    // Whether the last kill was the host's SIGKILL.
    bool KilledByHost() const { return killedByHost_; }
    // What the child wrote to its standard output and error.
    const std::string& Output() { return process_.Output(); }

private:
    testkit::ChildProcess process_;
    std::string token_;
    bool killedByHost_ = false;
};

} // namespace dbtest
