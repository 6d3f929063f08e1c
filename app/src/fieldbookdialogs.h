// The field book name dialogs: NewFB ("New Field Book", 3000), which proposes the next name
// after the stem, and RenameFB ("Rename Field Book", 3200). Both list the project's field
// books, copy a chosen line into their name edit and accept a name only when it is not empty
// once its trailing blanks are gone and no field book of the project has it, in any case.
#pragma once

#include <string>
#include <vector>

#include "framework/dialog.h"

class VDB;
class VProject;

// The names of the project's field books in list order (a book the store cannot give counts as
// an empty name).
std::vector<std::string> FieldBookNames(VDB* store, VProject* project);
// The name proposed after the stem: "stem n", n one more than the largest number that follows
// the stem in a name beginning with it (compared with case); 1 when none does.
std::string ProposeFieldBookName(const std::string& stem, const std::vector<std::string>& names);

class FieldBookNameDialog : public SDialog {
public:
    // result receives the accepted name.
    FieldBookNameDialog(TWindow* parent, int resourceId, int nameEdit, VDB* store, VProject* project,
                        std::string* result);
    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;
    void CmOk() override;
    void LbnSelChange();

    int nameEdit_;
    VDB* store_;
    VProject* project_;
    std::string* result_;
    std::vector<std::string> names_;
    static const TResponse Responses[];
};

class NewFB : public FieldBookNameDialog {
public:
    NewFB(TWindow* parent, VDB* store, VProject* project, std::string* result);

protected:
    void SetupWindow() override;
};

class RenameFB : public FieldBookNameDialog {
public:
    RenameFB(TWindow* parent, VProject* project, VDB* store, const std::string& currentName,
             std::string* result);

protected:
    void SetupWindow() override;

private:
    std::string currentName_;
};
