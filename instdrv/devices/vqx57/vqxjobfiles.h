// The job files of the VQX57/55 text link on the PC side: the five-digit check number of a
// job stream and the name of the PC file a received job goes to.
//
// Wire form of a job file, both directions: STX CR LF, text lines each ending in CR LF (a
// header line begins with "00", a job line with "10" and holds the job name in its
// characters 5 to 20), then ETX directly followed by the check number as "%05u" and CR LF.
// The check number is the sum modulo 65536 of every byte of the lines, CR, LF, STX and ETX
// excluded: a single line "abc" CR LF gives 00294.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

const char kVqxStx = 0x02;
const char kVqxEtx = 0x03;

// The sum with the bytes added (CR, LF, STX and ETX skipped), modulo 65536.
uint16_t AddToVqxCheckSum(uint16_t sum, const char* bytes, size_t count);

// The job name of a job line ("10..."): its characters 5 to 20 counted from 1, without the
// line end; shorter lines give what they have.
std::string VqxJobNameOf(const std::string& line);

// The PC file of a received job in folder (which ends with a backslash): the name in lower
// case with every character but a-z, 0-9, a blank and _^$~!#%&-{}()@'` removed and trailing
// blanks gone ("job" when nothing is left), made safe, with ".vqx"; while a file of that
// name exists, or is one of the taken paths (compared without regard to case, as the file
// system compares names), the digits at the name's end count up ("job" gives "job1", "job9"
// "job10"). Empty when the path would not fit.
std::string VqxJobFilePath(const std::string& folder, const std::string& jobName,
                           const std::vector<std::string>& taken = std::vector<std::string>());

// The C library's error number nearest to a system error code of a file (a full disk, or
// access refused), for the "File error." texts.
int VqxErrnoOf(unsigned long systemError);

// The folder of a target path: up to and including its last backslash; a path without one
// gets one appended.
std::string VqxTargetFolder(const std::string& targetPath);
