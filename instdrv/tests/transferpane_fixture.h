// The fixture of the transfer pane's tests: a test owner for the panes, a small device tree,
// the pane's levels and list labels, notifications sent as the pane's list sends them, and a
// pane shown in a window.
#pragma once

#include "transferpane.h"

#include "../resource.h"
#include "dialogscript.h"
#include "fake_nodes.h"
#include "tree_nodes.h"
#include "testkit.h"
#include "winlib/enabler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace instdrv_test {

// Answers whether a command is enabled.
class SeenEnabler : public TCommandEnabler {
public:
    explicit SeenEnabler(UINT id) : TCommandEnabler(id) {}
    void Enable(bool enable) override {
        TCommandEnabler::Enable(enable);
        enabled = enable;
    }
    bool enabled = false;
};

inline bool CommandEnabled(ImportExporterInsert& pane, UINT id) {
    SeenEnabler enabler(id);
    pane.EvCommandEnable(enabler);
    return enabler.enabled;
}

// A notification of the pane's list, sent as the list sends it; the pane's answer.
inline LRESULT NotifyFromList(ImportExporterInsert& pane, UINT code, NMHDR& header) {
    header.hwndFrom = pane.List().GetHandle();
    header.idFrom = IDC_PANE_LIST;
    header.code = code;
    SendMessageA(pane.GetHandle(), WM_NOTIFY, IDC_PANE_LIST, LPARAM(&header));
    return GetWindowLongPtrA(pane.GetHandle(), DWLP_MSGRESULT);
}

inline void ClickColumn(ImportExporterInsert& pane, int column) {
    NMLISTVIEW click = {};
    click.iSubItem = column;
    click.iItem = -1;
    NotifyFromList(pane, LVN_COLUMNCLICK, click.hdr);
}

// The window the panes sit in.
class TestOwner : public PaneOwner, public Selector {
public:
    TestOwner() : window("Transfer pane owner", 40, 40, 420, 460) {}
    TWindow* OwnerWindow() override { return &window; }
    bool IsIdle() const override { return idle; }
    void DisableAll() override {
        idle = false;
        ++disableCalls;
    }
    void UpdateButtons() override {
        idle = true;
        ++updateCalls;
    }
    void Disconnect() override { ++disconnectCalls; }
    void SelectDeviceType(ISystemInfo*) override {}
    void GetLayoutMetrics(TSize* arrow, int* gap, int* labelOffset, int* comboHeight) override {
        if (arrow) *arrow = TSize(26, 22);
        if (gap) *gap = 4;
        if (labelOffset) *labelOffset = 3;
        if (comboHeight) *comboHeight = 21;
    }
    HRESULT OnSelect(ISystemInfo* object, int kind) override {
        selected.push_back(NameOf(object));
        kinds.push_back(kind);
        return S_OK;
    }

    testkit::DialogScriptOwner window;
    bool idle = true;
    int disableCalls = 0, updateCalls = 0, disconnectCalls = 0;
    std::vector<std::wstring> selected;
    std::vector<int> kinds;
};

// Devices > HXW3A (device) > Jobs > a.raw, and a second device BAD that does not answer.
struct DeviceTree {
    DeviceTree() {
        root->AddRef();
        hxw3a = root->Add(new TreeNode(L"HXW3A", true, CAP_MAKEDIR | CAP_COPYTO | CAP_DELETE));
        bad = root->Add(new TreeNode(L"BAD", true));
        bad->connectAnswer = E_FAIL;
        jobs = hxw3a->Add(new TreeNode(L"Jobs", false));
        jobs->AddChild(new TreeFile(L"a.raw", 0x20, 10));
    }
    ~DeviceTree() { root->Release(); }
    TreeNode* root = new TreeNode(L"Devices", false);
    TreeNode* hxw3a;
    TreeNode* bad;
    TreeNode* jobs;
};

inline std::vector<std::wstring> LevelNames(ImportExporterInsert& pane) {
    std::vector<std::wstring> names;
    for (size_t i = 0; i < pane.LevelCount(); ++i) {
        ISystemInfo* level = nullptr;
        pane.GetLevel(&level, i);
        names.push_back(NameOf(level));
        level->Release();
    }
    return names;
}

inline std::vector<std::string> ListLabels(ImportExporterInsert& pane) {
    std::vector<std::string> labels;
    for (int i = 0; i < pane.List().GetItemCount(); ++i)
        labels.push_back(pane.List().GetItemText(i, 0));
    return labels;
}

// A pane, rooted by the test, shown in the owner's window.
class PaneWindow : public ::testing::Test {
protected:
    void Open(ImportExporterInsert& pane) {
        ASSERT_TRUE(pane.Create());
        MoveWindow(pane.GetHandle(), 8, 8, 380, 400, TRUE);
        ShowWindow(pane.GetHandle(), SW_SHOW);
        ISystemInfo* current = pane.CurrentLevel();
        current->AddRef();
        pane.ReplaceCurrent(current); // the window re-opens the level once the pane is shown
        current->Release();
        pane.EnableControls();
    }
    TestOwner owner;
    DeviceTree tree;
    testkit::TempFolder folder{"pan"};
};

} // namespace instdrv_test
