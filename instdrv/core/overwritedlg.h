// Overwrite: the "Overwrite File?" question that the PC folder's copy asks when the file it
// is to write exists. Run modally; it answers 1 to overwrite (also Enter), 103 to choose
// another name, 2 to cancel (also Escape and the close box).
#pragma once

#include "framework/dialog.h"

class Overwrite : public SDialog {
public:
    // The path is borrowed for the dialog's lifetime.
    Overwrite(TWindow* parent, const char* fileName);

    bool Find(TEventInfo& event) override;
    void SetupWindow() override;

private:
    void CmRename();

    const char* fileName_;
    static const TResponse Responses[];
};

// The text of a label whose template text holds a "%s": the first "%s" replaced by the value
// (nothing else of the template is read as a format), the template cut to templateLimit
// characters first.
std::string FillLabelTemplate(const std::string& templateText, size_t templateLimit, const char* value);
