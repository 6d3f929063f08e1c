// VXFormStream (0x1006): the in-memory image of one transformation file of a folder, its kind,
// description and declared sequence count and its list of sequences, read from and saved to
// either form of "*.xfm" files: binary records behind a signature line, or the text form.
#include "classes.h"
#include "propertytext.h"
#include "strings.h"
#include "textform.h"
#include "valuetext.h"
#include "xformbase.h"

#include "baselib/linklist.h"
#include "baselib/readable.h"
#include "geoxform/kernel/xffile.h"
#include "objserver/valuetypes.h"

#include <string.h>

#include <string>
#include <vector>

namespace xfm {
namespace {

// The registered metaclass of this class: gXFormStream pairs it with the descriptor, GetMetaClass
// answers with it, and Copy compares against it.
VMetaClass* gMeta = nullptr;

constexpr uint32_t kSequenceClass = ClassId::VTransformSequence;
// A text transformation file larger than this is not one.
constexpr DWORD kTextFileLimit = 16u << 20;

// Sequences are created with a creation record whose only word is 0.
VTransformSequence* NewSequence() {
    VObject::Ctor ctor = {0};
    VObject* made = SvrCreateObject(kSequenceClass, &ctor);
    // The class is checked before the downcast, since static_cast tests nothing itself. An object
    // of another class is deleted here; a failed creation passes through as null.
    if (made && !IsKindOf(made, kSequenceClass)) {
        SvrDeleteObject(made);
        return nullptr;
    }
    return static_cast<VTransformSequence*>(static_cast<VRtti*>(made));
}

// Callers also pass null, for placeholder entries and for sequences that could not be created, so
// a null argument has to stay acceptable.
void DeleteSequenceObject(VTransformSequence* sequence) {
    SvrDeleteObject(sequence);
}

// The name a sequence is compared by: "WGS84" for the null placeholder, "" without a name.
std::string NameOf(VTransformSequence* sequence) {
    if (!sequence) return "WGS84";
    VString* name = nullptr;
    std::string text;
    // The property call hands out a string reference. The text is copied into the std::string
    // before that reference is released, and the release happens even when the call reports
    // failure.
    if (SvrGetPropValue(sequence, kSequenceClass, SequenceProp::Name, &name) && name) text = name->GetText();
    if (name) name->Release();
    return text;
}

// A null text sets the property to a null string. The reference made here is dropped again once
// the property call is done.
void SetTextProperty(VRtti* object, uint32_t classId, uint16_t index, const char* text) {
    VString* string = text ? SvrCreateStringW(text, 0, -1) : nullptr;
    SvrSetPropValue(object, classId, index, &string);
    if (string) string->Release();
}

// The class's data block: Name, Description and Directory are its properties.
struct XFormStreamFields {
    VString* name = nullptr;
    VString* description = nullptr;
    // Each node stores one sequence pointer, and a null pointer is a valid entry: the placeholder
    // for plain WGS84. Sequences still listed when the stream is destroyed are deleted with it.
    // The methods treat a missing list as an empty stream.
    VLinkList* list = nullptr;
    uint16_t fileKind = 0;
    // The number of sequences the files read so far claim to hold. It may exceed the number in the
    // list, for instance after a header-only read or a refused line.
    uint16_t declared = 0;
    // Two words kept for the caller; the class does nothing with them beyond the accessors, and
    // they are not properties.
    uint32_t userA = 0;
    uint32_t userB = 0;
    VString* directory = nullptr;
};

class CXFormStream final : public CPlainRttiOf<VXFormStream> {
public:
    explicit CXFormStream(const char* directory, bool withDirectory) {
        fields_.list = XebCreateLinkList(4, 16);
        // Without a directory the field stays null, while a null directory argument gives an empty
        // string. The property tells the two apart, but TextOf reads both as "".
        if (withDirectory) SetString(&fields_.directory, directory ? directory : "");
    }

    bool Copy(VObject* source) override {
        // Readability of the table pointer is tested first because GetMetaClass is a virtual call
        // through it.
        return XebReadable(source, sizeof(void*)) && source->GetMetaClass() == gMeta;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gMeta; }
    // Nothing goes through the object stream; the contents travel by Open and Save instead.
    bool Persist(VPersistStream*) override { return true; }
    void* GetDataBlock(uint32_t classId) override {
        // The offsets in kProps are relative to this block, so it must remain the
        // XFormStreamFields object itself.
        return classId == ClassId::VXFormStream ? &fields_ : nullptr;
    }

