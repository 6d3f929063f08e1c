// The field commands of the record layout editor's field menu: a new field (named, then given
// its properties), the selected field's properties, and its deletion (refused while records
// lay it out). Each works on the current definition and answers what the editor's field list
// needs to follow.
#pragma once

#include <string>

#include "nestcfg/nestcfg.h"

class TWindow;

namespace fmtdefs {

// The definition's fields carry tags ("Fields Tagged" of "Field").
bool FieldsTagged();

struct NewFieldResult {
    bool saved = false;    // named and given its properties (both dialogs ended with OK), flushed
    std::string savedName; // the name they were saved under
};
NewFieldResult NewField(TWindow* parent);

// The field's properties; the name saved, empty when the dialog was cancelled.
std::string EditField(TWindow* parent, const std::string& name);

// Deletes the field after the question; false when it is in use or the user said No.
bool DeleteField(TWindow* parent, const std::string& name);

} // namespace fmtdefs
