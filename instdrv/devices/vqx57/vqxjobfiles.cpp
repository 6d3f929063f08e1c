// The VQX57/55 text link's job files on the PC side; see vqxjobfiles.h.
#include "vqxjobfiles.h"

#include "instdrv/safename.h"

#include <windows.h>
#include <errno.h>
#include <string.h>

#include <algorithm>

namespace {

// Handles the PC side of received text-link jobs: it sums the stream's bytes, cuts the job name
// out of its line and turns that name into an unused path. VqxJobFilePath cleans the name once,
// then counts it up until neither the disk nor the caller's taken list has it. The functions keep
// no state between calls, so the caller carries the running sum and the taken paths.
const char kJobNameCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789_^$~!#%&-{}()@'` ";

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string CleanJobName(const std::string& jobName) {
    std::string name;
    for (char c : jobName) {
        const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        // strchr also finds the string's terminating zero, so a zero byte must be ruled out first
        // or it would be kept.
        if (lower != '\0' && strchr(kJobNameCharacters, lower)) name += lower;
    }
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name.empty() ? "job" : name;
}

// "job" gives "job1", "job9" "job10", "job 1" "job 2".
std::string CountedUp(const std::string& name) {
    std::string base = name;
    // A name without digits at its end gets a 0 to count from, so "job" becomes "job0" and then
    // "job1".
    if (base.empty() || base.back() < '0' || base.back() > '9') base += '0';
    size_t digits = base.size();
    while (digits > 0 && base[digits - 1] >= '0' && base[digits - 1] <= '9')
        --digits;
    std::string number = base.substr(digits);
    // Decimal increment on the text, so that no run of digits can overflow.
    int at = int(number.size()) - 1;
    // Nines turn to 0 while the carry moves left: "a199" gives "a200". When the carry runs off the
    // front, a 1 is put there: "a99" gives "a100".
    while (at >= 0 && number[size_t(at)] == '9')
        number[size_t(at--)] = '0';
    if (at < 0)
        number.insert(number.begin(), '1');
    else
        ++number[size_t(at)];
    return base.substr(0, digits) + number;
}

} // namespace

uint16_t AddToVqxCheckSum(uint16_t sum, const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n' || c == kVqxStx || c == kVqxEtx) continue;
        // The cast makes the byte unsigned: 0xE9 adds 233, where a signed char would take 23 off.
        sum = uint16_t(sum + uint8_t(c));
    }
    return sum;
}

std::string VqxJobNameOf(const std::string& line) {
    size_t end = line.size();
    while (end > 0 && (line[end - 1] == '\r' || line[end - 1] == '\n'))
        --end;
    // Characters 5 to 20 are indexes 4 to 19, so a line of four characters or fewer holds no name.
    // "1001ABC" with its line end gives "ABC".
    if (end <= 4) return std::string();
    return line.substr(4, std::min<size_t>(16, end - 4));
}

std::string VqxJobFilePath(const std::string& folder, const std::string& jobName,
                           const std::vector<std::string>& taken) {
    const auto isTaken = [&taken](const std::string& path) {
        return FileExists(path) || std::any_of(taken.begin(), taken.end(), [&path](const std::string& other) {
                   return _stricmp(other.c_str(), path.c_str()) == 0;
               });
    };
    std::string name = CleanJobName(jobName);
    std::string path;
    // A refusal by SafePcPath ends the loop as well, so a name that does not fit is not counted up
    // endlessly.
    while (SafePcPath(folder, (name + ".vqx").c_str(), path) && isTaken(path))
        name = CountedUp(name);
    return path;
}

int VqxErrnoOf(unsigned long systemError) {
    switch (systemError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return ENOENT;
    default:
        return EACCES;
    }
}

std::string VqxTargetFolder(const std::string& targetPath) {
    const size_t slash = targetPath.rfind('\\');
    if (slash == std::string::npos) return targetPath + "\\";
    return targetPath.substr(0, slash + 1);
}
