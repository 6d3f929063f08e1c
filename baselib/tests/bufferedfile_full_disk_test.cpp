// The buffered file over a plain file whose disk fills up and gets room again. The plain file
// is a memory file of the test's own, so a write can fail part of the way, as on a full disk,
// and succeed later; the buffered file itself is the library's own code, built in here.
#include "../src/bufferedfile.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace {

// A file in memory with a room limit: a write past it writes what fits and fails.
class MemoryFile final : public VFile {
public:
    uint32_t Read(void* buffer, uint32_t n) override {
        uint32_t got = position_ < bytes.size() ? static_cast<uint32_t>(bytes.size() - position_) : 0;
        if (got > n) got = n;
        memcpy(buffer, bytes.data() + position_, got);
        position_ += got;
        return got;
    }
    bool Write(const void* buffer, uint32_t n) override {
        const char* from = static_cast<const char*>(buffer);
        uint32_t fits = position_ < room ? room - position_ : 0;
        uint32_t take = n < fits ? n : fits;
        if (bytes.size() < position_ + take) bytes.resize(position_ + take);
        bytes.replace(position_, take, from, take);
        position_ += take;
        return take == n;
    }
    void Destroy() override { destroyed = true; }
    bool IsEof() override { return position_ >= bytes.size(); }
    uint32_t GetType() override { return XEB_TYPE_FILE; }
    bool Flush() override { return true; }
    const char* GetPath() override { return "memory"; }
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes.size()); }
    const char* GetName() override { return "memory"; }
    bool Rewind() override { return Seek(0); }
    bool Seek(uint32_t position) override {
        position_ = position;
        return true;
    }
    uint32_t Tell() override { return position_; }
    bool Truncate() override {
        bytes.resize(position_ < bytes.size() ? position_ : bytes.size());
        return true;
    }

    std::string bytes;
    uint32_t room = 0xFFFFFFFF;
    bool destroyed = false;

private:
    uint32_t position_ = 0;
};

// Bytes waiting in the buffer survive every write-out that fails, also one that wrote a part
// of them, and reach their place with the first write-out that succeeds; the operation that
// needed them out is refused meanwhile and changes nothing.
TEST(BufferedFileOnAFullDisk, HeldBytesStayHeldUntilThereIsRoom) {
    const std::string big(5000, 'B');
    struct Case {
        const char* what;
        std::function<bool(VBufferedFile*)> whileFull;
        std::function<bool(VBufferedFile*)> withRoom;
        const char* expected;
    } cases[] = {
        {"flush", [](VBufferedFile* f) { return f->Flush(); }, [](VBufferedFile* f) { return f->Flush(); },
         "0123abcdef"},
        {"seek", [](VBufferedFile* f) { return f->Seek(0); },
         [](VBufferedFile* f) { return f->Seek(5) && f->Write("X", 1) && f->Flush(); }, "0123aXcdef"},
        {"truncate", [](VBufferedFile* f) { return f->Truncate(); },
         [](VBufferedFile* f) { return f->Truncate() && f->Flush(); }, "0123abcdef"},
        {"spilling write", [&](VBufferedFile* f) { return f->Write(big.data(), 5000); },
         [](VBufferedFile* f) { return f->Flush(); }, "0123abcdef"},
        {"change of buffer", [](VBufferedFile* f) { return f->SetBufferSize(64); },
         [](VBufferedFile* f) { return f->SetBufferSize(64) && f->GetBufferSize() == 64 && f->Flush(); },
         "0123abcdef"},
        {"read", [](VBufferedFile* f) { return f->Read(nullptr, 0) != XEB_READ_ERROR; },
         [](VBufferedFile* f) { return f->Flush(); }, "0123abcdef"},
    };
    for (const Case& c : cases) {
        MemoryFile* plain = new MemoryFile;
        plain->bytes = "0123";
        plain->room = 7; // three of the six waiting bytes fit
        CBufferedFile* file = CBufferedFile::Wrap(plain, 4096, false);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Seek(4));
        EXPECT_TRUE(file->Write("abcdef", 6)) << c.what;
        EXPECT_FALSE(c.whileFull(file)) << c.what;
        EXPECT_FALSE(file->Flush()) << c.what; // a second try while still full
        EXPECT_EQ(file->Tell(), 10u) << c.what;
        EXPECT_EQ(file->GetBufferSize(), 4096u) << c.what;
        plain->room = 0xFFFFFFFF;
        EXPECT_TRUE(c.withRoom(file)) << c.what;
        EXPECT_EQ(plain->bytes, c.expected) << c.what;
        file->Destroy();
        EXPECT_TRUE(plain->destroyed);
        delete plain;
    }
}

// A write that fills the buffer while the disk is full takes no more bytes than the buffer
// holds and says so; nothing it took is lost.
TEST(BufferedFileOnAFullDisk, AFullBufferTakesNoMoreBytes) {
    MemoryFile* plain = new MemoryFile;
    plain->room = 0;
    CBufferedFile* file = CBufferedFile::Wrap(plain, 8, false);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->Write("0123456789AB", 12)); // a spilling write: nothing taken
    EXPECT_EQ(file->Tell(), 0u);
    EXPECT_FALSE(file->Write("01234567", 8) && file->Write("89", 2)); // the buffer fills
    EXPECT_EQ(file->Tell(), 8u);
    plain->room = 0xFFFFFFFF;
    EXPECT_TRUE(file->Flush());
    EXPECT_EQ(plain->bytes, "01234567");
    file->Destroy();
    delete plain;
}

} // namespace
