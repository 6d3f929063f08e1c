// Helpers of the editor library's tests: the program folder's class servers registered once,
// a real project folder with named field books made through the store and the record schema,
// the editor view over it in a host window, and a hook that records the current-field-book
// notices (1027).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bookedit/bookedit.h"
#include "objserver/objserver.h"
#include "testkit.h"
#include "winlib/window.h"

class VDB;
class VRtti;
class VProject;

class NoticeRecorder final : public VServerHook {
public:
    NoticeRecorder();
    ~NoticeRecorder();
    void OnMessage(uint32_t message, void* data) override;
    std::vector<uintptr_t> values;
};

class ViewHost : public TWindow {
public:
    ViewHost();
};

class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the project with field books of these names, in this order in its list.
    void MakeProject(const std::vector<std::string>& books);
    // Appends a record of the class to the book's raw-data list under the next record number;
    // fill sets its values before it goes into the list. Answers its object id.
    int32_t AddRecord(size_t book, uint32_t classId, const std::function<void(VRtti*)>& fill = {});
    std::string Text(int32_t objectId, uint32_t classId, uint16_t index);
    void SetText(int32_t objectId, uint32_t classId, uint16_t index, const char* text);
    void SetValue(int32_t objectId, uint32_t classId, uint16_t index, uint32_t value);
    int32_t RawDataListId(size_t book);
    // Closes the view, the project and the project folder, then opens the folder and the
    // project again with a new database object (the view is not made again).
    void ReopenProject();
    VBookeditWin* NewView();
    // The view's window built in the host, the host shown.
    HWND OpenWindow();
    void Pump();

    std::unique_ptr<testkit::TempFolder> folder;
    std::string profile;
    VDB* database = nullptr;
    VProject* project = nullptr;
    int32_t fieldBookListId = 0;
    std::vector<int32_t> bookIds;
    std::vector<uint32_t> nextRecordNumber;
    VBookeditWin* view = nullptr;
    std::unique_ptr<ViewHost> host;
    std::unique_ptr<NoticeRecorder> notices;
};
