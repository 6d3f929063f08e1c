// The system controls as window objects, with their transfer of values.
#include "winlib/controls.h"

#include <string.h>

namespace {

const DWORD kChildStyle = WS_CHILD | WS_VISIBLE;

// Keeps both vectors in step, even if strings were pushed without item data. With 3 strings and 1
// value, the values are first padded with zeros to 3, then both grow to 4.
template <typename Data>
void AddItem(Data& data, const char* text, uint32_t itemData) {
    data.ItemData.resize(data.Strings.size(), 0);
    data.Strings.push_back(text ? text : "");
    data.ItemData.push_back(itemData);
}

// The text of a list item; LB_ERR and CB_ERR are both -1.
std::string ItemText(HWND control, int index, UINT lengthMessage, UINT textMessage) {
    // The length leaves out the NUL, hence the extra character below. It can also be larger than
    // the text really is, so the result of the second message sets the final size.
    LRESULT length = SendMessageA(control, lengthMessage, WPARAM(index), 0);
    if (length < 0) return std::string();
    std::string text(size_t(length) + 1, '\0');
    length = SendMessageA(control, textMessage, WPARAM(index), LPARAM(&text[0]));
    text.resize(length < 0 ? 0 : size_t(length));
    return text;
}

} // namespace

// For a control made from code: Attr holds all that the later creation needs.
TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TModule* module)
    : TWindow(parent, title, module), fromResource_(false) {
    Attr.Id = id;
    Attr.Style = kChildStyle | WS_TABSTOP;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
}

// For a control that a dialog template already creates: the id is enough to find it, and no style
// or position is set.
TControl::TControl(TWindow* parent, int resourceId, TModule* module)
    : TWindow(parent, nullptr, module), fromResource_(true) {
    Attr.Id = resourceId;
}

// A control from a resource is not created but looked up in its parent by id, so the parent needs
// its window first; otherwise the answer is false.
bool TControl::Create() {
    if (!fromResource_) return TWindow::Create();
    if (GetHandle()) return true;
    HWND control = Parent() && Parent()->GetHandle() ? ::GetDlgItem(Parent()->GetHandle(), Attr.Id) : nullptr;
    if (!control) return false;
    AttachSubclassed(control);
    // The window got its creation messages before this object was attached, so the setup has to be
    // started here.
    RunSetupOnce();
    return true;
}

std::string TTextControl::GetText() const {
    return GetCaption();
}

void TTextControl::SetText(const char* text) {
    SetCaption(text);
}

// The buffer belongs to the caller, and its size counts the NUL.
void TTextControl::Transfer(TTransferDirection direction) {
    if (!buffer_ || bufferSize_ == 0) return;
    if (direction == TTransferDirection::SetData) {
        // The buffer need not be terminated: strnlen stops at its end, and the copy supplies the
        // NUL.
        SetText(std::string(buffer_, strnlen(buffer_, bufferSize_)).c_str());
    } else {
        // Leaves a valid empty string if the system copies nothing. A longer text is cut to
        // bufferSize_ - 1 characters.
        buffer_[0] = '\0';
        GetWindowTextA(GetHandle(), buffer_, int(bufferSize_));
    }
}

TStatic::TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h, TModule* module)
    : TTextControl(parent, id, text, x, y, w, h, module) {
    // Assigned rather than added, which drops the tab stop set by TControl: a label takes no
    // input.
    Attr.Style = kChildStyle | SS_LEFT;
}

TStatic::TStatic(TWindow* parent, int resourceId, TModule* module)
    : TTextControl(parent, resourceId, module) {}

TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault,
                 TModule* module)
    : TControl(parent, id, text, x, y, w, h, module) {
    Attr.Style |= isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

TButton::TButton(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

// Some button messages make the system's procedure draw at once. With the visible bit off it
// changes its state without drawing, and the caller decides what appears. The bit is switched in
// the style alone, without ShowWindow, so the window is not really hidden. A hidden button needs
// none of this.
LRESULT TButton::DefaultProcessingUnseen() {
    DWORD style = GetStyle();
    if (!(style & WS_VISIBLE)) return DefaultProcessing();
    SetStyle(style & ~DWORD(WS_VISIBLE));
    LRESULT result = DefaultProcessing();
    // Only the visible bit is put back: the procedure may have changed others on purpose.
    SetStyle(GetStyle() | WS_VISIBLE);
    return result;
}

TCheckBox::TCheckBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h, TModule* module)
    : TButton(parent, id, text, x, y, w, h, false, module) {
    // Button kinds are numbers, not separate bits, so the kind set by TButton has to be replaced
    // and not combined with this one.
    Attr.Style = kChildStyle | WS_TABSTOP | BS_AUTOCHECKBOX;
}

TCheckBox::TCheckBox(TWindow* parent, int resourceId, TModule* module)
    : TButton(parent, resourceId, module) {}

// Does nothing without a state to transfer to. The value can also be 2, the undetermined state of
// a three-state box, so it is no plain bool.
void TCheckBox::Transfer(TTransferDirection direction) {
    if (!state_) return;
    if (direction == TTransferDirection::SetData)
        SetCheck(*state_);
    else
        *state_ = uint16_t(GetCheck());
}

TRadioButton::TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                           TModule* module)
    : TCheckBox(parent, id, text, x, y, w, h, module) {
    // Replaces the check box style, and with it the tab stop.
    Attr.Style = kChildStyle | BS_AUTORADIOBUTTON;
}

TRadioButton::TRadioButton(TWindow* parent, int resourceId, TModule* module)
    : TCheckBox(parent, resourceId, module) {}

const TResponse TEdit::Responses[] = {
    On<WM_CHAR, &TEdit::EvChar>(),
};

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, size_t textLimit,
             bool multiline, TModule* module)
    : TTextControl(parent, id, text, x, y, w, h, module), textLimit_(textLimit) {
    Attr.Style |= WS_BORDER | ES_LEFT | ES_AUTOHSCROLL;
    if (multiline) Attr.Style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
}

TEdit::TEdit(TWindow* parent, int resourceId, size_t textLimit, TModule* module)
    : TTextControl(parent, resourceId, module), textLimit_(textLimit) {}

// The class's own table comes first, so its handler is preferred to one of a base class.
bool TEdit::Find(TEventInfo& event) {
    return event.Search(this, Responses) || TTextControl::Find(event);
}

void TEdit::SetupWindow() {
    TTextControl::SetupWindow();
    // The limit counts the NUL, as a transfer buffer's size does: 21 allows 20 characters. With 0
    // or 1 the system's own limit stays.
    if (textLimit_ > 1) SendMessage(EM_LIMITTEXT, WPARAM(textLimit_ - 1));
}

// Tests the text as it would stand after the key, before the control changes. With "1234",
// characters 1 to 3 selected and the key 9, the validator sees "194".
void TEdit::EvChar(UINT key, UINT, UINT) {
    // Control characters (backspace, Ctrl+C, Ctrl+V, Return) are editing keys, not text.
    if (validator_ && key >= 0x20) {
        DWORD start = 0, end = 0;
        SendMessage(EM_GETSEL, WPARAM(&start), LPARAM(&end));
        std::string candidate = GetText();
        // Keeps both ends inside the text, since replace throws when the start lies past the end.
        if (start > candidate.size()) start = DWORD(candidate.size());
        if (end < start || end > candidate.size()) end = DWORD(candidate.size());
        candidate.replace(start, end - start, 1, char(key));
        if (!validator_->IsValidInput(candidate.c_str())) {
            MessageBeep(0);
            // Leaving without the default processing swallows the key.
            return;
        }
    }
    DefaultProcessing();
}

// Without a validator any text passes. With reportError the validator is given this control as
// well, and after a failure the focus returns here with the whole text selected, ready to be typed
// over.
bool TEdit::IsValid(bool reportError) {
    if (!validator_) return true;
    std::string text = GetText();
    if (!reportError) return validator_->IsValid(text.c_str());
    if (validator_->Valid(text.c_str(), this)) return true;
    SetFocus();
    SetSelection(0, -1);
    return false;
}

// The check comes first; a failure is reported and the base class is not asked.
bool TEdit::CanClose() {
    return IsValid(true) && TTextControl::CanClose();
}

void TListBoxData::AddString(const char* text, bool selected) {
    AddStringItem(text, 0, selected);
}

void TListBoxData::AddStringItem(const char* text, uint32_t itemData, bool selected) {
    // Must come before the item is added, while the number of strings is still the new item's
    // index.
    if (selected) SelIndices.push_back(int(Strings.size()));
    AddItem(*this, text, itemData);
}

void TListBoxData::Clear() {
    Strings.clear();
    ItemData.clear();
    SelIndices.clear();
}

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    Attr.Style |= WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
}

