// VPointview (class 0x4700, pointview.dll): the view of a project's reduced coordinates, a
// tree-grid list with one row per reduced point (point id, the coordinates in plane or
// geographic form, feature code, and the field book and raw point id it came from). It derives
// from VView, so the main program hosts it in an MDI child window and prints it like any view.
//
// The view keeps itself in step through object-server hooks: it reloads on hmReducedChanged
// and hmUnitSettingsChanged, selects the row of a point that the field book editor announces
// (hmSyncPointView, PointSyncMessage) and announces the point the user clicks
// (hmSyncFieldBook, FieldBookSyncMessage) so that the editor can show its record.
//
// Ownership: the four pointers of the creation record stay their owners'; the view must not
// outlive them. Created without a record, the view cannot make its window. Deleting the view
// destroys its window. Window thread only, hooks included.
#pragma once

#include <windows.h>

#include "apptools/view.h"
#include "objserver/objects.h"

class VFmtParseAll;
class VProject;
class VDB;
class VProgress;

// Slot order is part of the interface: 0-2 are VObject's, 3-9 VView's.
class VPointview : public VView {
public:
#pragma pack(push, 1)
    struct Ctor {
        VObject::Ctor Base;
        VFmtParseAll* Formatter; // the project's unit settings
        VProject* Project;
        VDB* Store;
        VProgress* Progress; // told about the first load only
    };
#pragma pack(pop)

    // Clears "Exclude Output" and sets "Include Output" of every selected row's point.
    virtual void IncludeSelected() = 0;
    // Sets "Exclude Output" and clears "Include Output" of every selected row's point.
    virtual void ExcludeSelected() = 0;
    // Loads the rows again from the project's reduced point list.
    virtual void Reload() = 0;
    // Takes the rows of excluded points out of the list (they stay in the store).
    virtual void RemoveExcluded() = 0;
    // 1 with no row selected, or with one row selected whose point has "Exclude Output" set
    // (IsSelectionIncluded: "Include Output"); else 0.
    virtual int IsSelectionExcluded() = 0;
    virtual int IsSelectionIncluded() = 0;
    virtual int GetRowCount() = 0;
    // Sends a right-button release to the list, which the host's context menu follows.
    virtual void PassRightButtonUp() = 0;
    // The column widths under the key "ColumnSize" of the section; defaults when none stored.
    virtual void LoadLayout(const char* profileFile, const char* section) = 0;
    virtual void SaveLayout(const char* profileFile, const char* section) = 0;
    virtual VObject* Impl() = 0;
    // The view's hook (registered for every message while the view lives).
    virtual void OnMessage(uint32_t message, void* data) = 0;
};

static_assert(offsetof(VPointview::Ctor, Formatter) == 4 && offsetof(VPointview::Ctor, Project) == 8 &&
                  offsetof(VPointview::Ctor, Store) == 12 && offsetof(VPointview::Ctor, Progress) == 16 &&
                  sizeof(VPointview::Ctor) == 20,
              "VPointview::Ctor layout");
