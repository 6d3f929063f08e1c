// DefineImportDlg, "Define Import": the import passes and the records each pass reads. A
// record stands in one pass at most, and from the third record on every record of the
// import needs an identifier; Link opens the import link grid.
#pragma once

#include "passtreedialog.h"

class DefineImportDlg : public PassTreeDialog {
public:
    explicit DefineImportDlg(TWindow* parent);

protected:
    bool FillItems(TListBox& list) override;
    bool MayAdd(int pass, const std::string& record) override;
    void RunLinks(int pass, const std::string& record) override;

private:
    std::string Identifier(const std::string& record) const;
};
