// The program's side of zmodem_peer.pl: one command line to the Linux peer, and its answer
// "ZMPEER done <exit code> <seconds> <bytes garbled> <bytes dropped>" once the lrzsz program it
// ran has ended; with the link that opens the peer's COM port, the engine without progress
// display and the contents of test files. Shared by the engine's tests and its line-rate
// benchmark.
#pragma once

#include "instdrv/commbase.h"
#include "instdrv/zmodem.h"
#include "serialio/llc.h"

#include <windows.h>

#include <stdio.h>

#include <string>

namespace instdrv_test {

// A link of no device family: it only opens and closes the port.
class PeerLink : public CommBase {
public:
    using CommBase::CommBase;
    int SendFiles(SendFileNode*) override { return 0; }
    int ReceiveFile(DeviceFileRecord*) override { return 0; }
    int DeleteFile(const char*) override { return 0; }
    int GetFileList(const uint32_t*, DeviceFileRecord**) override { return 0; }
};

class PlainEngine : public ZModem {};

// A file's bytes: a fixed pseudo-random sequence of the seed (every byte value occurs).
inline std::string TestFileContent(size_t length, uint32_t seed) {
    std::string bytes(length, '\0');
    for (char& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = char(seed >> 24);
    }
    return bytes;
}

class PeerLine {
public:
    explicit PeerLine(__CDB* port) : port_(port) {}

    // Sends "ZMPEER " command LF.
    bool Start(const std::string& command) {
        const std::string line = "ZMPEER " + command + "\n";
        return LlcSendBuffer(port_, line.data(), int(line.size())) > 0;
    }
    // Reads until the answer, passing over what the transfer left; false after timeout ms.
    bool Finish(DWORD timeout) {
        const DWORD start = GetTickCount();
        std::string heard;
        while (GetTickCount() - start < timeout) {
            unsigned char byte;
            if (LlcGetByteTimed(port_, &byte) <= 0) continue;
            heard += char(byte);
            const size_t at = heard.rfind("ZMPEER done ");
            if (at != std::string::npos && heard.size() > at && heard.back() == '\n') {
                return sscanf(heard.c_str() + at, "ZMPEER done %d %lf %d %d", &exitCode, &seconds, &garbled,
                              &dropped) == 4;
            }
            if (heard.size() > 4096) heard.erase(0, 2048);
        }
        return false;
    }

    // The Linux path of a Windows path, from Wine.
    static std::string UnixPath(const std::string& path) {
        typedef char*(CDECL * UnixName)(const WCHAR*);
        UnixName toUnix = reinterpret_cast<UnixName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
        if (!toUnix) return std::string();
        WCHAR wide[MAX_PATH];
        if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return std::string();
        char* unixPath = toUnix(wide);
        if (!unixPath) return std::string();
        std::string result = unixPath;
        HeapFree(GetProcessHeap(), 0, unixPath);
        return result;
    }

    int exitCode = -1;
    double seconds = 0;
    int garbled = 0;
    int dropped = 0;

private:
    __CDB* port_;
};

} // namespace instdrv_test
