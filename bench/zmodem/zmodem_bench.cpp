// The ZMODEM engine's line rate: a 256 KiB text file and a 256 KiB file of random bytes go
// through one relay that lets baud / 10 bytes a second through each way at 115200 baud, on a
// clean line and on one with 1 error in 10 000 bytes each way (from three seeds), first from
// lrzsz's sz to its rz (both on the Linux side), then from the engine to rz and from sz to the
// engine. Prints the line rate, each throughput as a share of it and the engine's against
// lrzsz's, per file and for each line and direction as a whole. Every received file is
// compared with its original. Runs only through host.sh, which joins the pseudo-terminal and
// the Linux peer as COM5.
#include "testkit.h"
#include "zmodem_peer_line.h"

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

using instdrv_test::PeerLine;
using instdrv_test::PeerLink;
using Engine = instdrv_test::PlainEngine;

const long kBaud = 115200;
const long kLineRate = kBaud / 10; // bytes a second: 8 data bits, a start and a stop bit
const size_t kFileLength = 256 * 1024;

// Lines as a job file has them: point number, coordinates and a code.
std::string TextFile() {
    std::string text;
    char line[80];
    for (int point = 1; text.size() < kFileLength; ++point) {
        snprintf(line, sizeof line, "PT%05d,%10.3f,%10.3f,%8.3f,TOPO\r\n", point, 5000.0 + point * 0.731,
                 2000.0 + point * 1.137, 100.0 + (point % 97) * 0.05);
        text += line;
    }
    text.resize(kFileLength);
    return text;
}

double Seconds() {
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

struct Run {
    double seconds = 0;
    bool whole = false;
    int result = 0, exitCode = 0; // the engine's and lrzsz's
    double Rate() const { return seconds > 0 ? double(kFileLength) / seconds : 0; }
};

// The runs of one direction on one line: throughput over all its files.
struct Total {
    double seconds = 0;
    size_t bytes = 0;
    void Add(const Run& run) {
        seconds += run.seconds;
        bytes += kFileLength;
    }
    double Rate() const { return seconds > 0 ? double(bytes) / seconds : 0; }
};

class Bench {
public:
    Bench(LinkSession& session, const testkit::TempFolder& folder)
        : port_(session.Port()), session_(session), folder_(folder) {}

    Run Lrzsz(const std::string& source, const std::string& kind, const std::string& line) {
        const std::string into = Folder("lrzsz-" + kind);
        PeerLine peer(port_);
        Run run;
        if (!peer.Start("szrz " + PeerLine::UnixPath(source) + " " + PeerLine::UnixPath(into) + " " + line) ||
            !peer.Finish(200000))
            return run;
        run.seconds = peer.seconds;
        run.exitCode = peer.exitCode;
        run.whole = peer.exitCode == 0 && Same(source, into + "\\" + Name(source));
        return run;
    }

    Run OursToRz(const std::string& source, const std::string& kind, const std::string& line) {
        const std::string into = Folder("rz-" + kind);
        PeerLine peer(port_);
        Run run;
        if (!peer.Start("rz " + PeerLine::UnixPath(into) + " " + line)) return run;
        Engine engine;
        engine.Setup(session_, "");
        const char* paths[] = {source.c_str(), nullptr};
        const double start = Seconds();
        const int result = engine.Send(paths);
        run.seconds = Seconds() - start;
        run.result = result;
        const bool answered = peer.Finish(200000);
        run.exitCode = peer.exitCode;
        run.whole = answered && result == ZModem::kDone && peer.exitCode == 0 &&
                    Same(source, into + "\\" + Name(source));
        return run;
    }

    Run OursFromSz(const std::string& source, const std::string& kind, const std::string& line) {
        const std::string target = folder_.File("ours-" + kind + ".dat");
        PeerLine peer(port_);
        Run run;
        if (!peer.Start("sz " + PeerLine::UnixPath(source) + " " + line)) return run;
        Engine engine;
        engine.Setup(session_, target.c_str());
        const double start = Seconds();
        const int result = engine.Receive();
        run.seconds = Seconds() - start;
        run.result = result;
        const bool answered = peer.Finish(200000);
        run.exitCode = peer.exitCode;
        run.whole = answered && result == ZModem::kDone && peer.exitCode == 0 && Same(source, target);
        return run;
    }

private:
    std::string Folder(const std::string& name) {
        const std::string path = folder_.File(name);
        CreateDirectoryA(path.c_str(), nullptr);
        return path;
    }
    static std::string Name(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }
    static bool Same(const std::string& a, const std::string& b) {
        const std::string original = testkit::ReadFileBytes(a);
        return !original.empty() && original == testkit::ReadFileBytes(b);
    }

    __CDB* port_;
    LinkSession& session_;
    const testkit::TempFolder& folder_;
};

void Print(const char* what, double rate, double lrzszRate) {
    printf("  %-22s %8.0f bytes/s  %5.1f %% of the line", what, rate, 100.0 * rate / kLineRate);
    if (lrzszRate > 0) printf("  %5.3f x lrzsz", rate / lrzszRate);
}

void Print(const char* what, const Run& run, const Run& lrzsz) {
    Print(what, run.Rate(), &run == &lrzsz ? 0 : lrzsz.Rate());
    if (run.whole)
        printf("\n");
    else
        printf("  (the file did not arrive whole: engine %d, lrzsz %d)\n", run.result, run.exitCode);
}

} // namespace

