// The project's saved views: which view windows were open when the project was last closed,
// so that the main program can open them again.
//
//   VViewList (class 0x4344) a schema container without keys (ordered by object id), whose id
//             the project holds (VProject GetViewListId);
//   VViewInfo (class 0x4345) one saved view, a stored object written once when the project
//             closes and never changed afterwards.
#pragma once

#include "recschema/schemacontainer.h"
#include "recschema/schemaobject.h"

// Local property indexes of the VViewInfo level (class 0x4345).
struct ViewInfoProp {
    enum : uint16_t {
        ViewType,        // "View Type", ENUM: 0 field book editor, 1 reduced coordinates
        Visible,         // "Visible", BOOL: the view was open
        SizeAndPosition, // "Size and Position", STRING: the window's placement "%d,%d,%d,%d"
        ViewState,       // "View State", ENUM: 0 normal, 1 minimised, 2 maximised
        Count
    };
};

class VViewInfo : public VSchemaObject {
public:
    virtual VObject* Impl() = 0;
};

// Slot order is part of the interface: 0-120 are VSchemaContainer's.
class VViewList : public VSchemaContainer {
public:
    virtual VObject* Impl() = 0;
};
