// The format definitions (fmtdefs.dll): a class server with one class, VFMTDEFSDLG (0x4508),
// whose Execute runs the Conversion Definition Manager over a folder of definition files
// ("*.TDF"): the user makes new definitions and edits them in the Conversion Definition
// Editor. The main program hands the folder "Tdf" beside the program.
//
// Ownership: the owner window and the record are borrowed for the call. Create the object
// with SvrCreateObject (no creation record) and free it with SvrDeleteObject.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "objserver/objserver.h"

// Slot order (continuing VObject's slots 0 to 2) is part of the interface.
class VFMTDEFSDLG : public VObject {
public:
    struct ExecuteRecord;

    // Runs the manager modally over the owner; answers the dialog's result (IDOK when it was
    // closed, -1 when it could not be shown).
    virtual int Execute(HWND owner, const ExecuteRecord* record) = 0;
    virtual VFMTDEFSDLG* Impl() = 0;
};

#pragma pack(push, 1)
struct VFMTDEFSDLG::ExecuteRecord {
    const char* Folder; // 0: the full path of the definitions folder; later words are not read
};
#pragma pack(pop)

static_assert(offsetof(VFMTDEFSDLG::ExecuteRecord, Folder) == 0 && sizeof(VFMTDEFSDLG::ExecuteRecord) == 4,
              "manager record");