    uint32_t GetUserWordA() override { return fields_.userA; }
    void SetUserWordA(uint32_t value) override { fields_.userA = value; }
    uint32_t GetUserWordB() override { return fields_.userB; }
    void SetUserWordB(uint32_t value) override { fields_.userB = value; }
    uint16_t Open(const char* fileName, bool clearFirst, bool headerOnly) override;
    bool Save(const char* fileName, bool asText) override;
    uint16_t GetFileKind() override { return fields_.fileKind; }
    void SetFileKind(uint16_t kind) override { fields_.fileKind = kind; }
    // Placeholders are counted too, so the result can be higher than the number of sequences Save
    // writes.
    uint16_t SequenceCount() override {
        return fields_.list ? static_cast<uint16_t>(fields_.list->GetCount()) : 0;
    }
    // Null has two meanings here: no node at index, or a node holding the placeholder. Compare
    // index with SequenceCount to tell them apart.
    VTransformSequence* GetSequence(uint16_t index) override {
        XebListNode* node = fields_.list ? fields_.list->GetAt(index) : nullptr;
        return node ? XebNodePointer<VTransformSequence>(node) : nullptr;
    }
    // The list element is the pointer, hence the address of the parameter. On true the stream owns
    // the sequence; on false it stays with the caller, which is why both readers delete it then.
    bool AddSequence(VTransformSequence* sequence) override {
        return fields_.list && fields_.list->AddTail(&sequence);
    }
    bool InsertSequence(VTransformSequence* sequence, uint16_t index) override {
        if (!fields_.list) return false;
        XebListNode* before = fields_.list->GetAt(index);
        // With a node at index the sequence goes in front of it. Without one, as in an empty list,
        // it becomes the head and not the tail.
        return before ? fields_.list->InsertBefore(before, &sequence) != nullptr
                      : fields_.list->AddHead(&sequence) != nullptr;
    }
    // Only unlinks the entry: the sequence itself stays alive and belongs to the caller again.
    // DeleteSequence is the variant that also destroys it.
    void RemoveSequence(uint16_t index) override {
        XebListNode* node = fields_.list ? fields_.list->GetAt(index) : nullptr;
        if (node) fields_.list->Remove(node);
    }
    void DeleteSequence(uint16_t index) override {
        XebListNode* node = fields_.list ? fields_.list->GetAt(index) : nullptr;
        if (!node) return;
        // The pointer is read out of the node, so this has to come before the node is removed.
        DeleteSequenceObject(XebNodePointer<VTransformSequence>(node));
        fields_.list->Remove(node);
    }
    void SortSequences(bool ascending) override;
    // Compares pointers, not names. A null argument finds the first placeholder.
    uint16_t IndexOfSequence(VTransformSequence* sequence) override {
        uint16_t index = 0;
        for (XebListNode* node = fields_.list ? fields_.list->GetHead() : nullptr; node;
             node = node->next, ++index)
            if (XebNodePointer<VTransformSequence>(node) == sequence) return index;
        return kNoSequence;
    }
    // Returns the first match, ignoring case. Because of NameOf, "wgs84" also finds a placeholder
    // and "" finds a sequence without a name.
    uint16_t FindSequence(const char* name) override {
        if (!XebReadable(name, 1)) return kNoSequence;
        uint16_t index = 0;
        for (XebListNode* node = fields_.list ? fields_.list->GetHead() : nullptr; node;
             node = node->next, ++index)
            if (lstrcmpiA(NameOf(XebNodePointer<VTransformSequence>(node)).c_str(), name) == 0) return index;
        return kNoSequence;
    }
    uint16_t GetDeclaredCount() override { return fields_.declared; }
    void ForEachSequence(VSeqIterator* iterator) override {
        if (!XebReadable(iterator, sizeof(void*))) return;
        // The next link is read after Visit returns, so an iterator must not remove the entry it
        // is visiting. It also has to cope with null, which it gets for a placeholder.
        for (XebListNode* node = fields_.list ? fields_.list->GetHead() : nullptr; node; node = node->next)
            iterator->Visit(XebNodePointer<VTransformSequence>(node));
    }
    virtual VObject* Impl() { return this; }

