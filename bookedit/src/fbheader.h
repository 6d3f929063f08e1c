// CFBHeader (class 0x4B34): the "Fbk Settings" rows at the top of a field book page and the
// field book's reduction settings written into them. The rows show no record: their bindings
// hold no cells, editor class 0, and are marked read-only.
#pragma once

#include "bookedit/fbinterface.h"

struct SvrRegistrationLists;

// Links the header editor's registration node into the library's lists.
void LinkHeaderEditor(SvrRegistrationLists& lists);
