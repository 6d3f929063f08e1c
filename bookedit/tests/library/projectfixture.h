// Helpers of the editor library's tests: the program folder's class servers registered once,
// a real project folder with named field books made through the store and the record schema,
// the editor view over it in a host window, and a hook that records the current-field-book
// notices (1027).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bookedit/bookedit.h"
#include "objserver/objserver.h"
#include "testkit.h"
#include "winlib/window.h"

class VDB;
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
    VBookeditWin* NewView();
    // The view's window built in the host, the host shown.
    HWND OpenWindow();
    void Pump();

    std::unique_ptr<testkit::TempFolder> folder;
    std::string profile;
    VDB* database = nullptr;
    VProject* project = nullptr;
    int32_t fieldBookListId = 0;
    VBookeditWin* view = nullptr;
    std::unique_ptr<ViewHost> host;
    std::unique_ptr<NoticeRecorder> notices;
};