    // What the readers fill in.
    void SetDescription(const char* text) { SetString(&fields_.description, text); }
    // A text file appended to sequences already held does not change the kind they were loaded
    // under.
    void SetKindWhileEmpty(uint16_t kind) {
        if (SequenceCount() == 0) fields_.fileKind = kind;
    }
    // Counts add up over several Open calls until one clears first. The sum is kept modulo 65536:
    // 65000 plus 1000 leaves 464.
    void AddDeclared(int32_t count) { fields_.declared = static_cast<uint16_t>(fields_.declared + count); }

private:
    // Private, so that objects end through Destroy. The sequences go before the list, which holds
    // nothing but pointers to them.
    ~CXFormStream() {
        DeleteAll();
        if (fields_.list) fields_.list->Destroy();
        for (VString** text : {&fields_.name, &fields_.description, &fields_.directory})
            ReleaseString(text);
    }

    // Leaves the declared count alone; Open resets it separately when it clears.
    void DeleteAll() {
        for (XebListNode* node = fields_.list ? fields_.list->GetHead() : nullptr; node; node = node->next)
            DeleteSequenceObject(XebNodePointer<VTransformSequence>(node));
        if (fields_.list) fields_.list->RemoveAll();
    }
    // The separator is added in every case, so a directory is expected without a trailing
    // backslash: "C:\geo" and "a.xfm" give "C:\geo\a.xfm".
    std::string PathOf(const char* fileName) const {
        return std::string(TextOf(fields_.directory)) + "\\" + fileName;
    }
    uint16_t ReadBinary(const std::string& path, bool headerOnly);
    uint16_t ReadText(const std::string& path, bool headerOnly);
    void DeclareMoreThanRead();
    bool WriteBinary(const std::string& path);
    bool WriteText(const std::string& path);
    std::vector<VTransformSequence*> Written();
    void MarkOrigin(uint16_t from, const char* fileName);