int main() {
    const char* com = getenv("SERIALIO_PTY_COM");
    if (!com || !getenv("TESSARUN_ZMODEM_BENCH")) {
        printf("zmodem: the transfers run over a pseudo-terminal, from bench/zmodem/host.sh\n");
        return 0;
    }
    LlcInitialize();
    DevicePortSettings settings = {};
    settings.port = {uint8_t(atoi(com)), uint32_t(kBaud), 8, 3, 1};
    int status = 0;
    {
        PeerLink link(&settings);
        if (!link.OpenPort()) {
            printf("zmodem: COM%s does not open: %s\n", com, link.errorText);
            return 1;
        }
        testkit::TempFolder folder("zmb");
        Bench bench(link.Session(), folder);
        printf("line: %ld baud through a relay of %ld bytes/s each way; files of %u bytes\n", kBaud,
               kLineRate, unsigned(kFileLength));
        const std::string rate = "rate=" + std::to_string(kLineRate);
        // A garbled line runs from three seeds: each error costs a resynchronisation, and
        // three runs of each file hold the figures steady.
        const struct {
            const char* name;
            const char* tag; // of the folders the files go to: rz does not overwrite a file
            std::vector<std::string> lines;
        } lines[] = {{"clean line", "clean", {rate}},
                     {"1 error in 10 000 bytes each way (3 seeds)",
                      "garbled",
                      {"seed=7,garble=0.0001," + rate, "seed=8,garble=0.0001," + rate,
                       "seed=9,garble=0.0001," + rate}}};
        const struct {
            const char* kind;
            std::string content;
        } files[] = {{"text", TextFile()}, {"random", instdrv_test::TestFileContent(kFileLength, 20240601)}};
        for (const auto& line : lines) {
            printf("%s:\n", line.name);
            Total lrzszTotal, sentTotal, receivedTotal;
            for (size_t seed = 0; seed < line.lines.size(); ++seed) {
                for (const auto& file : files) {
                    const std::string source = folder.File(std::string(file.kind) + ".dat");
                    testkit::WriteFileBytes(source, file.content);
                    const std::string kind = std::string(line.tag) + std::to_string(seed) + "-" + file.kind;
                    const Run lrzsz = bench.Lrzsz(source, kind, line.lines[seed]);
                    const Run sent = bench.OursToRz(source, kind, line.lines[seed]);
                    const Run received = bench.OursFromSz(source, kind, line.lines[seed]);
                    std::string title = std::string(file.kind) + " file";
                    if (line.lines.size() > 1) title += ", seed " + std::to_string(seed + 1);
                    printf(" %s:\n", title.c_str());
                    Print("lrzsz sz to rz", lrzsz, lrzsz);
                    Print("ours to rz", sent, lrzsz);
                    Print("sz to ours", received, lrzsz);
                    if (!lrzsz.whole || !sent.whole || !received.whole) status = 1;
                    lrzszTotal.Add(lrzsz);
                    sentTotal.Add(sent);
                    receivedTotal.Add(received);
                }
            }
            printf(" all files:\n");
            Print("lrzsz sz to rz", lrzszTotal.Rate(), 0);
            printf("\n");
            Print("ours to rz", sentTotal.Rate(), lrzszTotal.Rate());
            printf("\n");
            Print("sz to ours", receivedTotal.Rate(), lrzszTotal.Rate());
            printf("\n");
        }
        PeerLine(link.port).Start("bye");
    }
    LlcDeinitialize();
    return status;
}
