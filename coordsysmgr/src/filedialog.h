// FileDialog: "New Transformation File" (dialog 401), the name of a new transformation file
// (edit 402) and, optionally, the listed file it copies (combo box 403, whose list holds the
// listed files' names without their extensions, "WGS84" for an entry without a stream).
//
// OK takes the name without a trailing extension equal to the dialog's extension (".XFM", in
// any case; other extensions stay) and the copy-from text, blanks counting as empty. A name
// equal to a list entry (in any case) asks whether to replace the file: No empties the name
// and the dialog stays open. An empty name is refused with a warning.
#pragma once

#include <string>
#include <vector>

#include "framework/dialog.h"
#include "geoxform/xform.h"

class FileDialog : public SDialog {
public:
    // The texts hold at most 512 characters each.
    static constexpr int kTextLimit = 512;

    // name and copyFrom: in, the texts shown; out after OK, the name without the extension
    // and the copy-from name (empty for none). The streams stay the caller's.
    FileDialog(TWindow* parent, std::string* name, std::string* copyFrom,
               const std::vector<VXFormStream*>& files, const char* extension);

    // A file name without a trailing extension equal to the given one (in any case).
    static std::string WithoutExtension(const std::string& name, const char* extension);
    // A file's name as the copy list shows it: cut at its last ".".
    static std::string ListName(const std::string& fileName);

protected:
    void SetupWindow() override;
    bool CanClose() override;

private:
    bool IsListed(const std::string& name) const;

    std::string* name_;
    std::string* copyFrom_;
    std::vector<std::string> listed_;
    std::string extension_;
};