    XFormStreamFields fields_;
};

// An insertion sort that drains the list into a vector and then refills it. Placeholders sort as
// "WGS84". Indexes obtained before the call no longer hold afterwards.
void CXFormStream::SortSequences(bool ascending) {
    if (!fields_.list) return;
    std::vector<VTransformSequence*> order;
    while (XebListNode* node = fields_.list->GetHead()) {
        VTransformSequence* sequence = XebNodePointer<VTransformSequence>(node);
        fields_.list->Remove(node);
        const std::string name = NameOf(sequence);
        size_t at = 0;
        // Equal names keep their order ascending and come out reversed descending.
        while (at < order.size()) {
            const int compared = lstrcmpiA(NameOf(order[at]).c_str(), name.c_str());
            // For "B", "a", "b" in the list, ascending puts "a" before "B" and "b" after its equal
            // "B", giving a, B, b. Descending stops at the equal "B" and puts "b" in front of it,
            // giving b, B, a.
            if (ascending ? compared > 0 : compared <= 0) break;
            ++at;
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), sequence);
    }
    for (VTransformSequence* sequence : order)
        fields_.list->AddTail(&sequence);
}

// Starts at from so that sequences loaded earlier from another file keep their own origin.
// Placeholders have no properties to set and are skipped.
void CXFormStream::MarkOrigin(uint16_t from, const char* fileName) {
    for (uint16_t i = from; i < SequenceCount(); ++i) {
        VTransformSequence* sequence = GetSequence(i);
        if (!sequence) continue;
        SetTextProperty(sequence, kSequenceClass, SequenceProp::OriginDirectory, TextOf(fields_.directory));
        SetTextProperty(sequence, kSequenceClass, SequenceProp::OriginFile, fileName);
    }
}

// Returns how many sequences were added, so 0 stands for a failure as well as for a header-only
// read or a file without sequences.
uint16_t CXFormStream::Open(const char* fileName, bool clearFirst, bool headerOnly) {
    // The Name changes before the file is tried, so it names the requested file even when opening
    // fails. An unreadable fileName leaves it null.
    SetString(&fields_.name, XebReadable(fileName, 1) ? fileName : nullptr);
    if (!fields_.name) return 0;
    const std::string path = PathOf(fileName);
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    char first = 0;
    DWORD read = 0;
    const bool gotFirst = ReadFile(handle, &first, 1, &read, nullptr) && read == 1;
    CloseHandle(handle);
    // Clearing waits until the file has proved openable; a missing file therefore leaves the
    // sequences already held untouched.
    if (clearFirst) {
        DeleteAll();
        fields_.declared = 0;
    }
    // Taken after any clearing: new sequences are appended from this index on, and just those get
    // the new origin.
    const uint16_t before = SequenceCount();
    const uint16_t added =
        gotFirst && first == XF_FILE_SIGNATURE[0] ? ReadBinary(path, headerOnly) : ReadText(path, headerOnly);
    MarkOrigin(before, fileName);
    return added;
}

// ---- The binary form. ----

struct BinaryWalk {
    CXFormStream* stream;
    uint16_t added;
};

// Unpacks one record into a new sequence and appends it, returning 1 when taken and 0 when
// refused. Until AddSequence succeeds the sequence belongs to this function, so each failure
// deletes it; sequences from earlier records stay in the stream.
int TakeBinaryRecord(void* user, uint32_t, const XfParsedRecord* record, const uint8_t* raw) {
    BinaryWalk* walk = static_cast<BinaryWalk*>(user);
    VTransformSequence* sequence = NewSequence();
    if (!sequence || !sequence->Unpack(raw, record->length) || !walk->stream->AddSequence(sequence)) {
        DeleteSequenceObject(sequence);
        return 0;
    }
    ++walk->added;
    return 1;
}

uint16_t CXFormStream::ReadBinary(const std::string& path, bool headerOnly) {
    char description[256] = {0};
    XfFile* file = XfFileOpen(sizeof(description), description, path.c_str());
    if (!file) return 0;
    SetDescription(description);
    fields_.fileKind = XfFileGetKind(file);
    // The header's count is added even when no records are read, so after a header-only read, or
    // one that stops at a bad record, the declared count shows that more exists.
    AddDeclared(XfFileGetRecordCount(file));
    BinaryWalk walk = {this, 0};
    if (!headerOnly) XfFileForEachRecord(&walk, TakeBinaryRecord, file);
    XfFileClose(file);
    return walk.added;
}

std::vector<VTransformSequence*> CXFormStream::Written() {
    // The null placeholders stand for plain WGS84 coordinates and have no record.
    std::vector<VTransformSequence*> sequences;
    for (uint16_t i = 0; i < SequenceCount(); ++i)
        if (VTransformSequence* sequence = GetSequence(i)) sequences.push_back(sequence);
    return sequences;
}

int PackSequence(void* user, uint16_t index, uint8_t* buffer, uint32_t capacity) {
    const auto* sequences = static_cast<const std::vector<VTransformSequence*>*>(user);
    // Pack is given no buffer size, so the room for a full record must be checked here beforehand.
    if (index >= sequences->size() || capacity < XF_RECORD_MAX) return 0;
    // A record that would exceed 512 bytes packs as 0 and stops the save.
    return (*sequences)[index]->Pack(buffer);
}

bool CXFormStream::WriteBinary(const std::string& path) {
    std::vector<VTransformSequence*> sequences = Written();
    if (sequences.size() > 0xFFFF) return false;
    return XfFileSave(path.c_str(), fields_.fileKind, TextOf(fields_.description),
                      static_cast<uint16_t>(sequences.size()), &sequences, PackSequence);
}

// ---- The text form. ----

bool ReadWholeFile(const std::string& path, std::string* text) {
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const DWORD size = GetFileSize(handle, nullptr);
    // Files over 16 MiB (16777216 bytes) are refused before any memory is set aside for them.
    bool read = size != INVALID_FILE_SIZE && size <= kTextFileLimit;
    if (read) {
        text->resize(size);
        DWORD got = 0;
        // An empty file is a successful read of an empty text and needs no ReadFile call. A short
        // read counts as failure, so a truncated text is never parsed.
        read = size == 0 || (ReadFile(handle, &(*text)[0], size, &got, nullptr) && got == size);
    }
    CloseHandle(handle);
    return read;
}

// Builds the sequences of a text file as its lines come: a sequence is handed to the stream
// when the next one starts or the file ends, and only when it holds a node.
class TextReading final : public TextEvents {
public:
    explicit TextReading(CXFormStream* stream) : stream_(stream), decimalChar_(RegionalDecimalChar()) {}
    // Deletes a sequence still being built, which is what remains after a refused line.
    ~TextReading() { DeleteSequenceObject(current_); }

