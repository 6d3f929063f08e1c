// What the receiver links' tests share about one run of an operation: a hostile case's listing
// or receive and its outcome, and what a receive came to on the PC.
#pragma once

#include "faulty_line.h"
#include "hostile_line.h"
#include "instdrv/commbase.h"
#include "instdrv/linksession.h"
#include "link_fixture.h"
#include "scripted_driver.h"
#include "testkit.h"

#include <windows.h>
#include <stdint.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace instdrv_test {

// A row of a receiver link's hostile table: the case, for the listing or for a receive.
struct ReceiverHostileCase {
    HostileCase row;
    bool listing; // the listing, not a receive
};
inline std::ostream& operator<<(std::ostream& out, const ReceiverHostileCase& c) {
    return out << c.row << (c.listing ? " (listing)" : " (receive)");
}

// The fixture of a receiver link's hostile table, each row on the clean and on the faulty line:
// the link over the scripted instrument with its port open, the cancel of a kCancel row on the
// port's idle procedure (due when the test times it), and the folder of the receive.
template <class Comm, class Case>
class ReceiverHostileFixture : public LinkTest, public testing::WithParamInterface<std::tuple<Case, Line>> {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        FaultyLine(instrument, std::get<1>(this->GetParam()));
        instrument.PlugInto(creation);
        comm.reset(new Comm(&settings));
        ASSERT_EQ(1, comm->OpenPort());
        cancel.reset(new CancelAt(comm->Session().Token()));
        cancel->OnPortIdle(linkClock, comm->port);
    }
    void TearDown() override {
        comm.reset();
        LinkTest::TearDown();
    }

    testkit::TempFolder folder;
    std::unique_ptr<Comm> comm;
    std::unique_ptr<CancelAt> cancel;
};

// Runs a hostile case's listing (nothing of it may be kept) or the receive of the file into its
// PC path, and answers the outcome: the test-clock time from the start, or for kCancel from the
// cancel's time, the link's failure text, the bytes it took from the line, and whether it claimed
// the file or left another new one in the folder.
inline HostileOutcome RunHostileOperation(CommBase& link, const ScriptedInstrument& instrument,
                                          const std::string& folder, bool listing, DeviceFileRecord file,
                                          Hostility hostility, const CancelAt& cancel) {
    FolderWatch watch(folder);
    const DWORD start = serialio_test::TestClock::Now();
    HostileOutcome outcome;
    if (listing) {
        DeviceFileRecord* list = nullptr;
        outcome.failed = link.GetFileList(nullptr, &list) == 0;
        EXPECT_EQ(nullptr, list) << "nothing of an endless listing is kept";
        FreeDeviceFileRecords(list);
    } else {
        outcome.failed = link.ReceiveFile(&file) == 0;
    }
    const DWORD end = serialio_test::TestClock::Now();
    outcome.took = end - (hostility == Hostility::kCancel ? cancel.At() : start);
    outcome.text = link.errorText;
    outcome.bytesTaken = BytesTaken(instrument);
    outcome.fileClaimed = watch.Claimed(file.name);
    outcome.partialLeft = watch.OtherNewFile(file.name);
    return outcome;
}

// A receive and what it left: its answer and error text, and whether the file (named as the
// record names it, in the folder of its PC path) was claimed, with its bytes, or another new
// file was left beside it.
struct ReceiveOutcome {
    int received = 0;
    std::string text, file;
    bool claimed = false, partial = false;
    bool operator==(const ReceiveOutcome& o) const {
        return received == o.received && text == o.text && file == o.file;
    }
};

// Runs the receive into the folder and removes what it claimed, so that the next run starts
// from the same folder.
inline ReceiveOutcome ReceiveInto(CommBase& link, DeviceFileRecord& file, const std::string& folder) {
    FolderWatch watch(folder);
    ReceiveOutcome outcome;
    outcome.received = link.ReceiveFile(&file);
    outcome.text = link.errorText;
    outcome.claimed = watch.Claimed(file.name);
    outcome.partial = watch.OtherNewFile(file.name);
    if (outcome.claimed) outcome.file = testkit::ReadFileBytes(file.pcPath);
    DeleteFileA(file.pcPath);
    return outcome;
}

} // namespace instdrv_test
