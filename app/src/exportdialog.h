// ExportDialog ("Export", 250): the source of an export (the current field book or the
// reduced coordinates) and the conversion, offered from the exporters of that source. Each
// source remembers its last conversion ("FBExport", "REDExport"), and the dialog its last
// source ("ExportSource"); a source without data cannot be chosen.
#pragma once

#include <string>

#include "conversions.h"
#include "framework/dialog.h"

class SProfile;

// The sources of an export.
enum class ExportSource : int { FieldBook = 0, ReducedPoints = 1 };

class ExportDialog : public SDialog {
public:
    // The profile holds the remembered texts under the section; folder is the definitions
    // folder the exporters list their file types from.
    ExportDialog(TWindow* parent, SProfile& profile, const std::string& section, const std::string& folder,
                 bool fieldBookHasRecords, bool reducedPointsExist);
    ~ExportDialog() override;
    bool Find(TEventInfo& event) override;
    // After IDOK: the chosen source and conversion.
    ExportSource GetSource() const { return source_; }
    const SelectedConversion& GetSelection() const { return selection_; }

protected:
    void SetupWindow() override;
    void CleanupWindow() override;
    void CmOk() override;

private:
    HWND Combo() const;
    // Checks the source's button and fills the conversions of its exporters.
    void Choose(ExportSource source);
    void Refill();
    void BnFieldBook();
    void BnReduced();
    void CbnSelChange();
    void CeFieldBook(TCommandEnabler& enabler);
    void CeReduced(TCommandEnabler& enabler);

    SProfile& profile_;
    std::string section_;
    std::string folder_;
    bool fieldBookHasRecords_;
    bool reducedPointsExist_;
    Session fieldBookSession_;
    Session reducedSession_;
    Session* current_ = nullptr; // the chosen source's, none before set-up
    ExportSource source_ = ExportSource::FieldBook;
    SelectedConversion selection_;
    static const TResponse Responses[];
};
