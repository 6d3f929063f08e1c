// The file listing declared in filelisting.h.
#include "filelisting.h"

#include "nodetree.h"
#include "objecttext.h"
#include "treepictures.h"

// Reads transformation files into streams and keeps them behind the rows of a tree. OpenListedFile
// makes and fills a stream, and AddFileItem stores its pointer in a level-0 row with the sequences
// below. FileItemOf and FileStream lead from a row back to its stream. The rows hold plain
// pointers, so DestroyFileStreams has to run before ClearTree, which removes rows without
// destroying what they point to.
VXFormStream* NewStream(const char* folder) {
    VXFormStream::Ctor ctor = {{0}, folder};
    VObject* made = SvrCreateObject(ClassId::VXFormStream, &ctor);
    // The casts below are unchecked, so an object of another class is deleted here instead.
    if (made != nullptr && !IsKind(made, ClassId::VXFormStream)) {
        SvrDeleteObject(made);
        return nullptr;
    }
    return static_cast<VXFormStream*>(static_cast<VRtti*>(made));
}

namespace {

// Whether the file can be opened for reading as the stream opens it.
bool Readable(const std::string& path) {
    // Sharing for reading only makes this fail while another handle has the file open for writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

} // namespace

ListedFile OpenListedFile(VDirectory* folder, const char* name, bool userOnly) {
    ListedFile listed;
    const int32_t attributes = folder->GetAttributes(name);
    // A negative value such as -1 has the read-only bit set too, so the sign is tested first.
    listed.readOnly = attributes >= 0 && (attributes & XEB_ATTR_READONLY) != 0;
    if (userOnly && listed.readOnly) return listed;
    listed.stream = NewStream(folder->GetPath());
    if (listed.stream == nullptr) return listed;
    std::string path = folder->GetPath();
    if (!path.empty() && path.back() != '\\') path += '\\';
    // The probe is needed because a file that adds 0 sequences and declares 0 would otherwise
    // count as read whole. One that declares 5 and adds 3 does not.
    const bool opens = Readable(path + name);
    const uint16_t added = listed.stream->Open(name, true, false);
    // A text-form file need not declare its count; one whose reading the stream refused
    // declares more than it gave.
    listed.readWhole = opens && added >= listed.stream->GetDeclaredCount();
    return listed;
}

int AddFileItem(TSftTree& tree, VXFormStream* stream) {
    const int item = AddTreeItem(tree, StreamName(stream).c_str(), 0, -1, stream);
    SetItemPicture(tree, item, kPictureFile);
    // The sequences are added after the file's row, so that they fall under it.
    SequenceIterator systems(tree, 1, false);
    stream->ForEachSequence(&systems);
    tree.SendMessage(TKM_EXPAND, WPARAM(item), MAKELPARAM(0, 0));
    return item;
}

VXFormStream* FileStream(const TSftTree& tree, int item) {
    // Rows at deeper levels carry sequences, which must not be cast to a stream.
    if (item < 0 || tree.GetLevel(item) != 0) return nullptr;
    return static_cast<VXFormStream*>(ItemData(tree, item));
}

int FileItemOf(const TSftTree& tree, int item) {
    // A negative item ends the climb at once and is returned as it is.
    while (item >= 0 && tree.GetLevel(item) > 0)
        item = tree.GetParentRow(item);
    return item;
}

void DestroyFileStreams(TSftTree& tree) {
    if (!tree.GetHandle()) return;
    for (int item = 0; item < tree.GetRowCount(); ++item) {
        if (tree.GetLevel(item) != 0) continue;
        if (VXFormStream* stream = FileStream(tree, item)) {
            // The pointer is cleared before the stream goes, so the row never refers to a
            // destroyed one. The sequence rows keep their data and must not be read afterwards.
            tree.SendMessage(TKM_SETROWDATA, WPARAM(item), 0);
            SvrDeleteObject(stream);
        }
    }
}

void ClearTree(TSftTree& tree) {
    tree.SendMessage(WM_SETREDRAW, FALSE);
    tree.SendMessage(TKM_DELETEALL);
}

std::string StreamName(VXFormStream* stream) {
    return TextProperty(stream, ClassId::VXFormStream, XFormStreamProp::Name);
}

std::string SequenceName(VTransformSequence* sequence) {
    return sequence ? TextProperty(sequence, ClassId::VTransformSequence, SequenceProp::Name) : "WGS84";
}
