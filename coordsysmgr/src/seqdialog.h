// SeqDialog: "New Coordinate System" (dialog 451), the name of a new coordinate system in a
// transformation file and, optionally, an existing system whose nodes it copies (Copy From
// opens the copy dialog on the manager's folder, without its note and current line). OK asks
// before a system of that name is replaced and refuses an empty name; the replacing itself is
// the caller's.
#pragma once

#include <string>

#include "framework/dialog.h"
#include "geoxform/xform.h"
#include "objserver/fmtparse.h"

class SeqDialog : public SDialog {
public:
    static constexpr int kNameLimit = 40;

    // name: out after OK, at most 40 characters. copySource: the caller's slot for the chosen
    // system (in and out; the caller owns what it holds).
    SeqDialog(TWindow* parent, std::string* name, VXFormStream* file, VTransformSequence** copySource,
              VFmtParseAll* units, const std::string& folder);

    bool Find(TEventInfo& event) override;

protected:
    void SetupWindow() override;
    bool CanClose() override;

private:
    void CmCopyFrom();

    std::string* name_;
    VXFormStream* file_;
    VTransformSequence** copySource_;
    VFmtParseAll* units_;
    std::string folder_;
    bool showUserOnly_ = false; // kept between uses of Copy From
    static const TResponse Responses[];
};
