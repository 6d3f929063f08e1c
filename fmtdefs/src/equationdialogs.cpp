// The equation and text dialogs; see equationdialogs.h.
#include "equationdialogs.h"

#include <algorithm>

#include "equationcallbacks.h"
#include "equationcheck.h"
#include "fmtdefs/tdfdocument.h"
#include "resource_ids.h"
#include "winlib/controls.h"
#include "winlib/enabler.h"
#include "winlib/glyphbutton.h"

namespace {

// These two modal editors turn the text of a grid cell into a new equation or constant text.
// SetupWindow loads the part behind the cell's last bar into the edit control, and OK stays
// disabled while that control is empty. CmOk copies the edit into a member before EndModal(IDOK),
// so the getter is worth reading only after Execute returned IDOK. The equation editor also sends
// its text through CheckEquation and stays open when it is refused.
constexpr int kEquationLength = 255;
constexpr int kTextLength = 2047;
const char* const kFunctionItems[] = {"+",   "-",   "*",   "/",      "^2",     "^3",     "^.500", "^.333",
                                      "Sin", "Cos", "Tan", "ArcSin", "ArcCos", "ArcTan", "(",     ")"};

// LB_GETCURSEL answers LB_ERR (-1) without a selection; the empty string returned then tells the
// Add handlers to insert nothing.
std::string ListText(TListBox* list) {
    const int selection = int(list->SendMessage(LB_GETCURSEL));
    return selection < 0 ? std::string() : list->GetString(selection);
}

} // namespace

const TResponse DefineEquationDlg::Responses[] = {
    OnCommand<&DefineEquationDlg::CmAddField>(IDC_EQUATION_ADD_FIELD),
    OnCommand<&DefineEquationDlg::CmAddFunction>(IDC_EQUATION_ADD_FUNCTION),
    OnCommandEnable<&DefineEquationDlg::CeSelected>(IDC_EQUATION_ADD_FIELD),
    OnCommandEnable<&DefineEquationDlg::CeSelected>(IDC_EQUATION_ADD_FUNCTION),
    OnCommandEnable<&DefineEquationDlg::CeEquationGiven>(IDOK),
};

bool DefineEquationDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

DefineEquationDlg::DefineEquationDlg(TWindow* parent, const std::string& sources, const std::string& owner,
                                     int mode, const std::string& cellText)
    : DefinitionDialog(parent, IDD_EQUATION, true), sources_(sources), owner_(owner), cellText_(cellText),
      mode_(mode) {
    fields_ = new TListBox(this, IDC_EQUATION_FIELDS);
    functions_ = new TListBox(this, IDC_EQUATION_FUNCTIONS);
    new TGlyphButton(this, IDC_EQUATION_ADD_FIELD, IDB_ADD_TO_GROUP, IDB_ADD_TO_GROUP_DISABLED);
    new TGlyphButton(this, IDC_EQUATION_ADD_FUNCTION, IDB_ADD_TO_GROUP, IDB_ADD_TO_GROUP_DISABLED);
}

void DefineEquationDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    // The limit holds for typing only: Windows does not apply EM_LIMITTEXT to text set by the
    // program, so CmOk cuts to the same length again.
    SendDlgItemMessageA(GetHandle(), IDC_EQUATION_TEXT, EM_LIMITTEXT, kEquationLength, 0);
    // A cell of "|Eqn|  {HD} * 2" opens as "{HD} * 2".
    SetDlgItemTextA(GetHandle(), IDC_EQUATION_TEXT, fmtdefs::SourceOf(cellText_).c_str());
    std::vector<std::string> shown;
    for (const std::string& item : fmtdefs::SourceItems(sources_)) {
        // "<Null>" stands for no source and cannot be an operand. An item listed twice is shown
        // once, at the place of its first occurrence.
        if (item == "<Null>" || std::find(shown.begin(), shown.end(), item) != shown.end()) continue;
        shown.push_back(item);
        fields_->AddString(item.c_str());
    }
    for (const char* function : kFunctionItems)
        functions_->AddString(function);
    RunControlEnablers();
}

// EM_REPLACESEL overwrites the selected text, or inserts at the caret when nothing is selected;
// TRUE lets the user undo it. The focus goes back to the edit so that typing continues behind the
// insertion.
void DefineEquationDlg::Insert(const std::string& text) {
    HWND edit = ::GetDlgItem(GetHandle(), IDC_EQUATION_TEXT);
    ::SendMessageA(edit, EM_REPLACESEL, TRUE, LPARAM(text.c_str()));
    ::SetFocus(edit);
}

void DefineEquationDlg::CmAddField() {
    const std::string item = ListText(fields_);
    // The braces mark a field name within the equation: an item "|A|  HD" is inserted as "{HD}".
    if (!item.empty()) Insert("{" + fmtdefs::SourceOf(item) + "}");
}

void DefineEquationDlg::CmAddFunction() {
    const std::string item = ListText(functions_);
    // The blanks keep the function or operator apart from what stands on both sides of the caret.
    if (!item.empty()) Insert(" " + item + " ");
}

void DefineEquationDlg::CeSelected(TCommandEnabler& enabler) {
    // Both Add buttons share this enabler, and the command id tells which list has to have a
    // selection.
    TListBox* list = enabler.GetId() == IDC_EQUATION_ADD_FIELD ? fields_ : functions_;
    enabler.Enable(list->SendMessage(LB_GETCURSEL) != LB_ERR);
}

void DefineEquationDlg::CeEquationGiven(TCommandEnabler& enabler) {
    enabler.Enable(!GetItemText(IDC_EQUATION_TEXT).empty());
}

void DefineEquationDlg::CmOk() {
    const std::string text = GetItemText(IDC_EQUATION_TEXT).substr(0, kEquationLength);
    fmtdefs::EquationResult result =
        fmtdefs::CheckEquation(mode_, sources_, tdf::CurrentDefinition(), owner_, text);
    // A refusal shows the library's message and leaves equation_ unchanged, with the dialog still
    // open for a correction.
    if (!result.accepted) {
        ErrorFuncCallBack(result.message.c_str());
        return;
    }
    equation_ = text;
    EndModal(IDOK);
}

const TResponse TextEntryDlg::Responses[] = {
    OnCommandEnable<&TextEntryDlg::CeTextGiven>(IDOK),
};

bool TextEntryDlg::Find(TEventInfo& event) {
    return event.Search(this, Responses) || DefinitionDialog::Find(event);
}

TextEntryDlg::TextEntryDlg(TWindow* parent, const std::string& cellText)
    : DefinitionDialog(parent, IDD_TEXT, true), cellText_(cellText) {}

void TextEntryDlg::SetupWindow() {
    DefinitionDialog::SetupWindow();
    SendDlgItemMessageA(GetHandle(), IDC_TEXT_TEXT, EM_LIMITTEXT, kTextLength, 0);
    SetDlgItemTextA(GetHandle(), IDC_TEXT_TEXT, fmtdefs::SourceOf(cellText_).c_str());
    RunControlEnablers();
}

void TextEntryDlg::CeTextGiven(TCommandEnabler& enabler) {
    enabler.Enable(!GetItemText(IDC_TEXT_TEXT).empty());
}

void TextEntryDlg::CmOk() {
    text_ = GetItemText(IDC_TEXT_TEXT).substr(0, kTextLength);
    EndModal(IDOK);
}
