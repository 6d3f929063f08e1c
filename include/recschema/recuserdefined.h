// VRecUserDefined (class 0x4346, record type 254): a record kind without data of its own. It
// carries only the record base values and is stored like any record; it has no line: its
// ParseLine changes nothing and its FormatLine leaves the caller's buffer as it was.
#pragma once

#include "recschema/recbase.h"

class VRecUserDefined : public VRecBase {};
