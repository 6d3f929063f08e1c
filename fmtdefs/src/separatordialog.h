// DefineSepDlg, "New Separator" or "Edit Separator": a separator's name and contents, typed
// or copied from the list of special characters. OK checks the contents and the name (in use,
// or, when an edit renames it, used by records, groups or fields) and then creates the
// separator or renames it and rewrites its value.
#pragma once

#include <string>

#include "definitiondialog.h"
#include "nestcfg/nestcfg.h"

class TEdit;
class TListBox;

class DefineSepDlg : public DefinitionDialog {
public:
    enum Mode { Create = 1, Edit = 2 };
    // Create: section is "Seperator"; Edit: the separator's subsection.
    DefineSepDlg(TWindow* parent, int mode, HINISECTION section);

    bool Find(TEventInfo& event) override;
    // The separator made by OK in Create mode.
    HINISECTION GetNewSection() const { return newSection_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void FillSpecialCharacters();
    void CmCopy();
    void CeNameGiven(TCommandEnabler& enabler);
    bool RenameAllowed(const std::string& name);

    int mode_;
    HINISECTION section_;
    HINISECTION newSection_ = nullptr;
    std::string openingName_;
    TEdit* name_;
    TEdit* contents_;
    TListBox* specials_;
    static const TResponse Responses[];
};

// SeperatorGrpDlg, "New Separator Group" or "Rename Separator Group": a group's name. OK
// refuses a name in use (also the group's own) and the rename of a group that records lay
// out or fields end with.
class SeperatorGrpDlg : public DefinitionDialog {
public:
    enum Mode { Create = 1, Rename = 2 };
    // Create: section is "SepGroups", name a blank; Rename: the group's subsection and name.
    SeperatorGrpDlg(TWindow* parent, int mode, HINISECTION section, const std::string& name);

    bool Find(TEventInfo& event) override;
    HINISECTION GetNewSection() const { return newSection_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void CeNameGiven(TCommandEnabler& enabler);

    int mode_;
    HINISECTION section_;
    HINISECTION newSection_ = nullptr;
    std::string openingName_;
    TEdit* name_;
    static const TResponse Responses[];
};
