// Helpers of the unit settings' tests.
#include "support.h"

#include "fwtest.h"
#include "testkit.h"
#include "unitsdialog/propertysheet.h"
#include "winlib/window.h"

#include <gtest/gtest.h>

namespace udtest {

namespace {

// Path of the list file, set by RegisterUnitsDialog and kept so that UnregisterUnitsDialog deletes
// the same file.
std::string gListPath;

// The sheet's owner: one step of the script each time the sheet's loop is idle.
class Owner : public TWindow {
public:
    Owner() : TWindow(nullptr, "Unit settings owner") {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        Attr.X = 40;
        Attr.Y = 30;
        Attr.W = 820;
        Attr.H = 620;
        Create();
    }
    bool Find(TEventInfo& event) override;

    std::vector<Step> steps;
    size_t next = 0;

private:
    // Windows sends WM_ENTERIDLE to the owner of a modal dialog whose queue has run empty. A
    // menu's loop reports another source, so no step is spent while a menu is open.
    void EvEnterIdle(UINT source, HWND sheet) {
        if (source != MSGF_DIALOGBOX) return;
        // The index moves on before the step runs. After two steps it is 2; one more idle moment
        // posts the Cancel and makes it 3, which the check in RunUnitSettings then reports.
        if (next < steps.size())
            steps[next++](sheet);
        else if (next++ == steps.size())
            ::PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0); // a script that forgot to end
        // The empty message makes the sheet's loop run dry again, which brings the next idle
        // notice without any user input. A step may have destroyed the sheet, hence the IsWindow
        // test.
        if (IsWindow(sheet)) ::PostMessageA(sheet, WM_NULL, 0, 0);
    }
    static const TResponse Responses[];
};

const TResponse Owner::Responses[] = {
    On<WM_ENTERIDLE, &Owner::EvEnterIdle>(),
};

bool Owner::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TWindow::Find(event);
}

// The caller owns the reference returned and must release it.
VString* NewString(const std::string& text) {
    return SvrCreateStringW(text.c_str(), 0, -1);
}

} // namespace

void RegisterUnitsDialog() {
    // The process id keeps test processes that run at the same time from sharing one list file.
    std::string name = "unitsdialog_" + std::to_string(GetCurrentProcessId()) + ".lst";
    gListPath = std::string(TESSARUN_TEST_DIR) + "\\" + name;
    testkit::WriteFileBytes(gListPath, "unitsdialog.dll\r\n");
    SvrRegisterClient(("..\\tests\\" + name).c_str());
}

void UnregisterUnitsDialog() {
    SvrUnregisterClient();
    DeleteFileA(gListPath.c_str());
}

FormatterSet::FormatterSet()
    : set_(static_cast<VFmtParseAll*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr))) {
    if (set_) set_->ResetDefaults();
}

FormatterSet::~FormatterSet() {
    SvrDeleteObject(set_);
}

void FormatterSet::UseOnly(std::initializer_list<uint32_t> kinds) {
    // Clearing every kind first makes the result independent of earlier calls: UseOnly({vtLat,
    // vtLon}) leaves just those two on.
    set_->EnableAllKinds(0);
    for (uint32_t kind : kinds)
        set_->EnableKind(kind, 1);
}

UnitHookRecorder::UnitHookRecorder() {
    SvrAddHook(this, hmUnitSettingsChanged);
}

UnitHookRecorder::~UnitHookRecorder() {
    SvrRemoveHook(this, hmUnitSettingsChanged);
}

void UnitHookRecorder::OnMessage(uint32_t message, void* data) {
    if (message != hmUnitSettingsChanged) return;
    // Recorded before the callback, so the callback already finds its own call in the list.
    calls.push_back(data);
    if (during) during();
}

bool RunUnitSettings(VFmtParseAll* set, const std::string& profile, const std::string& section,
                     std::vector<Step> steps) {
    Owner owner;
    owner.steps = std::move(steps);
    VString* profileText = NewString(profile);
    VString* sectionText = NewString(section);
    VusUnitsDlg::Ctor record = {{0}, uint32_t(uintptr_t(owner.GetHandle())), profileText, sectionText, set};
    auto* dialog = static_cast<VusUnitsDlg*>(SvrCreateObject(ClassId::VusUnitsDlg, &record));
    // Both references are dropped before the null check, so the failure path releases them too.
    profileText->Release();
    sectionText->Release();
    if (!dialog) return false;
    dialog->Execute();
    SvrDeleteObject(dialog);
    // A smaller count means the sheet closed before the script was through, a larger one that the
    // script did not end it.
    EXPECT_EQ(owner.next, owner.steps.size()) << "every step ran and the last one ended the sheet";
    return true;
}

std::vector<HWND> PageWindows(HWND sheet) {
    std::vector<HWND> pages;
    HWND strip = GetDlgItem(sheet, TPropertyTab::ControlId);
    // A sheet without tabs has no strip, which gives an empty list.
    if (!strip) return pages;
    for (HWND child = GetWindow(strip, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        pages.push_back(child);
    return pages;
}

HWND PageWith(HWND sheet, int controlId) {
    // GetDlgItem looks at direct children only, so the control must sit directly on the page.
    for (HWND page : PageWindows(sheet))
        if (GetDlgItem(page, controlId)) return page;
    return nullptr;
}

void SelectTab(HWND sheet, char letter) {
    SendMessageA(sheet, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(letter));
}

void Click(HWND page, int id) {
    // Sent, not posted: the click has been handled when this returns.
    SendMessageA(GetDlgItem(page, id), BM_CLICK, 0, 0);
}

bool Checked(HWND page, int id) {
    return SendMessageA(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string Text(HWND page, int id) {
    return testkit::WindowText(GetDlgItem(page, id));
}

void Shoot(HWND window, const char* name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    testkit::SaveScreenshot(window, name);
}

std::string IgnoreAssertion(const std::function<void()>& action) {
    // The answerer has to exist before the action, because the box blocks this thread until it is
    // answered.
    fwtest::BoxAnswerer answer("unitdlgo", IDIGNORE);
    action();
    if (!answer.Found()) return "<no box>";
    return answer.Seen().caption + "|" + answer.Seen().text;
}

} // namespace udtest
