// Helpers of the reduced point view's tests: the class servers registered from a list, a
// project folder made through the store with three field books and a reduced point list
// filled as the reduction fills it, the view hosted in a top-level window of the test's own,
// a progress object and a hook that record what they get, and the tree's rows read back
// through the tree control's messages.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apptools/progress.h"
#include "dbstore/dbstore.h"
#include "objserver/objserver.h"
#include "objtestkit.h"
#include "pointview/pointview.h"
#include "recschema/fieldbook.h"
#include "recschema/project.h"
#include "testkit.h"

namespace pvtest {

// The standard list: the store, the schema, the utility library, then the view's library.
void RegisterServers();

// The child run that lists the view's library without the utility library: it exits with
// kViewClassMissing when the view class is neither registered nor creatable.
constexpr char kWithoutUtilityLibrary[] = "--without-apptools";
constexpr DWORD kViewClassMissing = 7;
DWORD RunWithoutUtilityLibrary();

using objtest::ObjectDeleter;
using objtest::Owned;

class RecordingProgress final : public VProgress {
public:
    bool Progress(VString* text, uint16_t percent) override;
    std::vector<std::string> texts;
    std::vector<uint16_t> percents;
};

// Keeps every hmSyncFieldBook it hears while it lives.
class SyncRecorder final : public VServerHook {
public:
    SyncRecorder() { SvrAddHook(this, hmSyncFieldBook); }
    ~SyncRecorder() { SvrRemoveHook(this, hmSyncFieldBook); }
    void OnMessage(uint32_t message, void* data) override;
    struct Sync {
        std::string fieldBook;
        uint32_t recordNumber;
    };
    std::vector<Sync> syncs;
};

struct PointDef {
    const char* pointId;
    int book; // 0, 1, 2: "A", "B", "C"
    double xyz[3];
    double llh[3];
    uint32_t recordNumber;
    const char* recordedId;
    const char* featureCode;
};

// A project folder: a store, a project with its lists, the field books "A", "B" and "C" in
// the project's field book list, and a window that hosts views.
class PointviewTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A reduced point through the store, appended to the project's reduced point list.
    int32_t AddPoint(const PointDef& point);
    // An element of the reduced point list whose object the store does not have.
    void AddStaleEntry(uint32_t objectId);
    void SetProjectFlag(uint16_t index, bool value);
    void SetBookSelected(int book, bool selected);
    void SetNorthFirst(bool northFirst);
    uint32_t PointFlag(int32_t pointId, uint16_t index);

    // A view made from the project's record, its window in the host; the view's window.
    HWND ShowView(VProgress* progress = nullptr);

    // The tree read back through its messages.
    int RowCount() const;
    std::string Cell(int row, int column) const;
    std::string Heading(int column) const;
    std::vector<std::string> Column(int column) const;
    LOGFONTA RowFont(int row) const;
    bool IsBold(int row) const { return RowFont(row).lfWeight >= 800; }
    bool IsStruckOut(int row) const { return RowFont(row).lfStrikeOut != 0; }
    std::vector<int> SelectedRows() const;
    int Caret() const;
    void SelectOnly(int row);

    testkit::TempFolder folder{"pvproj"};
    std::string profileFile;
    Owned<VDB> db;
    VProject* project = nullptr;
    VFmtParseAll* formatter = nullptr;
    int32_t bookIds[3] = {};
    HWND host = nullptr;
    Owned<VPointview> view;
    HWND list = nullptr;
};

} // namespace pvtest
