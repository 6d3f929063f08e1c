// Helpers of the unit settings' tests: the class server registered through a list file, a
// formatter set owned by the test, a hook recorder for hook 1280, and a run of the sheet whose
// owner drives one scripted step each time the sheet's modal loop is idle.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "objserver/fmtparse.h"
#include "objserver/objserver.h"
#include "unitsdialog/unitsdialog.h"

namespace udtest {

void RegisterUnitsDialog();
void UnregisterUnitsDialog();

// A formatter set at its factory values (every kind in use), deleted with the object.
class FormatterSet {
public:
    FormatterSet();
    ~FormatterSet();
    FormatterSet(const FormatterSet&) = delete;
    FormatterSet& operator=(const FormatterSet&) = delete;
    VFmtParseAll* get() const { return set_; }
    VFmtParseAll* operator->() const { return set_; }
    // Only these kinds in use.
    void UseOnly(std::initializer_list<uint32_t> kinds);

private:
    VFmtParseAll* set_;
};

// Records every hook 1280 while it lives; the callback runs inside the hook.
class UnitHookRecorder : public VServerHook {
public:
    UnitHookRecorder();
    ~UnitHookRecorder();
    void OnMessage(uint32_t message, void* data) override;
    std::vector<void*> calls;
    std::function<void()> during;
};

using Step = std::function<void(HWND sheet)>;

// Runs the unit settings object of class 0x4000 over the set with an owner window that plays
// the steps, one per idle moment of the sheet. Answers whether the object was created.
bool RunUnitSettings(VFmtParseAll* set, const std::string& profile, const std::string& section,
                     std::vector<Step> steps);

// The page window of the sheet that holds the control, or none; the page windows in the
// order of their tabs.
HWND PageWith(HWND sheet, int controlId);
std::vector<HWND> PageWindows(HWND sheet);
// Selects the tab with that mnemonic the way Alt+letter does.
void SelectTab(HWND sheet, char letter);
void Click(HWND page, int id);
bool Checked(HWND page, int id);
// Paints what is pending, then keeps a screenshot of the window. Call it in a step after the
// one that changed the window: the screen shows what was painted once the loop has waited.
void Shoot(HWND window, const char* name);
std::string Text(HWND page, int id);

// Answers the next failed-assertion box of this process with Ignore and tells what it showed.
std::string IgnoreAssertion(const std::function<void()>& action);

} // namespace udtest
