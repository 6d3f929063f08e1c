// The conversions that the converter classes offer, as the import and export sessions list
// them: the conversion list (FileTypeEntry elements, copied from each converter's own list
// before the converter goes), the walk over the registered converter classes, the remembered
// choice of a dialog (Session) and the record each dialog item carries.
//
// Every converter is made for one listing with the record {0, active window, 0} and deleted
// right after; the copies in a conversion list are the list's own and go with it
// (FreeConversionList). The folder field of every copy points at the caller's folder text,
// which must outlive the list.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <functional>
#include <string>

#include "xchange/xchange.h"

class VMetaClass;

// The record a converter is created with: {0, the active window, 0}.
VXchange::Ctor ConverterRecord();

// A new empty conversion list (one FileTypeEntry an element); none when memory ran out.
VLinkList* CreateConversionList();
// Frees the copies of every element (file and description, not the folder) and the list.
void FreeConversionList(VLinkList* list);

// Each file type of each registered converter class that `accept` takes, in metaclass order:
// the class is created, asked for its file types with the folder and deleted. A class that
// gives no object offers nothing.
void ForEachFileType(const char* folder, const std::function<bool(VMetaClass*)>& accept,
                     const std::function<void(const FileTypeEntry&)>& offer);
// Appends a copy of each of those file types to the list (folder = the folder text itself).
void ListConverters(VLinkList* list, const char* folder, const std::function<bool(VMetaClass*)>& accept);
// Kinds of the base that are not the base itself.
bool IsConverterOf(VMetaClass* meta, uint32_t baseClass);

// The first element whose class id is the one given and whose description equals the text
// without regard to case; none when no element does.
FileTypeEntry* FindConversion(VLinkList* list, uint32_t classId, const char* description);
// What a dialog shows of a description: the text before its first '|' (all of it without one).
std::string DisplayText(const char* description);

// A copy of a text on the shared heap; none for no text or when memory ran out.
char* CopyText(const char* text);

// The remembered choice of a conversion dialog: a display text without its trailing blanks.
class Session {
public:
    explicit Session(const char* text) : text_(text) {}
    void AssignTrimmed(const std::string& text);
    // -1 for an empty combo box; else the first item whose text, without its trailing blanks,
    // equals the remembered text exactly, and 0 when none does.
    int FindIn(HWND combo) const;
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// What a dialog's combo box item carries: a copy of the entry's full description and the
// converter class id.
struct SelectedConversion {
    std::string description;
    uint32_t classId = 0;
};

// Adds the entry's display text to the combo box with its record; the item's index, or -1.
int AddConversionItem(HWND combo, const FileTypeEntry& entry);
// The record of an item; none out of range.
const SelectedConversion* ConversionOfItem(HWND combo, int index);
// Deletes every item's record and empties the combo box.
void ClearConversionItems(HWND combo);
// The item's text as the combo box shows it.
std::string ComboItemText(HWND combo, int index);
