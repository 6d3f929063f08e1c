// Reference-counted strings: creation ranges, capacity growth, the buffer protocol, forking
// before a change, comparison and persisting.
#include "support.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <windows.h>
#include <string.h>

namespace {

using ostest::BytesOf;
using ostest::MemoryStream;

// A string reference released at scope end.
struct StringRef {
    // The creation reference taken over from the caller, with no AddRef of its own. It may be null
    // when creation was refused, and operator-> does not check that.
    VString* s;
    explicit StringRef(VString* string) : s(string) {}
    ~StringRef() {
        if (s) s->Release();
    }
    VString* operator->() const { return s; }
};

// Capacity of a string: the size of its buffer block on the shared heap, which sits on the
// C runtime's heap.
size_t CapacityOf(VString* s) {
    // _msize needs the start of a heap block, which is where the text begins, and reports the size
    // that was requested. That is why the tests can compare it with exact numbers.
    return _msize(const_cast<char*>(s->GetText()));
}

// A start beyond the text gives an empty string, not a failure, and length -1 means up to the end.
// A length that is too large is cut: start 1 and length 10 of "abc" give "bc".
TEST(Strings, CreationTakesARangeOfTheText) {
    struct Case {
        const char* text;
        uint32_t start;
        int32_t length;
        const char* expected;
    } cases[] = {
        {"abc", 5, -1, ""},    {"abcdef", 2, 3, "cde"}, {"abc", 1, 10, "bc"},
        {"abc", 0, -1, "abc"}, {"abc", 3, 2, ""},       {"abc", 1, 0, ""},
    };
    for (const Case& c : cases) {
        StringRef s(SvrCreateStringW(c.text, c.start, c.length));
        ASSERT_TRUE(s.s);
        EXPECT_STREQ(s->GetText(), c.expected) << c.text << " " << c.start << " " << c.length;
        EXPECT_EQ(s->GetRefCount(), 1);
        StringRef a(SvrCreateStringA(c.text, c.start, c.length));
        EXPECT_STREQ(a->GetText(), c.expected);
    }
    EXPECT_EQ(SvrCreateStringW(nullptr, 0, -1), nullptr);
    // Windows maps nothing at such a low address. An unreadable pointer is answered with null,
    // like a null one.
    EXPECT_EQ(SvrCreateStringA(reinterpret_cast<const char*>(0x20), 0, -1), nullptr);
}

// A part of a text (a field of a record line) is read no further than its end: text that ends
// at an unreadable page without a terminator gives its parts, but not itself whole.
TEST(Strings, APartOfATextIsReadNoFurtherThanItsEnd) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const DWORD page = system.dwPageSize;
    // Two neighbouring pages, of which the second becomes unreadable. With 4096-byte pages the
    // text lies at offsets 4090 to 4095 and the first forbidden byte is at 4096.
    char* pages =
        static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));
    char* text = pages + page - 6;
    memcpy(text, "P12 99", 6); // no terminator before the unreadable page
    StringRef id(SvrCreateStringW(text, 0, 3));
    ASSERT_TRUE(id.s);
    EXPECT_STREQ(id->GetText(), "P12");
    // Start 4 and length 2 touch offsets 4 and 5, the last readable byte. Looking at offset 6 for
    // a terminator would already fail.
    StringRef code(SvrCreateStringW(text, 4, 2));
    ASSERT_TRUE(code.s);
    EXPECT_STREQ(code->GetText(), "99");
    // With length -1 the end must be found by searching for a terminator, which runs into the
    // unreadable page.
    EXPECT_EQ(SvrCreateStringW(text, 0, -1), nullptr);
    EXPECT_EQ(SvrCreateStringW(text, 4, 3), nullptr) << "one character past the end";
    // MEM_RELEASE requires the base address and size 0, and frees both pages together.
    VirtualFree(pages, 0, MEM_RELEASE);
}

