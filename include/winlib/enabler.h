// Command enablers: the question "is this command enabled (checked, with what text)?" asked
// of the handlers of a command before the thing that sends it is shown: a menu item when
// its popup opens, a tool bar button and a dialog's control during idle processing.
#pragma once

#include <windows.h>

class TCommandEnabler {
public:
    enum { Unchecked = 0, Checked = 1, Indeterminate = 2 };

    explicit TCommandEnabler(UINT id, HWND receiver = nullptr) : id_(id), receiver_(receiver) {}
    virtual ~TCommandEnabler() = default;

    UINT GetId() const { return id_; }
    // The window the command would be sent to, when it is one control (0 otherwise).
    HWND GetReceiver() const { return receiver_; }

    virtual void Enable(bool enable = true) { handled_ = true; }
    virtual void SetText(const char* text) {}
    virtual void SetCheck(int state) {}

    // True once a handler has answered.
    bool WasHandled() const { return handled_; }

protected:
    void MarkHandled() { handled_ = true; }

private:
    UINT id_;
    HWND receiver_;
    bool handled_ = false;
};

// The enabler of a dialog's control: enabling, checking and text go to the control itself.
class TControlEnabler : public TCommandEnabler {
public:
    explicit TControlEnabler(HWND control);
    void Enable(bool enable = true) override;
    void SetText(const char* text) override;
    void SetCheck(int state) override;
};

// The enabler of one item of a menu, addressed by its position.
class TMenuItemEnabler : public TCommandEnabler {
public:
    TMenuItemEnabler(HMENU menu, UINT id, UINT position, HWND receiver = nullptr);
    void Enable(bool enable = true) override;
    void SetText(const char* text) override;
    void SetCheck(int state) override;

    HMENU GetMenu() const { return menu_; }
    UINT GetPosition() const { return position_; }

private:
    HMENU menu_;
    UINT position_;
};
