// ExportLinkDlg, "Define Export Link": for one record class of one export pass, the record of
// the format the export writes for each record of the class and, in a grid of the spreadsheet
// kit, the source of each of its fields: a property of the class or of a live class, an
// equation, a constant text, or nothing. A coordinate definition offers the reduced point's
// coordinate components, feature code and point id; the user-defined class offers constant
// texts only. The record subsection is made or dropped at once; the links are written on OK.
#pragma once

#include <string>
#include <vector>

#include "definitiondialog.h"
#include "nestcfg/nestcfg.h"

class SSpread;
class TListBox;
class VMetaClass;

class ExportLinkDlg : public DefinitionDialog {
public:
    ExportLinkDlg(TWindow* parent, int pass, const std::string& classDescription);
    bool Find(TEventInfo& event) override;

    // The source list: "<Null>" and the property items, each followed by a tab.
    const std::string& Sources() const { return sources_; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    struct Row {
        std::string alias;
        bool equation = false;
        std::string text; // the equation, when it is one
    };
    void SetUpGrid();
    VMetaClass* LinkedClass(bool coordinate) const;
    void BuildSources(VMetaClass* meta, bool coordinate);
    void AddClassItems(VMetaClass* meta);
    void FillRecords();
    void BuildRows();
    void LoadRow(int row);
    // The row's items: the sources and, when given, one more item that is selected; else the
    // source equal to value (or "<Null>") is.
    void SetSource(int row, const std::string& extra, const std::string& value = std::string());
    int ActiveRow() const;
    void CmChoose();
    void CmDrop();
    void CmEquation();
    void CmText();
    void CeRecordShown(TCommandEnabler& enabler);

    int pass_;
    std::string class_;
    HINISECTION link_ = nullptr;
    HINISECTION record_ = nullptr;
    std::string sources_;
    int sourceCount_ = 0;
    bool userDefined_ = false;
    std::vector<Row> rows_;
    TListBox* records_;
    SSpread* grid_;
    static const TResponse Responses[];
};
