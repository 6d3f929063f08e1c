// The conversion list, the walk over the converter classes and the dialogs' remembered choice.
#include "conversions.h"

#include <string.h>

#include "baselib/asciicase.h"
#include "baselib/sharedheap.h"
#include "objserver/metaclass.h"
#include "objserver/objects.h"

namespace {

// What GetFileTypes is handed: a record whose first field is the definitions folder.
struct FileTypesArguments {
    // Borrowed from the caller of ForEachFileType; the record itself lasts for one pass of its
    // loop.
    const char* folder;
};

std::string TrimmedRight(std::string text) {
    // The empty test has to come first, as back() on an empty string is undefined. Only blanks go,
    // tabs stay; a text of nothing but blanks ends up empty.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

VXchange::Ctor ConverterRecord() {
    // The active window is read at each call, so every converter gets the window that is active
    // when it is made, or null if the calling thread has none.
    return VXchange::Ctor{{0}, GetActiveWindow(), 0};
}

VLinkList* CreateConversionList() {
    return XebCreateLinkList(sizeof(FileTypeEntry), kFileTypeListGrowth);
}

void FreeConversionList(VLinkList* list) {
    if (!list) return;
    // The list knows nothing of the texts its elements point at, so they are freed while the nodes
    // can still be walked, before Destroy.
    for (XebListNode* node = list->GetHead(); node; node = node->next) {
        auto* entry = static_cast<FileTypeEntry*>(XebNodeElement(node));
        _free(entry->extension);
        _free(entry->description);
    }
    list->Destroy();
}

char* CopyText(const char* text) {
    if (!text) return nullptr;
    size_t length = strlen(text);
    // One byte more for the terminator, so "abc" takes 4. The copy comes from _malloc and has to
    // go back through _free, not delete.
    char* copy = static_cast<char*>(_malloc(uint32_t(length + 1)));
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

bool IsConverterOf(VMetaClass* meta, uint32_t baseClass) {
    return meta && meta->GetId() != baseClass && meta->IsKindOf(baseClass);
}

// The entry passed to `offer` lies in the converter's own list and dies with the converter at the
// end of the pass. A callback that wants to keep anything must copy it during the call, as
// ListConverters does.
void ForEachFileType(const char* folder, const std::function<bool(VMetaClass*)>& accept,
                     const std::function<void(const FileTypeEntry&)>& offer) {
    for (VMetaClass* meta = SvrFirstMetaClass(); meta; meta = meta->GetNext()) {
        if (!accept(meta)) continue;
        VXchange::Ctor record = ConverterRecord();
        auto* converter = static_cast<VXchange*>(meta->CreateObject(&record));
        if (!converter) continue;
        FileTypesArguments arguments = {folder};
        if (VLinkList* types = converter->GetFileTypes(&arguments)) {
            for (XebListNode* node = types->GetHead(); node; node = node->next)
                offer(*static_cast<const FileTypeEntry*>(XebNodeElement(node)));
        }
        // The list it gave is its own and goes with it.
        SvrDeleteObject(converter);
    }
}

void ListConverters(VLinkList* list, const char* folder, const std::function<bool(VMetaClass*)>& accept) {
    if (!list) return;
    ForEachFileType(folder, accept, [&](const FileTypeEntry& offered) {
        // The cast is needed only because the field is not const. The folder pointer is stored
        // uncopied, while the two texts are copied for the list to own.
        FileTypeEntry entry = {const_cast<char*>(folder), CopyText(offered.extension),
                               CopyText(offered.description), offered.kind};
        // An entry without a description is dropped, whether none was offered or the copy failed;
        // a missing extension is accepted. When the entry is not added, no element holds the
        // copies, so they are freed here.
        if (!entry.description || !list->AddTail(&entry)) {
            _free(entry.extension);
            _free(entry.description);
        }
    });
}

FileTypeEntry* FindConversion(VLinkList* list, uint32_t classId, const char* description) {
    if (!list || !description) return nullptr;
    for (XebListNode* node = list->GetHead(); node; node = node->next) {
        auto* entry = static_cast<FileTypeEntry*>(XebNodeElement(node));
        // The kind field carries the class id. Elements without a description are passed over
        // before the comparison reads the text.
        if (entry->kind == classId && entry->description &&
            baselib::AsciiEqualNoCase(entry->description, description))
            return entry;
    }
    return nullptr;
}

std::string DisplayText(const char* description) {
    std::string text = description ? description : "";
    size_t bar = text.find('|');
    // "Text (*.txt)|*.txt" shows as "Text (*.txt)"; a text that begins with the bar shows as
    // empty.
    return bar == std::string::npos ? text : text.substr(0, bar);
}

void Session::AssignTrimmed(const std::string& text) {
    text_ = TrimmedRight(text);
}

int Session::FindIn(HWND combo) const {
    int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // CB_GETCOUNT reports an error as -1, which is treated here like an empty box.
    if (count <= 0) return -1;
    for (int index = 0; index < count; ++index)
        if (TrimmedRight(ComboItemText(combo, index)) == text_) return index;
    return 0;
}

int AddConversionItem(HWND combo, const FileTypeEntry& entry) {
    std::string text = DisplayText(entry.description);
    int index = int(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // CB_ERR and CB_ERRSPACE are both negative, so no record is allocated for an item that was not
    // added.
    if (index < 0) return -1;
    auto* record = new SelectedConversion{entry.description ? entry.description : "", entry.kind};
    // The index is where the item landed, which in a sorted box need not be the end. The item now
    // carries the only pointer to the record, until ClearConversionItems deletes it.
    SendMessageA(combo, CB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(record));
    return index;
}

const SelectedConversion* ConversionOfItem(HWND combo, int index) {
    if (index < 0 || index >= int(SendMessageA(combo, CB_GETCOUNT, 0, 0))) return nullptr;
    LRESULT data = SendMessageA(combo, CB_GETITEMDATA, WPARAM(index), 0);
    return data == CB_ERR ? nullptr : reinterpret_cast<const SelectedConversion*>(data);
}

void ClearConversionItems(HWND combo) {
    int count = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // CB_RESETCONTENT drops the items but not what their data points at, so the records are
    // deleted first.
    for (int index = 0; index < count; ++index)
        delete ConversionOfItem(combo, index);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
}

std::string ComboItemText(HWND combo, int index) {
    LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length == CB_ERR) return std::string();
    std::string text(size_t(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(&text[0]));
    // CB_GETLBTEXTLEN may report more than the real length, so the string is cut at the terminator
    // that was actually written.
    text.resize(strlen(text.c_str()));
    return text;
}