    void FileKind(uint16_t kind) override { stream_->SetKindWhileEmpty(kind); }
    void Description(const char* text) override { stream_->SetDescription(text); }
    void AddDeclaredCount(int32_t count) override { stream_->AddDeclared(count); }
    bool BeginSequence() override {
        // The previous sequence must be complete before a new one starts; one without nodes makes
        // this line refused.
        if (current_ && !HandOver()) return false;
        current_ = NewSequence();
        // Forgets the previous sequence's last node, which now belongs to the stream.
        node_ = nullptr;
        return current_ != nullptr;
    }
    bool BeginNode(const char* className) override {
        VMetaClass* meta = SvrFindMetaClassI(className, true);
        // The sequence is asked by class id first, so no object is made for a node it would not
        // take.
        if (!meta || !current_ || !current_->CanAppend(meta->GetId())) return false;
        VObject* made = SvrCreateObject(meta->GetId(), nullptr);
        VXFormBase* node = static_cast<VXFormBase*>(static_cast<VRtti*>(made));
        // AppendNode runs last, after the class check. Once it succeeds the sequence owns the node
        // and node_ merely points at it for the property lines that follow; before that, the
        // object is deleted here.
        if (!made || !IsKindOf(made, ClassId::VXFormBase) || !current_->AppendNode(node)) {
            SvrDeleteObject(made);
            return false;
        }
        node_ = node;
        return true;
    }
    bool SequenceKey(const char* key, const char* value) override {
        // Real property names are tried first. StartIn is no property name but the file's word for
        // the input system: LLH is geodetic, XYZ is grid, and another value refuses the line.
        if (SetPropertyFromText(current_, key, value, decimalChar_, &units_)) return true;
        if (_stricmp(key, "StartIn") != 0) return false;
        uint32_t kind = _stricmp(value, "LLH") == 0   ? xkGeodetic
                        : _stricmp(value, "XYZ") == 0 ? xkGrid
                                                      : xkNone;
        return kind != xkNone && SvrSetPropValue(current_, kSequenceClass, SequenceProp::InputSystem, &kind);
    }
    bool NodeKey(const char* key, const char* value) override {
        return SetPropertyFromText(node_, key, value, decimalChar_, &units_);
    }

    // The end of the file hands the last sequence over; a refused line deletes it.
    void Finish(TextEnd end) {
        if (end == TextEnd::kEndOfText && current_) HandOver();
    }
    uint16_t Added() const { return added_; }

private:
    bool HandOver() {
        VTransformSequence* sequence = current_;
        // Cleared before the outcome is known: from here the sequence is either the stream's or
        // deleted below, and the destructor must not delete it again.
        current_ = nullptr;
        if (sequence->NodeCount() == 0 || !stream_->AddSequence(sequence)) {
            DeleteSequenceObject(sequence);
            return false;
        }
        ++added_;
        return true;
    }

