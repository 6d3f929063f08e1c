// TDialog: a dialog box built from a dialog template of a module's resources. Controls of the
// template get objects by constructing a control with the dialog as parent and the control's
// id (controls.h); the dialog's set-up binds them and transfers their values in.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "winlib/window.h"

class TDialog : public TWindow {
public:
    TDialog(TWindow* parent, TResId resourceId, TModule* module = nullptr);
    ~TDialog() override;

    bool Find(TEventInfo& event) override;

    // The template's id as given; a named id keeps its own copy of the name.
    TResId GetResourceId() const;
    // Modeless creation: the window is made and shown when the template says visible.
    bool Create() override;
    void SetupWindow() override;
    bool PreProcessMsg(MSG& message) override;
    // Runs the command enablers of the dialog's controls on the first idle call.
    bool IdleAction(long idleCount) override;
    // Ends the dialog with the result when it may close, after transferring the controls'
    // values out.
    void CloseWindow(int result = IDOK) override;
    // Ends the dialog with the result; a modeless dialog's window is destroyed.
    virtual void EndModal(int result);
    virtual void CmOk();
    virtual void CmCancel();
    // After set-up; true lets the system give the focus to the first control.
    virtual bool EvInitDialog(HWND focus) { return true; }

    // Whether the template asks for a visible dialog (the window is always made hidden first).
    bool TemplateWasVisible() const { return templateVisible_; }

protected:
    // Makes the dialog window without showing it; false when the template or window fails.
    bool CreateHidden();
    void RunControlEnablers();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT EvCreate() override;
    void EvClose() override;

    static INT_PTR CALLBACK StandardDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // What a dialog (or common dialog hook) procedure answers for a handled message.
    static INT_PTR DialogAnswer(HWND window, UINT message, LRESULT result, bool defaulted);

    int result_ = 0;

private:
    bool LoadTemplate(std::vector<unsigned char>& bytes);

    int resourceNumber_ = 0;
    std::string resourceName_;
    bool templateVisible_ = false;
    static const TResponse Responses[];
};
