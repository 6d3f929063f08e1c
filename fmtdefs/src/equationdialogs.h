// DefineEquationDlg, "Define Equation": an equation composed from the fields a link grid
// offers and the functions and operators, accepted only when the expression library compiles
// it over those fields; and TextEntryDlg, "Define Text": the constant text of an export link.
#pragma once

#include <string>

#include "definitiondialog.h"

class TListBox;

class DefineEquationDlg : public DefinitionDialog {
public:
    // sources: the grid's items, tab-separated; owner: the link's record or class description;
    // mode: 1 export, 2 import; cellText: the cell's text ("|Eqn|  {HD} * 2").
    DefineEquationDlg(TWindow* parent, const std::string& sources, const std::string& owner, int mode,
                      const std::string& cellText);
    bool Find(TEventInfo& event) override;
    const std::string& GetEquation() const { return equation_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void Insert(const std::string& text);
    void CmAddField();
    void CmAddFunction();
    void CeSelected(TCommandEnabler& enabler);
    void CeEquationGiven(TCommandEnabler& enabler);

    std::string sources_, owner_, cellText_, equation_;
    int mode_;
    TListBox* fields_;
    TListBox* functions_;
    static const TResponse Responses[];
};

class TextEntryDlg : public DefinitionDialog {
public:
    TextEntryDlg(TWindow* parent, const std::string& cellText);
    bool Find(TEventInfo& event) override;
    const std::string& GetText() const { return text_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void CeTextGiven(TCommandEnabler& enabler);

    std::string cellText_, text_;
    static const TResponse Responses[];
};
