// The import and export plug-in (xchange.dll): the converter interfaces that the main program
// drives by class id, the creation record they all take and the file-type entry they offer.
//
// The main program finds converters by walking the registered metaclasses for kinds of
// VImport (0x4501) and VExport (0x4502), creates each with VXchange::Ctor, asks it for its
// file types and then drives the one the user chose:
//   import: SetOptionString (the transformation-files folder), then Import once per file,
//           all on one importer object;
//   export: SetFieldBook (data-collector exporters only), then Export.
// A converter lives for one listing or one command and is deleted by its creator with
// SvrDeleteObject. It holds no reference to the database objects after Import or Export
// returns. No exception leaves a converter; results are 32-bit numbers (1 done, 0 not).
#pragma once

#include "objserver/objects.h"

#include "baselib/linklist.h"

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

class VDB;
class VDBContainerBase;
class VFieldBook;
class VProject;
class VProgress;
class VString;

#pragma pack(push, 1)
// One file type a converter offers: an element of a run-time library list (element size 16,
// node storage growing by 16). The texts come from the shared heap (_malloc); the list and its
// texts belong to the converter that made it.
struct FileTypeEntry {
    char* folder;      // the definitions folder (text-format converters); null from the others
    char* extension;   // null from every converter; the caller puts the chosen file's path here
    char* description; // "VQX Files (*.VQX)|*.VQX|": shown text, a blank, the pattern in
                       // parentheses, then the pattern between two bars (the dialog filter)
    uint32_t kind;     // class id of the converter that offers the entry
};
#pragma pack(pop)

static_assert(offsetof(FileTypeEntry, folder) == 0 && offsetof(FileTypeEntry, extension) == 4 &&
                  offsetof(FileTypeEntry, description) == 8 && offsetof(FileTypeEntry, kind) == 12 &&
                  sizeof(FileTypeEntry) == 16,
              "FileTypeEntry layout");

// How many nodes a file-type list's storage grows by.
constexpr uint32_t kFileTypeListGrowth = 16;

// Slot order is part of the interface (0 to 2 are VObject's).
class VXchange : public VObject {
public:
    // The creation record of every converter: three 32-bit words.
    struct Ctor {
        VObject::Ctor header; // always 0
        HWND owner;           // the window active at creation; every message is shown on it
        uint32_t reserved;    // always 0
    };
    // The arguments record begins with a pointer to the definitions folder's path; the
    // data-collector and card converters ignore it. The list stays the converter's.
    virtual VLinkList* GetFileTypes(void* arguments) = 0;
};

static_assert(sizeof(VXchange::Ctor) == 12 && offsetof(VXchange::Ctor, owner) == 4 &&
                  offsetof(VXchange::Ctor, reserved) == 8,
              "VXchange::Ctor layout");

class VImport : public VXchange {
public:
    // Reads the file whose path is the entry's extension into the field book's raw data
    // (rawData, its raw-data list container). 1 when the file was imported, 0 when not.
    virtual uint32_t Import(FileTypeEntry* entry, VDB* database, VDBContainerBase* rawData, VProject* project,
                            VFieldBook* fieldBook, VProgress* progress) = 0;
    // The transformation-files folder. The reference passed in is consumed; the importer keeps
    // the text until it is destroyed or handed another.
    virtual void SetOptionString(VString* text) = 0;
};

class VExport : public VXchange {
public:
    // Writes the list (a field book's raw-data list, or a point list of reduced points) to
    // the file whose path is the entry's extension; profile holds the program's profile path.
    virtual uint32_t Export(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                            VProgress* progress, VString** profile) = 0;
};

// The data-collector importer (class 0x4503).
class VImpVQX : public VImport {
public:
    virtual VObject* Impl() = 0;
};

// The raw-data exporters: the short layout (class 0x4504) and the long layout (0x450D). The
// field book handed before Export gives the settings that the file states.
class VExpVQX : public VExport {
public:
    virtual void SetFieldBook(VFieldBook* fieldBook) = 0;
    virtual VObject* Impl() = 0;
};

class VExpVQX57 : public VExport {
public:
    virtual void SetFieldBook(VFieldBook* fieldBook) = 0;
    virtual VObject* Impl() = 0;
};

// The reduced-point exporters: known-point files in the short (0x450A) and the long layout
// (0x450B).
class VExpRED41 : public VExport {
public:
    virtual VObject* Impl() = 0;
};

class VExpRED57 : public VExport {
public:
    virtual VObject* Impl() = 0;
};

// The memory-card image importer (class 0x450E).
class VImpZKC : public VImport {
public:
    virtual VObject* Impl() = 0;
};

// The text-format importer (class 0x4505): the import formats of a definitions folder, and
// the reading of a data file by the definition that its entry names.
class VImpTDF : public VImport {
public:
    virtual VObject* Impl() = 0;
};

// The text-format exporters: a field book's raw data (class 0x4506) and a point list of
// reduced points (0x4507) written in a user-defined format, by the definition of the
// definitions folder (the entry's folder) whose name is the entry's description and whose
// extension is the output file's. They have no SetFieldBook. Export answers 1 when the whole
// file was written, 0 when not (no definition, the output did not open, a stop or a cancel),
// and then leaves no output file; the formatters of the project are as they were either way.
class VExpTDF : public VExport {
public:
    virtual VObject* Impl() = 0;
};

class VExpRedTDF : public VExport {
public:
    virtual VObject* Impl() = 0;
};
