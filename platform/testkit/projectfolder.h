// Helpers of the tests that run on a project folder (the reducer's and the converters'): the
// class servers registered through a list file, a project folder with a project and one field
// book, records and old reduced points in it, a progress object that records what it is shown
// and cancels on a given call, and a watcher that answers the message boxes the code under test
// shows and keeps their texts.
#pragma once

#include "dbstore/dbstore.h"
#include "objserver/objserver.h"
#include "objtestkit.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "boxanswerer.h"
#include "testkit.h"

#include "apptools/progress.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rdtest {

void RegisterServers();
void UnregisterServers();

using objtest::ObjectDeleter;
using objtest::Owned;

// Shows nothing; records every call and answers "cancel" on the cancelAt-th call (1-based;
// 0: never) and on every call after it.
class RecordingProgress final : public VProgress {
public:
    explicit RecordingProgress(size_t cancelAt = 0) : cancelAt_(cancelAt) {}
    bool Progress(VString* text, uint16_t percent) override;

    struct Call {
        std::string text;
        uint16_t percent;
    };
    std::vector<Call> calls;
    // The percentages reported with that text.
    std::vector<uint16_t> PercentsOf(const std::string& text) const;

private:
    size_t cancelAt_;
};

// Presses OK in every dialog box of this process while it lives (message boxes and the
// converters' own dialogs alike), keeping the box texts.
class BoxWatcher : public testkit::BoxWatcher {
public:
    BoxWatcher() : testkit::BoxWatcher(AnyDialog()) {}

private:
    static testkit::BoxRule AnyDialog() {
        testkit::BoxRule rule;
        rule.anyDialog = true;
        return rule;
    }
};

// A project folder: a store, a project with its lists, one field book "Harbour" with its
// lists; Reopen writes everything and reads it back.
class ProjectFolder : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A stored record of the class with that record number, filled by fill (when given), a
    // member of the raw-data list.
    int32_t AddRawRecord(uint32_t recordNumber, uint32_t classId = 0x430B,
                         const std::function<void(VRtti*)>& fill = nullptr);
    // Sets a field book property.
    void SetBook(uint16_t index, uint32_t value);
    // A reduced point of this field book in its point list.
    int32_t AddOldPoint(const char* pointId);
    // The ids of the point list's members, and each member's "Point ID".
    std::vector<int32_t> PointListIds();
    std::vector<std::string> PointListPointIds();
    std::vector<std::string> ReducedListIds();
    bool IsStored(int32_t id);
    void SetProjectMode(bool xfm, bool grid);

    testkit::TempFolder folder{"rdproj"};
    std::string storeFolder, profileFile;
    Owned<VDB> db;
    VProject* project = nullptr;
    VFieldBook* fieldBook = nullptr;
    int32_t fieldBookId = 0;
};

VString* NewString(const char* text);
std::string TextOf(VRtti* object, uint32_t classId, uint16_t index);
double RealOf(VRtti* object, uint32_t classId, uint16_t index);
void TripleOf(VRtti* object, uint32_t classId, uint16_t index, double out[3]);
bool IsNullReal(double value);
void SetReal(VRtti* object, uint32_t classId, uint16_t index, double value);
void SetText(VRtti* object, uint32_t classId, uint16_t index, const char* text);
void SetU32(VRtti* object, uint32_t classId, uint16_t index, uint32_t value);

} // namespace rdtest
