// ImportLinkDlg, "Define Import Link": for one record of one import pass, the record class
// the import creates and, in a grid of the spreadsheet kit, the source of each of its
// properties: a field of this record or of a live record, an equation, or nothing. The class
// subsection is made or dropped at once; the links are written on OK only.
#pragma once

#include <string>
#include <vector>

#include "definitiondialog.h"
#include "nestcfg/nestcfg.h"

class SSpread;
class TListBox;
class VMetaClass;

class ImportLinkDlg : public DefinitionDialog {
public:
    ImportLinkDlg(TWindow* parent, const std::string& record, int pass);
    bool Find(TEventInfo& event) override;

    // The source list: "<Null>" and the field items, each followed by a tab.
    const std::string& Sources() const { return sources_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    struct Row {
        std::string label;
        bool equation = false;
        std::string text; // the equation, when it is one
    };
    void SetUpGrid();
    void BuildSources();
    void FillClasses();
    VMetaClass* ListedClass(const std::string& description) const;
    void BuildRows(VMetaClass* meta);
    void LoadRows();
    void SetSource(int row, const std::string& value);
    void CmChoose();
    void CmDrop();
    void CmEquation();
    void CeClassShown(TCommandEnabler& enabler);

    std::string record_;
    int pass_;
    HINISECTION link_ = nullptr;
    HINISECTION class_ = nullptr;
    std::string sources_;
    int fieldCount_ = 0;
    std::vector<Row> rows_;
    TListBox* classes_;
    SSpread* grid_;
    static const TResponse Responses[];
};
