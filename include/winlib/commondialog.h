// The system's common dialogs (file open and save, print and print setup, find and replace,
// font) as dialog objects: each keeps a data record that the caller fills before and reads
// after, and sees the dialog's messages through a hook, so that derived classes can add
// their own handling (help buttons, centring) the way any dialog does.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "winlib/dialog.h"

class TCommonDialog : public TDialog {
public:
    TCommonDialog(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);

    // The common dialog handles OK and Cancel itself.
    bool Find(TEventInfo& event) override;
    // Runs the dialog modally: IDOK or IDCANCEL.
    virtual int Execute();

protected:
    // The messages the hook sees; answers what a hook procedure answers (non-zero: handled).
    virtual INT_PTR DialogFunction(UINT message, WPARAM wParam, LPARAM lParam);
    virtual int DoExecute() = 0;
    // Hook procedure of every common dialog of the library.
    static UINT_PTR CALLBACK StandardHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Call around the system call, so that the hook binds the dialog to this object.
    void BeginRun() { SetCreating(this); }
    void EndRun() { TakeCreating(); }
    HWND OwnerHandle() const { return Parent() ? Parent()->GetHandle() : nullptr; }
    const char* TitleOrNull() const { return title_.empty() ? nullptr : title_.c_str(); }
};

class TOpenSaveDialog : public TCommonDialog {
public:
    struct TData {
        // filter: pairs of description and pattern, each followed by '|'.
        TData(DWORD flags = 0, const char* filter = nullptr, const char* initialDir = nullptr,
              const char* defaultExt = nullptr, size_t maxPath = MAX_PATH);
        void SetFilter(const char* filter);
        // The filter with NULs in place of the separators, as the system takes it.
        std::vector<char> SystemFilter() const;

        DWORD Flags;
        DWORD Error = 0;
        std::vector<char> FileName; // the chosen path (or folder and names); MaxPath bytes
        std::string Filter;
        int FilterIndex = 1;
        std::string InitialDir;
        std::string DefaultExt;
    };

    TOpenSaveDialog(TWindow* parent, TData& data, TResId templateId = TResId(), const char* title = nullptr,
                    TModule* module = nullptr);
    TData& GetData() { return data_; }

protected:
    // Runs GetOpenFileNameA or GetSaveFileNameA on the data record.
    int RunWith(BOOL(WINAPI* systemDialog)(LPOPENFILENAMEA));
    void Prepare(OPENFILENAMEA& ofn);
    int Finish(BOOL accepted, const OPENFILENAMEA& ofn);

    TData& data_;
    TResId templateId_;
    std::vector<char> filter_;
};

class TFileOpenDialog : public TOpenSaveDialog {
public:
    using TOpenSaveDialog::TOpenSaveDialog;

protected:
    int DoExecute() override;
};

class TFileSaveDialog : public TOpenSaveDialog {
public:
    using TOpenSaveDialog::TOpenSaveDialog;

protected:
    int DoExecute() override;
};

class TPrintDialog : public TCommonDialog {
public:
    struct TData {
        TData() = default;
        ~TData();
        TData(const TData&) = delete;
        TData& operator=(const TData&) = delete;

        // The chosen printer's names, from the device-names block (empty when none).
        std::string GetDeviceName() const;
        std::string GetDriverName() const;
        std::string GetOutputName() const;
        // Replaces the device-names block (and drops the device mode of another printer).
        void SetDevNames(const char* device, const char* driver, const char* output);
        // The device mode block, locked for change; UnlockDevMode when done.
        DEVMODEA* LockDevMode();
        void UnlockDevMode();
        // The device context the dialog returned (PD_RETURNDC), handed over to the caller.
        HDC TakeDC();

        DWORD Flags = 0;
        DWORD Error = 0;
        int FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0, Copies = 1;
        HGLOBAL DevMode = nullptr;
        HGLOBAL DevNames = nullptr;
        HDC DC = nullptr;
    };

    TPrintDialog(TWindow* parent, TData& data, TResId printTemplate = TResId(),
                 TResId setupTemplate = TResId(), const char* title = nullptr, TModule* module = nullptr);
    TData& GetData() { return data_; }

protected:
    int DoExecute() override;

    TData& data_;
    TResId printTemplate_;
    TResId setupTemplate_;
};

// Find and replace are modeless: Create shows the dialog, whose requests reach the owner as
// the registered message FINDMSGSTRING; UpdateData reads the request into the data record.
class TFindReplaceDialog : public TCommonDialog {
public:
    struct TData {
        explicit TData(DWORD flags = FR_DOWN, size_t findSize = 81, size_t replaceSize = 81);
        DWORD Flags;
        DWORD Error = 0;
        std::vector<char> FindWhat;
        std::vector<char> ReplaceWith;
    };

    TFindReplaceDialog(TWindow* parent, TData& data, TResId templateId = TResId(),
                       const char* title = nullptr, TModule* module = nullptr);
    TData& GetData() { return data_; }
    bool Create() override;
    // Takes the flags of a FINDMSGSTRING message's record (the texts are the data's own).
    void UpdateData(LPARAM findReplace);
    // The registered message by which the dialog's requests reach its owner.
    static UINT FindMessage();

protected:
    int DoExecute() override { return IDCANCEL; }
    virtual HWND Open(FINDREPLACEA& record) = 0;

    TData& data_;
    TResId templateId_;
    FINDREPLACEA record_ = {};
};

class TFindDialog : public TFindReplaceDialog {
public:
    using TFindReplaceDialog::TFindReplaceDialog;

protected:
    HWND Open(FINDREPLACEA& record) override { return FindTextA(&record); }
};

class TReplaceDialog : public TFindReplaceDialog {
public:
    using TFindReplaceDialog::TFindReplaceDialog;

protected:
    HWND Open(FINDREPLACEA& record) override { return ReplaceTextA(&record); }
};

class TChooseFontDialog : public TCommonDialog {
public:
    struct TData {
        DWORD Flags = CF_SCREENFONTS;
        DWORD Error = 0;
        HDC DC = nullptr;
        LOGFONTA LogFont = {};
        int PointSize = 0; // tenths of a point
        COLORREF Color = 0;
        WORD FontType = 0;
        int SizeMin = 0, SizeMax = 0;
    };

    TChooseFontDialog(TWindow* parent, TData& data, TResId templateId = TResId(), const char* title = nullptr,
                      TModule* module = nullptr);
    TData& GetData() { return data_; }

protected:
    int DoExecute() override;

    TData& data_;
    TResId templateId_;
};
