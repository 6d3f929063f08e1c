// CFileLink: a persistent reference to a file on disk (class 0x0701): the file open through
// the link (owned by it), the path (a counted string reference) and the state (0 none or
// deleted, 1 closed). Invariant: the link opens by path only in state 1 with no file open.
#include "apptools/filelink.h"

#include "classes.h"

namespace {

enum LinkState : uint32_t { lsNone = 0, lsClosed = 1 };

// Whether an open file of that type serves an open of the kind asked: a text file is also a
// buffered and a plain file, a buffered file also a plain one.
bool ServesKind(uint32_t openType, uint32_t askedType) {
    switch (askedType) {
    case XEB_TYPE_FILE:
        return openType == XEB_TYPE_FILE || openType == XEB_TYPE_BUFFERED_FILE ||
               openType == XEB_TYPE_TEXT_FILE;
    case XEB_TYPE_BUFFERED_FILE:
        return openType == XEB_TYPE_BUFFERED_FILE || openType == XEB_TYPE_TEXT_FILE;
    default:
        return openType == askedType;
    }
}

class CFileLink final : public VFileLink {
public:
    CFileLink() = default;
    // Takes the open file over; its name becomes the path.
    explicit CFileLink(VFile* file) : file_(file) {
        if (file_) path_ = SvrCreateStringW(file_->GetPath(), 0, -1);
    }
    ~CFileLink() {
        CloseFile();
        SetPath(nullptr);
    }

    bool Copy(VObject* source) override {
        CFileLink* from = SameClassAs<CFileLink>(source, ClassId::VFileLink);
        if (!from) return false;
        if (from == this) return true;
        CloseFile();
        SetPath(from->path_ ? from->path_->AddRef() : nullptr);
        state_ = from->state_;
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gFileLinkMeta; }

    bool Persist(VPersistStream* stream) override {
        if (!stream) return false;
        if (stream->IsWriting()) {
            stream->WriteString(path_);
            return stream->Write(&state_, sizeof state_);
        }
        SetPath(stream->ReadString());
        uint32_t state = lsNone;
        if (stream->Read(&state, sizeof state) != sizeof state) return false;
        state_ = state;
        return true;
    }

    void Close() override {
        if (!file_) return;
        CloseFile();
        state_ = lsClosed;
    }
    VString* GetPath() override { return path_ ? path_->AddRef() : nullptr; }
    VFile* OpenFile(uint32_t, uint16_t mode) override { return Open(XEB_TYPE_FILE, mode); }
    VBufferedFile* OpenBufFile(uint32_t, uint16_t mode) override {
        return static_cast<VBufferedFile*>(Open(XEB_TYPE_BUFFERED_FILE, mode));
    }
    VTextFile* OpenTextFile(uint32_t, uint16_t mode) override {
        return static_cast<VTextFile*>(Open(XEB_TYPE_TEXT_FILE, mode));
    }
    void Attach(VFile* file) override {
        CloseFile();
        file_ = file;
        if (!file_) return;
        // Other holders of the old path keep their text.
        if (!SvrForkString(&path_)) return;
        path_->Assign(file_->GetPath());
    }
    void Delete() override {
        CloseFile();
        state_ = lsNone;
        if (path_ && path_->GetLength() > 0) DeleteFileA(path_->GetText());
        if (SvrForkString(&path_)) path_->Assign("");
    }
    int CanOpen() override { return !file_ && state_ == lsClosed ? 1 : 0; }
    VObject* Impl() override { return this; }

private:
    void CloseFile() {
        if (!file_) return;
        file_->Destroy();
        file_ = nullptr;
    }
    void SetPath(VString* path) {
        if (path_) path_->Release();
        path_ = path;
    }
    VFile* Open(uint32_t kind, uint16_t mode) {
        if (file_) return ServesKind(file_->GetType(), kind) ? file_ : nullptr;
        if (!CanOpen()) return nullptr;
        const char* path = path_ ? path_->GetText() : "";
        if (kind == XEB_TYPE_TEXT_FILE)
            file_ = XebOpenTextFile(path, mode);
        else if (kind == XEB_TYPE_BUFFERED_FILE)
            file_ = XebOpenBufFile(path, mode);
        else
            file_ = XebOpenFile(path, mode);
        return file_;
    }

    VFile* file_ = nullptr;
    VString* path_ = nullptr;
    uint32_t state_ = lsNone;
};

} // namespace

VObject* CreateFileLink(uint32_t defaultFlag, void* record) {
    auto* ctor = static_cast<VFileLink::Ctor*>(record);
    if (ForStreamReading(defaultFlag) || !ctor) return (new CFileLink)->Impl();
    return (new CFileLink(ctor->File))->Impl();
}