// The room is the text plus its terminator, rounded up to a multiple of eight: 7 characters need 8
// bytes and get 8, while 8 characters need 9 and get 16.
TEST(Strings, CapacityGrowsToTheMultipleOfEightAboveTheRoomNeeded) {
    StringRef eight(SvrCreateStringMinLen(8));
    EXPECT_EQ(CapacityOf(eight.s), 16u);
    StringRef seven(SvrCreateStringMinLen(7));
    EXPECT_EQ(CapacityOf(seven.s), 8u);

    StringRef empty(SvrCreateStringMinLen(0));
    EXPECT_STREQ(empty->GetText(), "");
    ASSERT_TRUE(empty->Assign("123456")); // needs 7 bytes with the terminator
    EXPECT_EQ(CapacityOf(empty.s), 8u);
    ASSERT_TRUE(empty->Append("7")); // needs 8: still fits
    EXPECT_EQ(CapacityOf(empty.s), 8u);
    ASSERT_TRUE(empty->Append("8")); // needs 9
    EXPECT_EQ(CapacityOf(empty.s), 16u);
    EXPECT_STREQ(empty->GetText(), "12345678");
    empty->Assign("x");
    EXPECT_EQ(CapacityOf(empty.s), 16u) << "the buffer never shrinks";
    EXPECT_STREQ(empty->GetText(), "x");

    // This length plus a terminator wraps to 0 in 32 bits, so it must be refused and not end in a
    // tiny buffer.
    EXPECT_EQ(SvrCreateStringMinLen(0xFFFFFFFFu), nullptr);
}

TEST(Strings, BufferIsOnlyHandedOutToTheSoleOwner) {
    StringRef s(SvrCreateStringMinLen(20));
    char* buffer = s->GetBuffer(20);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(s->GetRefCount(), 2) << "the buffer holds a reference while it is out";
    EXPECT_EQ(s->GetBuffer(20), nullptr);
    strcpy(buffer, "filled");
    // Writing has to be finished before this call, which gives back the reference taken by
    // GetBuffer. The length then follows from the text, 6 for "filled", not from the 20 characters
    // asked for.
    s->ReleaseBuffer();
    EXPECT_EQ(s->GetRefCount(), 1);
    EXPECT_STREQ(s->GetText(), "filled");
    EXPECT_EQ(s->GetLength(), 6u);

    // The extra reference stands for a second holder. It is given back below because StringRef
    // releases only one.
    s->AddRef();
    EXPECT_EQ(s->GetBuffer(4), nullptr) << "a shared string hands out no buffer";
    s->Release();
}

TEST(Strings, ForkBeforeChangeLeavesTheOtherHolderAlone) {
    VString* first = SvrCreateStringW("Station 12", 0, -1);
    VString* second = first->AddRef();
    ASSERT_EQ(first->GetRefCount(), 2);

    // The fork works on the pointer variable. It puts a separate string into second and gives up
    // that holder's reference to the old one, so both counts end at 1.
    ASSERT_TRUE(SvrForkString(&second));
    ASSERT_NE(second, first);
    second->Append(" moved");
    EXPECT_STREQ(first->GetText(), "Station 12");
    EXPECT_STREQ(second->GetText(), "Station 12 moved");
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 1);

    VString* own = second;
    ASSERT_TRUE(SvrForkString(&second));
    EXPECT_EQ(second, own) << "the sole owner keeps its string";

    // A null pointer is replaced by a new empty string, which the caller must release.
    VString* none = nullptr;
    ASSERT_TRUE(SvrForkString(&none));
    ASSERT_TRUE(none);
    EXPECT_STREQ(none->GetText(), "");
    EXPECT_FALSE(SvrForkString(nullptr));

    none->Release();
    second->Release();
    first->Release();
}

