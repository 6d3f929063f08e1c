// nestcfg.dll: the hierarchical INI library. A document is one file of named top-level
// sections; a section holds named sub-sections (to any depth) and named entries, each kept in
// the order of its creation. The format definition files, "INSTDRV.INI" and "VORIDIR.INI"
// are such documents.
//
// Names: sections, sub-sections and entries are found without regard to case (ASCII letters)
// and to blanks at either end of a name. A name is 1 to 255 characters without a line break;
// an entry name has no "=" and does not begin with "["; a section name has no "::", does not
// begin or end with ":". Names within one section are unique: creating a name that exists
// hands back the existing section or entry.
//
// Paths: wherever a section name is taken, "A::B::C" names sub-section C of B of A; the create
// calls make every missing level. A file name without a folder is taken in the folder of
// nestcfg.dll (beside the program), any other relative name against the current folder at the
// time of the open; the document keeps the full path.
//
// Buffers: every size is the byte count of the caller's buffer, terminating zero included.
// Texts are 8-bit. Handles are opaque numbers, never reused; 0 means none or failed, and a
// handle that no longer names anything (a deleted section, a closed document) is refused.
//
// The file: lines "%d,%s" (the text's length in bytes, a comma, the text), beginning with
// "11,[Version_I]" and "23,version              =1"; then each section's header line
// "[A::B]" in document order, followed by its entries "name=value", the name padded with
// blanks to 21 characters. Values that begin or end with a blank, begin with a double quote or
// hold a line break are written between double quotes with "\\", "\r" and "\n" escapes.
//
// Sharing the file with the Windows profile functions: plain INI lines ("[Section]",
// "key=value") are read as well. An entry read from a plain line stays a plain line, written
// after the library's own lines under a plain "[path]" header, so GetPrivateProfileStringA and
// WritePrivateProfileStringA keep reading and writing it; a section's plain entries follow its
// own entries. On every flush the file's current plain lines are merged in first: an entry
// that the profile functions added, changed or removed since the document last read or wrote
// the file takes their value, unless the document changed that entry itself meanwhile. The
// library also reads its own lines after the profile functions rewrote the file (they drop
// the blanks around "=").
//
// Safety: a file that cannot be parsed (a length that does not match its line, a cut line,
// binary noise, an unknown version) is refused as a whole: the open answers 0 with the last
// error ERROR_FILE_CORRUPT (ERROR_NOT_SUPPORTED for a version other than 1) and the file is
// left as it is. A write goes to a temporary file in the same folder that then replaces the
// file, so the file on disk is always either the old or the new document.
//
// Calls are made from one thread (the user-interface thread); nothing is locked.
#pragma once

#ifdef __cplusplus
#define NESTCFG_EXTERN_C extern "C"
#else
#define NESTCFG_EXTERN_C
#endif

#ifdef NESTCFG_BUILD
#define NESTCFGAPI NESTCFG_EXTERN_C
#else
#define NESTCFGAPI NESTCFG_EXTERN_C __declspec(dllimport)
#endif

typedef struct NestcfgFile_* HINIFILE;
typedef struct NestcfgSection_* HINISECTION;
typedef struct NestcfgEntry_* HINIENTRY;

// Files. ini_OpenOrCreateFile reads the file when it exists and otherwise creates it at once
// (the two opening lines only); ini_OpenFile answers 0 for a missing file. ini_Flush writes
// the document when it changed since it last read or wrote the file, and answers 1 when the
// file holds the document. ini_Close writes first when save is non-zero, then releases the
// handle (also when the write failed, which answers 0). ini_SetFileName renames the file on
// disk (when it exists) and gives the document the new path; it answers 0, changing nothing,
// when another file of that name exists or the rename fails. ini_GetFileName answers 0 and an
// empty text when the full path does not fit.
NESTCFGAPI HINIFILE ini_OpenOrCreateFile(const char* path);
NESTCFGAPI HINIFILE ini_OpenFile(const char* path);
NESTCFGAPI int ini_Flush(HINIFILE file);
NESTCFGAPI int ini_Close(HINIFILE file, int save);
NESTCFGAPI int ini_SetFileName(HINIFILE file, const char* path);
NESTCFGAPI int ini_GetFileName(HINIFILE file, char* buffer, int size);

// Sections. ini_GetNextSection walks one level: top-level sections from a top-level section,
// sub-sections from a sub-section. ini_GetSectionName gives the section's own name (not its
// path), cut to the buffer. ini_RenameSection answers 0 when a sibling has the name.
// ini_DeleteSection removes the section with everything in it; its handles and those of its
// contents are no longer valid.
NESTCFGAPI HINISECTION ini_FindSection(HINIFILE file, const char* name);
NESTCFGAPI HINISECTION ini_CreateSection(HINIFILE file, const char* name);
NESTCFGAPI HINISECTION ini_FindSubSection(HINISECTION section, const char* name);
NESTCFGAPI HINISECTION ini_CreateSubSection(HINISECTION section, const char* name);
NESTCFGAPI HINISECTION ini_GetSubSection(HINISECTION section);
NESTCFGAPI HINISECTION ini_GetNextSection(HINISECTION section);
NESTCFGAPI int ini_GetSectionName(HINISECTION section, char* buffer, int size);
NESTCFGAPI int ini_RenameSection(HINISECTION section, const char* name);
NESTCFGAPI int ini_DeleteSection(HINISECTION section);

// Text entries. A null text is the empty text. ini_GetEntryString cuts the text to the buffer.
NESTCFGAPI HINIENTRY ini_FindEntry(HINISECTION section, const char* name);
NESTCFGAPI HINIENTRY ini_CreateEntryString(HINISECTION section, const char* name, const char* text);
NESTCFGAPI int ini_GetEntryString(HINIENTRY entry, char* buffer, int size);
NESTCFGAPI int ini_SetEntryString(HINIENTRY entry, const char* text);
NESTCFGAPI HINIENTRY ini_GetFirstEntry(HINISECTION section);
NESTCFGAPI HINIENTRY ini_GetNextEntry(HINIENTRY entry);
NESTCFGAPI int ini_GetEntryName(HINIENTRY entry, char* buffer, int size);

// 32-bit data: count signed 32-bit numbers, stored as their decimal texts joined by commas
// ("1", "-3,17"). ini_RetEntryData fills values only when the entry exists and holds exactly
// count numbers; otherwise it answers 0 and leaves values as they were.
NESTCFGAPI HINIENTRY ini_PutEntryData(HINISECTION section, const char* name, const int* values, int count);
NESTCFGAPI int ini_RetEntryData(HINISECTION section, const char* name, int* values, int count);

// Choices: an index into names (a list of texts ended by a null pointer), stored as the
// chosen name's text. Put answers 0, writing nothing, for an index outside the list; Ret finds
// the stored text among the names without regard to case and answers 0, leaving *index as it
// was, when the entry is missing or its text is none of the names.
NESTCFGAPI HINIENTRY ini_PutEntryDataEnum(HINISECTION section, const char* name, const int* index,
                                          const char* const* names);
NESTCFGAPI int ini_RetEntryDataEnum(HINISECTION section, const char* name, int* index,
                                    const char* const* names);