    CXFormStream* const stream_;
    const char decimalChar_;
    DefaultUnits units_; // values that are not plain numbers are read with the formats' defaults
    VTransformSequence* current_ = nullptr;
    VXFormBase* node_ = nullptr;
    uint16_t added_ = 0;
};

void CXFormStream::DeclareMoreThanRead() {
    // With 3 sequences held, a declared 2 becomes 4, while a declared 7 already says enough and
    // stays. At 65535 held no larger 16-bit count exists, so nothing changes.
    if (fields_.declared <= SequenceCount() && SequenceCount() < 0xFFFF)
        fields_.declared = static_cast<uint16_t>(SequenceCount() + 1);
}

// A file that cannot be read, or whose reading ends at a refused line, holds more than was
// read, whether it declares a count or not: its declared count is raised above the sequences
// taken, so that no caller takes what was read for the whole file (and writes it back
// without the rest).
uint16_t CXFormStream::ReadText(const std::string& path, bool headerOnly) {
    std::string text;
    if (!ReadWholeFile(path, &text)) {
        DeclareMoreThanRead();
        return 0;
    }
    TextReading reading(this);
    // The qualifier is needed because the member ReadText hides the free function of the same
    // name.
    const TextEnd end = xfm::ReadText(text.data(), text.size(), headerOnly, &reading, nullptr);
    // Finish comes before the count is compared, so that the last sequence is already in the list.
    reading.Finish(end);
    if (end == TextEnd::kRefused) DeclareMoreThanRead();
    return reading.Added();
}

const char* InputSystemText(VTransformSequence* sequence) {
    // Preset for a query that yields nothing. Any kind other than grid is written as LLH, the
    // counterpart of StartIn in SequenceKey.
    uint32_t kind = xkGeodetic;
    SvrGetPropValue(sequence, kSequenceClass, SequenceProp::InputSystem, &kind);
    return kind == xkGrid ? "XYZ" : "LLH";
}

// The value of one real property of the sequence, as a line carries it.
std::string RealText(VTransformSequence* sequence, uint16_t index) {
    double value = 0.0;
    SvrGetPropValue(sequence, kSequenceClass, index, &value);
    // FormatReal requires at least 32 bytes.
    char text[40];
    FormatReal(value, text, sizeof(text));
    return text;
}

// The whole text is built in memory and saved in the last step, so a description or property that
// cannot be written ends the save before the target file is touched.
bool CXFormStream::WriteText(const std::string& path) {
    TextBuilder builder;
    if (!FitsOnALine(TextOf(fields_.description))) return false;
    builder.Header(fields_.fileKind, TextOf(fields_.description));
    for (VTransformSequence* sequence : Written()) {
        builder.BeginSequence();
        if (!AddPropertyLines(sequence, "", &builder)) return false;
        builder.Property("", "StartIn", InputSystemText(sequence));
        // The pair once more under the names of the ellipsoid's properties, after the
        // Ellipsoid line that would otherwise set it to a table entry.
        builder.Property("", "SemiMajorAxis", RealText(sequence, SequenceProp::SemiMajorAxis).c_str());
        builder.Property("", "Flattening", RealText(sequence, SequenceProp::Flattening).c_str());
        for (uint16_t i = 0; i < sequence->NodeCount(); ++i) {
            VXFormBase* node = sequence->GetNode(i);
            // BeginNode looks the class up by this name when the file is read back.
            builder.BeginNode(node->GetMetaClass()->GetName());
            if (!AddPropertyLines(node, "    ", &builder)) return false;
        }
    }
    return SaveTextFile(path.c_str(), builder.Text());
}

// Name keeps what Open gave it; saving under another file name changes only the origin properties
// of the sequences.
bool CXFormStream::Save(const char* fileName, bool asText) {
    if (!XebReadable(fileName, 1)) return false;
    const std::string path = PathOf(fileName);
    const bool saved = asText ? WriteText(path) : WriteBinary(path);
    // Only a saved file is the origin of the sequences.
    if (saved) MarkOrigin(0, fileName);
    return saved;
}

// The creation record of this class: the common header comes first, followed by the folder that
// becomes the Directory property.
struct Ctor {
    VObject::Ctor header;
    const char* folder;
};

VObject* Create(uint32_t defaultFlag, void* record) {
    if (defaultFlag) return Made(new CXFormStream(nullptr, false));
    const Ctor* ctor = static_cast<const Ctor*>(record);
    const char* folder =
        ctor && XebReadable(ctor, sizeof(*ctor)) && XebReadable(ctor->folder, 1) ? ctor->folder : "";
    return Made(new CXFormStream(folder, true));
}

constexpr PropDescriptor kProps[] = {
    {"Name", GS_NAME, vtString, 0, offsetof(XFormStreamFields, name), 0},
    {"Description", GS_DESCRIPTION, vtString, 0, offsetof(XFormStreamFields, description), 0},
    {"Directory", GS_DIRECTORY, vtString, pfReadOnly, offsetof(XFormStreamFields, directory), 0},
};
static_assert(RowsFitBlock(kProps, sizeof(XFormStreamFields)), "transformation stream rows");
constexpr PropertyTable<3> kPropTable(kProps);

ClassDescriptor gDescriptor =
    DescribeClass(ClassId::VXFormStream, ClassId::VRtti, "VXFormStream", GS_XFORM_STREAM, Create, kPropTable);

} // namespace

// Ties the descriptor, and with it Create and the property table, to the gMeta variable used
// above.
ConcreteClass gXFormStream = {&gDescriptor, &gMeta};

} // namespace xfm
