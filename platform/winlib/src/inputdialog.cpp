// The text input dialog: its template, made in memory, and its modal run.
#include "winlib/inputdialog.h"

#include "winlib/controls.h"

#include <stdint.h>

#include <vector>

namespace {

// A dialog template (DLGTEMPLATE and DLGITEMTEMPLATE records) written field by field, in
// little-endian order, with the alignment the records need: the template and its WORD
// arrays on 2 bytes, each item on 4.
class TemplateWriter {
public:
    void Word(uint16_t value) {
        bytes_.push_back(uint8_t(value & 0xFF));
        bytes_.push_back(uint8_t(value >> 8));
    }
    void Dword(uint32_t value) {
        Word(uint16_t(value & 0xFFFF));
        Word(uint16_t(value >> 16));
    }
    // An ASCII text as the template's UTF-16 string with its terminating zero.
    void Text(const char* text) {
        for (; *text; ++text)
            Word(uint8_t(*text));
        Word(0);
    }
    void AlignToDword() {
        while (bytes_.size() % 4)
            bytes_.push_back(0);
    }
    // A box in dialog units.
    void Box(int x, int y, int cx, int cy) {
        for (int value : {x, y, cx, cy})
            Word(uint16_t(int16_t(value)));
    }
    // One control: a predefined class by its atom (0x0080 button, 0x0081 edit, 0x0082
    // static), an empty title and no creation data.
    void Item(DWORD style, int x, int y, int cx, int cy, int id, uint16_t classAtom, const char* title = "") {
        AlignToDword();
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0); // extended style
        Box(x, y, cx, cy);
        Word(uint16_t(id));
        Word(0xFFFF);
        Word(classAtom);
        Text(title);
        Word(0); // creation data
    }
    const std::vector<unsigned char>& Bytes() {
        AlignToDword();
        return bytes_;
    }

private:
    std::vector<unsigned char> bytes_;
};

const uint16_t kButtonClass = 0x0080;
const uint16_t kEditClass = 0x0081;
const uint16_t kStaticClass = 0x0082;

// Caption, prompt and text are set once the window exists; the template holds the layout.
std::vector<unsigned char> InputTemplate() {
    TemplateWriter t;
    t.Dword(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.Dword(0);
    t.Word(4); // controls
    t.Box(0, 0, 220, 62);
    t.Word(0);  // no menu
    t.Word(0);  // the standard dialog class
    t.Text(""); // caption
    t.Word(8);  // font size in points
    t.Text("MS Shell Dlg");
    t.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 206, 10, TInputDialog::kPromptId, kStaticClass);
    t.Item(ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 206, 12, TInputDialog::kTextId,
           kEditClass);
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 109, 41, 50, 14, IDOK, kButtonClass, "OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 163, 41, 50, 14, IDCANCEL, kButtonClass, "Cancel");
    return t.Bytes();
}

} // namespace

TInputDialog::TInputDialog(TWindow* parent, const char* title, const char* prompt, char* buffer,
                           size_t bufferSize, TModule* module)
    : TDialog(parent, TResId(), module), prompt_(prompt ? prompt : ""), buffer_(buffer) {
    title_ = title ? title : "";
    auto* text = new TEdit(this, kTextId, bufferSize);
    if (buffer && bufferSize > 0) text->BindTransfer(buffer, bufferSize);
}

int TInputDialog::Execute() {
    if (GetHandle()) return -1;
    std::vector<unsigned char> bytes = InputTemplate();
    HWND parent = Parent() ? Parent()->GetHandle() : nullptr;
    modal_ = true;
    SetCreating(this);
    INT_PTR result =
        DialogBoxIndirectParamA(GetModule()->GetInstance(), reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                parent, StandardDlgProc, reinterpret_cast<LPARAM>(this));
    TakeCreating();
    modal_ = false;
    return int(result);
}

void TInputDialog::SetupWindow() {
    SetCaption(title_.c_str());
    SetDlgItemTextA(GetHandle(), kPromptId, prompt_.c_str());
    TDialog::SetupWindow();
    SendDlgItemMessageA(GetHandle(), kTextId, EM_SETSEL, 0, -1);
}

void TInputDialog::EndModal(int result) {
    if (!modal_) {
        TDialog::EndModal(result);
        return;
    }
    result_ = result;
    EndDialog(GetHandle(), result);
}
