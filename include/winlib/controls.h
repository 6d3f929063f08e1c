// Controls: objects over the system's control windows (static, button, edit, list box and
// combo box). A control is either created by its parent (the constructor with a position) or
// stands for a control of the parent dialog's template (the constructor with the control's
// id only). Each control can be bound to a variable of its own kind, which the parent's
// TransferData fills from the control or puts into it.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "winlib/validator.h"
#include "winlib/window.h"

class TControl : public TWindow {
public:
    TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h,
             TModule* module = nullptr);
    TControl(TWindow* parent, int resourceId, TModule* module = nullptr);

    // A template control is bound to the parent dialog's control of its id.
    bool Create() override;
    bool IsFromResource() const { return fromResource_; }

private:
    bool fromResource_;
};

// Transferred as text into a character buffer of the given size (including the NUL).
class TTextControl : public TControl {
public:
    using TControl::TControl;
    std::string GetText() const;
    void SetText(const char* text);
    void BindTransfer(char* buffer, size_t size) {
        buffer_ = buffer;
        bufferSize_ = size;
    }
    void Transfer(TTransferDirection direction) override;

private:
    char* buffer_ = nullptr;
    size_t bufferSize_ = 0;
};

class TStatic : public TTextControl {
public:
    TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h, TModule* module = nullptr);
    TStatic(TWindow* parent, int resourceId, TModule* module = nullptr);

protected:
    const char* GetClassName() override { return "STATIC"; }
};

class TButton : public TControl {
public:
    TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false,
            TModule* module = nullptr);
    TButton(TWindow* parent, int resourceId, TModule* module = nullptr);

protected:
    const char* GetClassName() override { return "BUTTON"; }
    // For a button that draws itself: the standard procedure for the message being handled,
    // run with the visible style switched off for the duration, so that the procedure's own
    // drawing (which it does at once, through a window device context) shows nothing.
    LRESULT DefaultProcessingUnseen();
    // The button state (BM_GETSTATE: BST_PUSHED, BST_FOCUS...).
    UINT GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
};

// Transferred as its state (BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE) in 16 bits.
class TCheckBox : public TButton {
public:
    TCheckBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
              TModule* module = nullptr);
    TCheckBox(TWindow* parent, int resourceId, TModule* module = nullptr);

    unsigned GetCheck() const { return unsigned(SendMessage(BM_GETCHECK)); }
    void SetCheck(unsigned state) { SendMessage(BM_SETCHECK, state); }
    void BindTransfer(uint16_t* state) { state_ = state; }
    void Transfer(TTransferDirection direction) override;

private:
    uint16_t* state_ = nullptr;
};

class TRadioButton : public TCheckBox {
public:
    TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                 TModule* module = nullptr);
    TRadioButton(TWindow* parent, int resourceId, TModule* module = nullptr);
};

// An edit control; a validator, when set, filters typed characters and checks the text
// before the parent may close.
class TEdit : public TTextControl {
public:
    // textLimit counts the NUL: at most textLimit - 1 characters (0: no limit).
    TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, size_t textLimit = 0,
          bool multiline = false, TModule* module = nullptr);
    TEdit(TWindow* parent, int resourceId, size_t textLimit = 0, TModule* module = nullptr);

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    bool CanClose() override;
    // The edit owns the validator.
    void SetValidator(TValidator* validator) { validator_.reset(validator); }
    TValidator* GetValidator() const { return validator_.get(); }
    // Whether the text passes the validator; the error is shown when asked.
    bool IsValid(bool reportError);
    void SetSelection(int start, int end) { SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end)); }

protected:
    const char* GetClassName() override { return "EDIT"; }
    void EvChar(UINT key, UINT repeatCount, UINT flags);

private:
    size_t textLimit_;
    std::unique_ptr<TValidator> validator_;
    static const TResponse Responses[];
};

// The items of a list box with their item data and the selected positions.
struct TListBoxData {
    std::vector<std::string> Strings;
    std::vector<uint32_t> ItemData;
    std::vector<int> SelIndices;

    void AddString(const char* text, bool selected = false);
    void AddStringItem(const char* text, uint32_t itemData, bool selected = false);
    void Clear();
};

class TListBox : public TControl {
public:
    TListBox(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    TListBox(TWindow* parent, int resourceId, TModule* module = nullptr);

    int AddString(const char* text) { return int(SendMessage(LB_ADDSTRING, 0, LPARAM(text))); }
    int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
    std::string GetString(int index) const;
    void ClearList() { SendMessage(LB_RESETCONTENT); }
    uint32_t GetItemData(int index) const { return uint32_t(SendMessage(LB_GETITEMDATA, WPARAM(index))); }
    void SetItemData(int index, uint32_t data) { SendMessage(LB_SETITEMDATA, WPARAM(index), LPARAM(data)); }
    bool IsMultipleSelection() const { return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    // The selected positions (one or none in a single-selection list).
    std::vector<int> GetSelIndices() const;
    void SetSelIndices(const std::vector<int>& indices);
    void BindTransfer(TListBoxData* data) { data_ = data; }
    void Transfer(TTransferDirection direction) override;

protected:
    const char* GetClassName() override { return "LISTBOX"; }

private:
    TListBoxData* data_ = nullptr;
};

// The items of a combo box, the selected position and the text of its edit part.
struct TComboBoxData {
    std::vector<std::string> Strings;
    std::vector<uint32_t> ItemData;
    int SelIndex = -1;
    std::string Selection;

    void AddString(const char* text, bool selected = false);
    void AddStringItem(const char* text, uint32_t itemData, bool selected = false);
    void Clear();
};

class TComboBox : public TControl {
public:
    TComboBox(TWindow* parent, int id, int x, int y, int w, int h, DWORD style = CBS_DROPDOWNLIST,
              TModule* module = nullptr);
    TComboBox(TWindow* parent, int resourceId, TModule* module = nullptr);

    int AddString(const char* text) { return int(SendMessage(CB_ADDSTRING, 0, LPARAM(text))); }
    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    std::string GetString(int index) const;
    void ClearList() { SendMessage(CB_RESETCONTENT); }
    int GetSelIndex() const { return int(SendMessage(CB_GETCURSEL)); }
    void SetSelIndex(int index) { SendMessage(CB_SETCURSEL, WPARAM(index)); }
    uint32_t GetItemData(int index) const { return uint32_t(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
    void SetItemData(int index, uint32_t data) { SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data)); }
    void BindTransfer(TComboBoxData* data) { data_ = data; }
    void Transfer(TTransferDirection direction) override;

protected:
    const char* GetClassName() override { return "COMBOBOX"; }

private:
    TComboBoxData* data_ = nullptr;
};