TListBox::TListBox(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

std::string TListBox::GetString(int index) const {
    return ItemText(GetHandle(), index, LB_GETTEXTLEN, LB_GETTEXT);
}

// LB_GETSELCOUNT is an error for a single-selection list, hence the two ways. Nothing selected
// gives an empty vector in both.
std::vector<int> TListBox::GetSelIndices() const {
    std::vector<int> indices;
    if (IsMultipleSelection()) {
        LRESULT count = SendMessage(LB_GETSELCOUNT);
        if (count > 0) {
            indices.resize(size_t(count));
            count = SendMessage(LB_GETSELITEMS, WPARAM(count), LPARAM(indices.data()));
            // The list may hand over fewer indices than it counted, so the vector is cut to what
            // arrived.
            indices.resize(count > 0 ? size_t(count) : 0);
        }
    } else {
        LRESULT index = SendMessage(LB_GETCURSEL);
        if (index != LB_ERR) indices.push_back(int(index));
    }
    return indices;
}

void TListBox::SetSelIndices(const std::vector<int>& indices) {
    if (IsMultipleSelection()) {
        // Index -1 means all items here, so the loop starts with nothing selected.
        SendMessage(LB_SETSEL, FALSE, -1);
        for (int index : indices)
            SendMessage(LB_SETSEL, TRUE, index);
    } else {
        // A single-selection list takes the first index and ignores the others; -1 clears the
        // selection.
        SendMessage(LB_SETCURSEL, WPARAM(indices.empty() ? -1 : indices.front()));
    }
}

void TListBox::Transfer(TTransferDirection direction) {
    if (!data_) return;
    if (direction == TTransferDirection::SetData) {
        ClearList();
        // A sorted list puts items elsewhere than their index in the data.
        std::vector<int> positions;
        for (size_t i = 0; i < data_->Strings.size(); ++i) {
            int position = AddString(data_->Strings[i].c_str());
            if (i < data_->ItemData.size()) SetItemData(position, data_->ItemData[i]);
            positions.push_back(position);
        }
        std::vector<int> selected;
        for (int index : data_->SelIndices)
            if (index >= 0 && size_t(index) < positions.size()) selected.push_back(positions[size_t(index)]);
        SetSelIndices(selected);
    } else {
        // The data is rebuilt from the control, so strings, item data and selected indices all
        // follow the list's present order.
        data_->Clear();
        for (int i = 0, count = GetCount(); i < count; ++i)
            AddItem(*data_, GetString(i).c_str(), GetItemData(i));
        data_->SelIndices = GetSelIndices();
    }
}

void TComboBoxData::AddString(const char* text, bool selected) {
    AddStringItem(text, 0, selected);
}

void TComboBoxData::AddStringItem(const char* text, uint32_t itemData, bool selected) {
    // Index and text are kept together; when several items are added as selected, the last one
    // counts.
    if (selected) {
        SelIndex = int(Strings.size());
        Selection = text ? text : "";
    }
    AddItem(*this, text, itemData);
}

void TComboBoxData::Clear() {
    Strings.clear();
    ItemData.clear();
    SelIndex = -1;
    Selection.clear();
}

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, DWORD style, TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module) {
    // The kind of combo box comes from the caller's style.
    Attr.Style |= WS_VSCROLL | style;
}

TComboBox::TComboBox(TWindow* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module) {}

std::string TComboBox::GetString(int index) const {
    return ItemText(GetHandle(), index, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

void TComboBox::Transfer(TTransferDirection direction) {
    if (!data_) return;
    if (direction == TTransferDirection::SetData) {
        ClearList();
        int selected = -1;
        for (size_t i = 0; i < data_->Strings.size(); ++i) {
            int position = AddString(data_->Strings[i].c_str());
            if (i < data_->ItemData.size()) SetItemData(position, data_->ItemData[i]);
            if (int(i) == data_->SelIndex) selected = position;
        }
        SetSelIndex(selected);
        // Text that matches no item goes into the edit part.
        if (selected < 0 && !data_->Selection.empty()) SetCaption(data_->Selection.c_str());
    } else {
        // Read into a local because Clear empties the stored selection. In a combo box with an
        // edit part this may be typed text that belongs to no item; the index is then -1.
        std::string selection = GetCaption();
        data_->Clear();
        for (int i = 0, count = GetCount(); i < count; ++i)
            AddItem(*data_, GetString(i).c_str(), GetItemData(i));
        data_->SelIndex = GetSelIndex();
        data_->Selection = selection;
    }
}
