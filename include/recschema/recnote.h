// VRecNote (class 0x430B, record type 13): a free text note in a field book.
//
// Its line is the same in both layouts: "13", the derivation code, then the note in columns
// 4-63; a longer note is written whole and the line is padded to 64 columns.
#pragma once

#include "recschema/recbase.h"

// Local property indexes of the VRecNote level.
struct RecNoteProp {
    enum : uint16_t {
        Note, // "Note", STRING
        Count
    };
};

class VRecNote : public VRecBase {};
