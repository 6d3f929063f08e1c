// FBSettingDlg: dialog 1000 "Field Book Settings" over one field book's settings record.
#pragma once

#include <windows.h>

#include <string>

#include "framework/dialog.h"
#include "framework/profile.h"
#include "settingsrecord.h"

class TCommandEnabler;
class VFmtParseAll;
class VFieldBook;
class VObject;

// The prism constant as the dialog shows it, from its formatted text: "0" for an empty text;
// at most 4 characters, 5 with a leading '-'; a text without a decimal point is read as an
// integer and divided by 10 until it lies within -999..999.
std::string PrismConstantDisplay(const std::string& formatted);

class FBSettingDlg : public SDialog {
public:
    FBSettingDlg(TWindow* parent, const char* profileFile, VFmtParseAll* formatters, VObject* fieldBookList,
                 VFieldBook* fieldBook);

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;
    // OK: the controls are read; a prism constant or scale factor that does not parse keeps
    // the dialog open with the focus on its field. Otherwise the record goes into the field
    // book, with "Save as Default" into the profile too, and hook 1026 tells of the book.
    bool CanClose() override;

private:
    void SetControls();
    void ReadControls();
    void ShowPrismConstant();
    std::string Formatted(uint32_t typeId, const void* value) const;
    bool Parse(uint32_t typeId, int control, int length, void* value) const;

    void CmCurvRefraction();
    void CmRenumber();
    // The book's calculated plane transformation in the Helmert dialog, which changes it only
    // by its OK.
    void CmTransformation();
    void CmSavedDefaults();
    void CmFactoryDefaults();
    void CeFollowsPrism(TCommandEnabler& enabler);
    void CeFollowsPpm(TCommandEnabler& enabler);
    void CeFollowsRenumber(TCommandEnabler& enabler);
    void CeStartFromText(TCommandEnabler& enabler);
    void CeAddToExistingText(TCommandEnabler& enabler);
    void CeFollowsCurvRefraction(TCommandEnabler& enabler);
    void CeFollowsScale(TCommandEnabler& enabler);

    SProfile profile_;
    VFmtParseAll* formatters_;
    VObject* fieldBookList_;
    VFieldBook* fieldBook_;
    FBSettings settings_;
    bool prismParsed_ = true; // both count as parsed while their option is off
    bool scaleParsed_ = true;
    static const TResponse Responses[];
};