TEST(Strings, EditingOperations) {
    StringRef s(SvrCreateStringW("Back Sight 3", 0, -1));
    EXPECT_EQ(s->FindChar('S'), 5);
    EXPECT_EQ(s->FindChar('z'), -1);
    // Positions count from 0: S is 5, "ght" starts at 7 and the digit 3 is at 11. An empty text is
    // found at 0, a null one not at all.
    EXPECT_EQ(s->FindText("ght"), 7);
    EXPECT_EQ(s->FindText(""), 0);
    EXPECT_EQ(s->FindText(nullptr), -1);
    EXPECT_EQ(s->FindAny("0123456789"), 11);
    EXPECT_EQ(s->FindAny("xyz"), -1);
    s->MakeUpper();
    EXPECT_STREQ(s->GetText(), "BACK SIGHT 3");
    s->MakeLower();
    EXPECT_STREQ(s->GetText(), "back sight 3");
    s->Truncate(4);
    EXPECT_STREQ(s->GetText(), "back");
    s->Truncate(10);
    EXPECT_STREQ(s->GetText(), "back");
    // The source is the string's own buffer. The first appended byte replaces the terminator that
    // ends the source, so the amount to copy must be known before copying starts.
    s->Append(s->GetText());
    EXPECT_STREQ(s->GetText(), "backback") << "appending its own text";
    s->Assign(nullptr);
    EXPECT_STREQ(s->GetText(), "");
}

// A null argument compares like an empty text: equal to an empty string and below "b".
TEST(Strings, Compare) {
    StringRef empty(SvrCreateStringW("", 0, -1));
    EXPECT_EQ(empty->Compare(""), 0);
    EXPECT_EQ(empty->Compare(nullptr), 0);
    EXPECT_EQ(empty->Compare("a"), -1);
    StringRef b(SvrCreateStringW("b", 0, -1));
    EXPECT_EQ(b->Compare(nullptr), 1);
    EXPECT_EQ(b->Compare("b"), 0);
    EXPECT_LT(b->Compare("c"), 0);
    EXPECT_GT(b->Compare("a"), 0);
    EXPECT_GT(b->Compare("\x01"), 0);
    // E9 is 233 as an unsigned byte, above 'z' with 122. As a signed char it would be -23 and sort
    // first.
    StringRef high(SvrCreateStringW("\xE9", 0, -1));
    EXPECT_GT(high->Compare("z"), 0) << "bytes compare unsigned";
}

TEST(Strings, PersistWritesLengthThenText) {
    MemoryStream out;
    StringRef empty(SvrCreateStringW("", 0, -1));
    ASSERT_TRUE(empty->Persist(false, &out));
    EXPECT_EQ(out.Bytes(), std::string(4, '\0'));
    StringRef text(SvrCreateStringW("PT101", 0, -1));
    ASSERT_TRUE(text->Persist(false, &out));
    EXPECT_EQ(out.Bytes(), std::string(4, '\0') + BytesOf<uint32_t>(5) + "PT101");

    MemoryStream in(out.Bytes());
    StringRef read(SvrCreateStringW("old", 0, -1));
    // The first argument true means reading, which replaces the old text in place. The stored zero
    // length turns "old" into an empty text, and the next call continues at the following string.
    ASSERT_TRUE(read->Persist(true, &in));
    EXPECT_STREQ(read->GetText(), "");
    ASSERT_TRUE(read->Persist(true, &in));
    EXPECT_STREQ(read->GetText(), "PT101");
    EXPECT_FALSE(read->Persist(true, &in)) << "nothing left";
}

// A length that the data cannot hold fails without reading past the data, without a buffer
// of that length, and leaves the text as it was.
TEST(Strings, PersistRefusesADamagedLength) {
    // 0xFFFFFFFF wraps when the terminator is added, 0xFFFFFFF8 when that sum is rounded up to a
    // multiple of eight. 0x7FFFFFFF passes such arithmetic but would need 2 GiB, and 6 asks for
    // three bytes more than there are.
    for (uint32_t length : {0xFFFFFFFFu, 0xFFFFFFF8u, 0x7FFFFFFFu, 6u}) {
        SCOPED_TRACE(length);
        MemoryStream in(BytesOf(length) + "abc");
        StringRef s(SvrCreateStringW("kept", 0, -1));
        EXPECT_FALSE(s->Persist(true, &in));
        EXPECT_STREQ(s->GetText(), "kept");
        // Seven bytes are all there is: four of length and three of text.
        EXPECT_LE(in.Position(), 7u);
    }
}

} // namespace
