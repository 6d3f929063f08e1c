// The transformation stream: opening and saving transformation files of a folder in both
// forms, and the list of sequences.
#include "classsupport.h"
#include "baselib/angles.h"

#include "geoxform/kernel/xffile.h"
#include "objserver/fmtparse.h"
#include "testkit.h"

#include <gtest/gtest.h>
#include <math.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace gxtest;

// Tests the stream object that holds a list of sequences and reads or writes them as files of one
// folder, in a binary and a text form. The fixture gives each test its own temporary folder, Write
// puts hand-made files there, and StreamOn opens a stream on it, so file names are given without a
// path. FullStream builds sequences covering the node classes, and Records packs a list so that
// two streams can be compared byte for byte. Stream property 0 is the file name, 1 the title and 2
// the folder; sequence properties 6 and 8 are the file and folder it came from.
constexpr uint32_t kSeq = ClassId::VTransformSequence;
constexpr uint32_t kStream = ClassId::VXFormStream;

Owned<VXFormStream> StreamOn(const std::string& folder) {
    VXFormStream::Ctor ctor = {{0}, folder.c_str()};
    return Owned<VXFormStream>(
        static_cast<VXFormStream*>(static_cast<VRtti*>(SvrCreateObject(kStream, &ctor))));
}

// The caller must pass the id of a node class, since the casts check nothing.
VXFormBase* NewNode(uint32_t classId) {
    return static_cast<VXFormBase*>(static_cast<VRtti*>(MakeObject(classId)));
}

// Returns a raw pointer because the sequence is meant to be handed to a stream, which holds it
// from AddSequence on.
VTransformSequence* NewSequence(const char* name) {
    auto* seq = static_cast<VTransformSequence*>(static_cast<VRtti*>(MakeObject(kSeq)));
    TextProp::Set(seq, kSeq, 0, name);
    return seq;
}

// The record of each sequence: their bytes hold every value bit for bit.
std::vector<std::string> Records(VXFormStream* stream) {
    std::vector<std::string> records;
    for (uint16_t i = 0; i < stream->SequenceCount(); ++i) {
        VTransformSequence* seq = stream->GetSequence(i);
        uint8_t buffer[XF_RECORD_MAX];
        // A null entry, or a sequence that Pack refuses, gives an empty string. The result thus
        // keeps one entry per list place, and the indexes still match.
        const uint16_t length = seq ? seq->Pack(buffer) : 0;
        records.emplace_back(reinterpret_cast<const char*>(buffer), length);
    }
    return records;
}

// Every property of a node given an awkward value of its own: reals whose decimal forms are
// long, the UTM zone 47 south.
void FillNode(VXFormBase* node, std::mt19937_64* random) {
    VMetaClass* meta = node->GetMetaClass();
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // A flat index runs through the inherited levels as well. ResolveFlatIndex turns it into the
    // declaring class and the index within that class, which is the pair the setters expect.
    for (uint16_t flat = 0; flat < meta->GetTotalPropCount(); ++flat) {
        VMetaClass* level;
        uint16_t index;
        meta->ResolveFlatIndex(flat, &level, &index);
        if (level->IsPropReadOnly(index)) continue;
        const uint32_t type = level->GetPropType(index);
        if (level->IsPropEnum(index)) {
            // Other enumerations keep their defaults, because a value valid for one need not be
            // valid for another.
            if (level->GetId() == ClassId::VUTM) U32Prop::Set(node, ClassId::VUTM, index, nsSouth);
            continue;
        }
        if (type == vtUInt8) {
            const uint8_t zone = 47;
            SvrSetPropValue(node, level->GetId(), index, &zone);
        } else if (type != vtString) {
            // The exponent runs from -3 to 5, giving sizes from thousandths up to 100000. The cast
            // to int comes before the subtraction; in unsigned arithmetic 0 - 3 would wrap to a
            // huge number.
            RealProp::Set(node, level->GetId(), index,
                          unit(*random) * pow(10.0, static_cast<int>((*random)() % 9) - 3));
        }
    }
}

// A stream with sequences of every node family, every class once.
Owned<VXFormStream> FullStream(const std::string& folder) {
    auto stream = StreamOn(folder);
    // The fixed seed gives the same draws in every run.
    std::mt19937_64 random(1536);
    const std::vector<std::vector<uint32_t>> chains = {
        {ClassId::VDatumShiftRotateScale, ClassId::VTransverseMercator, ClassId::VShiftRotateScaleXForm},
        {ClassId::VUserDatum, ClassId::VUTM, ClassId::VHongKongXForm},
        {ClassId::VCalculatedDatum, ClassId::VObliqueMercator, ClassId::VShiftRotateXForm},
        {ClassId::VDatumShiftRotate, ClassId::VLambert2Parallel, ClassId::VShiftXForm},
        {ClassId::VDatumShift, ClassId::VDoubleStereoGraphic, ClassId::VXFormHelm},
        {ClassId::VDatumAndEllipsoid, ClassId::VPlaneProjection},
    };
    int n = 0;
    for (const auto& chain : chains) {
        VTransformSequence* seq = NewSequence(("Sequence " + std::to_string(++n)).c_str());
        // Each sequence gets its own ellipsoid, so a mix-up between sequences shows: the third has
        // the axis 6378137.003 and the inverse flattening 298.257223566.
        RealProp::Set(seq, kSeq, 2, 6378137.0 + n * 0.001);
        RealProp::Set(seq, kSeq, 3, 298.257223563 + n * 1e-9);
        for (uint32_t classId : chain) {
            VXFormBase* node = NewNode(classId);
            // The node is filled before it is appended, while it still belongs to this function.
            FillNode(node, &random);
            TextProp::Set(node, ClassId::VXFormBase, XFormBaseProp::Name,
                          ("Node " + std::to_string(classId)).c_str());
            EXPECT_TRUE(seq->AppendNode(node));
        }
        EXPECT_TRUE(stream->AddSequence(seq));
    }
    TextProp::Set(stream.get(), kStream, 1, "Every class");
    stream->SetFileKind(XF_FILE_KIND_ZONE);
    return stream;
}

// Each test gets a new fixture and with it a new folder, so files of one test are not seen by
// another.
class StreamTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        EXPECT_TRUE(testkit::WriteFileBytes(folder.File(name), text));
        return name;
    }
    testkit::TempFolder folder;
};

TEST_F(StreamTest, SevenLinesGiveOneTransverseMercatorNode) {
    Write("seven.xfm",
          "[File]\r\nName=Test\r\n[Sequence]\r\nName=S1\r\nStartIn=LLH\r\n[VTransverseMercator]\r\n"
          "ScaleF=0.9996\r\n");
    auto stream = StreamOn(folder.Path());
    // The arguments after the name are whether to replace the present list and whether to read the
    // header only. The result is the number of sequences added.
    ASSERT_EQ(stream->Open("seven.xfm", true, false), 1);
    EXPECT_EQ(TextProp::Get(stream.get(), kStream, 1), "Test");
    EXPECT_EQ(TextProp::Get(stream.get(), kStream, 0), "seven.xfm");
    VTransformSequence* seq = stream->GetSequence(0);
    ASSERT_TRUE(seq);
    EXPECT_EQ(TextProp::Get(seq, kSeq, 0), "S1");
    // StartIn=LLH is read as kind 1, geodetic, which the projection needs as its input.
    EXPECT_EQ(U32Prop::Get(seq, kSeq, 4), 1u);
    ASSERT_EQ(seq->NodeCount(), 1);
    EXPECT_EQ(seq->GetNode(0)->GetMetaClass()->GetId(), ClassId::VTransverseMercator);
    EXPECT_EQ(RealProp::Get(seq->GetNode(0), ClassId::VTransverseMercator, MethodScaleProp::ScaleFactor),
              0.9996);
    EXPECT_EQ(TextProp::Get(seq, kSeq, 6), "seven.xfm");
    EXPECT_EQ(TextProp::Get(seq, kSeq, 8), folder.Path());
}

// An installation that wrote its files through the formats' defaults wrote angles in degrees,
// minutes and seconds: such a text is read with the defaults, a plain number as radians.
TEST_F(StreamTest, AnglesWrittenThroughTheDefaultFormatsReadBack) {
    auto units = Owned<VFmtParse>(
        static_cast<VFmtParse*>(static_cast<VRtti*>(SvrCreateObject(ClassId::VFmtParseAll, nullptr))));
    ASSERT_TRUE(units);
    // Puts the formats in their default state first, so the text below is made with the same
    // defaults the reader is to apply.
    units->ResetDefaults();
    const double latitude = (49.0 + 30.0 / 60 + 15.25 / 3600) * baselib::kPi / 180;
    char text[200] = "";
    ASSERT_TRUE(units->Format(vtLat, &latitude, text, sizeof text));
    // Without this check the test could pass with a plain number and say nothing about the
    // formatted angles.
    ASSERT_NE(strchr(text, '\''), nullptr) << text; // minutes and seconds, not a plain number
    Write("formats.xfm",
          std::string("[File]\r\nName=Old\r\n[Sequence]\r\nName=S1\r\n[VTransverseMercator]\r\n") +
              "OriginLatitude=" + text + "\r\nOriginLongitude=-0.034906585039886591\r\n");
    auto stream = StreamOn(folder.Path());
    ASSERT_EQ(stream->Open("formats.xfm", true, false), 1);
    VXFormBase* node = stream->GetSequence(0)->GetNode(0);
    EXPECT_NEAR(RealProp::Get(node, ClassId::VProjectionBase, ProjectionBaseProp::OriginLatitude), latitude,
                1e-9); // 0.0001" is 5e-10 rad
    // The plain number, -2 degrees in radians, is compared exactly because no rounding to seconds
    // comes between.
    EXPECT_EQ(RealProp::Get(node, ClassId::VProjectionBase, ProjectionBaseProp::OriginLongitude),
              -0.034906585039886591);
}

struct TextCase {
    const char* what;
    const char* text;
    uint16_t sequences;
    uint16_t declared; // above sequences for a file the reader refused: it holds more than was read
};

TEST_F(StreamTest, TextFilesThatEndEarly) {
    // The declared count tells a caller whether the file holds more than was read. A refused file
    // reports at least one more than the sequences read, or its own Count if that is higher: with
    // one read and Count=1 it gives 2, with none read and Count=5 it gives 5. A whole file without
    // a Count gives 0. A sequence is kept once the next [Sequence] line or the end of the text
    // closes it, so damage inside the first one leaves none.
    const TextCase cases[] = {
        {"a sequence directly followed by another", "[File]\n[Sequence]\n[Sequence]\nName=x\n[VUTM]\n", 0, 1},
        {"a second file header", "[File]\n[Sequence]\n[VUTM]\n[File]\n[Sequence]\n[VUTM]\n", 0, 1},
        {"a declared count", "[File]\nCount=3\n", 0, 3},
        {"an unknown class ends the reading, earlier sequences stay",
         "[File]\n[Sequence]\n[VUTM]\n[Sequence]\n[VNoSuchClass]\n", 1, 2},
        {"a node that does not fit the chain", "[File]\n[Sequence]\n[VShiftXForm]\n", 0, 1},
        {"a value that is not a number", "[File]\n[Sequence]\n[VUTM]\nZone=north\n", 0, 1},
        {"a zone the class refuses", "[File]\n[Sequence]\n[VUTM]\nZone=61\n", 0, 1},
        {"a read-only property", "[File]\n[Sequence]\n[VDatumShift]\nSemiMajorAxis=1\n", 0, 1},
        {"StartIn XYZ lets a plane start", "[File]\n[Sequence]\nstartin=xyz\n[VShiftXForm]\nShiftX=1.5\n", 1,
         0},
        {"a key before the header", "Name=x\n[File]\n", 0, 1},
        {"a count met before a damaged line",
         "[File]\nCount=1\n[Sequence]\n[VUTM]\n[Sequence]\n[VUTM]\nZone=99\n", 1, 2},
        {"a count above what a damaged file gave", "[File]\nCount=5\n[Sequence]\n[VUTM]\n[VNoSuchClass]\n", 0,
         5},
        {"a whole file without a count", "[File]\n[Sequence]\n[VUTM]\n[Sequence]\n[VUTM]\n", 2, 0},
        {"no text at all", "\x01\x02 not a transformation file", 0, 1},
    };
    for (const TextCase& c : cases) {
        Write("case.xfm", c.text);
        // A new stream for each case keeps counts from one file out of the next.
        auto stream = StreamOn(folder.Path());
        EXPECT_EQ(stream->Open("case.xfm", true, false), c.sequences) << c.what;
        EXPECT_EQ(stream->SequenceCount(), c.sequences) << c.what;
        EXPECT_EQ(stream->GetDeclaredCount(), c.declared) << c.what;
    }
}

TEST_F(StreamTest, TextValuesReadWithTheNullTextAndPlainNumbers) {
    Write("values.xfm", "[Datum File]\nName=Values\n[Sequence]\nName=V\n[VTransverseMercator]\n"
                        "FalseEasting=<Null>\nFalseNorthing=-1.5e3\nOriginLatitude= .25\n");
    auto stream = StreamOn(folder.Path());
    ASSERT_EQ(stream->Open("values.xfm", true, false), 1);
    // The words in the header line carry the file kind; there is no separate key for it.
    EXPECT_EQ(stream->GetFileKind(), XF_FILE_KIND_DATUM);
    VXFormBase* tm = stream->GetSequence(0)->GetNode(0);
    // The text <Null> is read as the null real, which differs from leaving the key out or writing
    // 0.
    EXPECT_TRUE(
        objsvr::IsNullReal(RealProp::Get(tm, ClassId::VProjectionBase, ProjectionBaseProp::FalseEasting)));
    EXPECT_EQ(RealProp::Get(tm, ClassId::VProjectionBase, ProjectionBaseProp::FalseNorthing), -1500.0);
    // A space before the number and a missing zero before the point are both accepted.
    EXPECT_EQ(RealProp::Get(tm, ClassId::VProjectionBase, ProjectionBaseProp::OriginLatitude), 0.25);
}

TEST_F(StreamTest, TextSaveThenOpenKeepsEveryValueBitForBit) {
    auto stream = FullStream(folder.Path());
    // Taken before the save. The sequences read back also carry the name of their file, so equal
    // records show that this origin is not part of the record.
    const std::vector<std::string> before = Records(stream.get());
    ASSERT_TRUE(stream->Save("every.xfm", true));
    const std::string text = testkit::ReadFileBytes(folder.File("every.xfm"));
    // The 20 characters are the header of 11, the line end of 2 and the 7 of "Name=Ev".
    EXPECT_EQ(text.compare(0, 20, "[Zone File]\r\nName=Ev"), 0) << text.substr(0, 40);
    EXPECT_NE(text.find("\r\n  [VHongKongXForm]\r\n"), std::string::npos);
    auto read = StreamOn(folder.Path());
    ASSERT_EQ(read->Open("every.xfm", true, false), 6);
    EXPECT_EQ(Records(read.get()), before);
    EXPECT_EQ(read->GetFileKind(), XF_FILE_KIND_ZONE);
    EXPECT_EQ(TextProp::Get(read.get(), kStream, 1), "Every class");
    // The Hong Kong defaults survive, digit for digit.
    auto hk = StreamOn(folder.Path());
    VTransformSequence* seq = NewSequence("HK");
    // A plane node needs grid input, so the sequence must start in kind 2 before the node can
    // stand first.
    ASSERT_TRUE(U32Prop::Set(seq, kSeq, 4, 2));
    ASSERT_TRUE(seq->AppendNode(NewNode(ClassId::VHongKongXForm)));
    hk->AddSequence(seq);
    ASSERT_TRUE(hk->Save("hk.xfm", true));
    EXPECT_NE(testkit::ReadFileBytes(folder.File("hk.xfm")).find("    ForwardB=-2.7858e-05\r\n"),
              std::string::npos);
    auto back = StreamOn(folder.Path());
    ASSERT_EQ(back->Open("hk.xfm", true, false), 1);
    VXFormBase* node = back->GetSequence(0)->GetNode(0);
    // The table follows the property order of the class, since the loop uses its index as the
    // property index.
    const double defaults[] = {0.9999998373, -0.000027858, -23.098331, 23.149765,
                               1.0000001619, 0.000027858,  23.098979,  -23.149125};
    for (uint16_t i = 0; i < 8; ++i)
        EXPECT_EQ(Bits(RealProp::Get(node, ClassId::VHongKongXForm, i)), Bits(defaults[i]));
}

TEST_F(StreamTest, BinarySaveThenOpenKeepsEveryRecord) {
    auto stream = FullStream(folder.Path());
    ASSERT_TRUE(stream->Save("every.xfm", false));
    auto read = StreamOn(folder.Path());
    ASSERT_EQ(read->Open("every.xfm", true, false), 6);
    EXPECT_EQ(Records(read.get()), Records(stream.get()));
    // The binary form records how many sequences it holds; in text a Count line is optional.
    EXPECT_EQ(read->GetDeclaredCount(), 6);
    EXPECT_EQ(read->GetFileKind(), XF_FILE_KIND_ZONE);
    EXPECT_EQ(TextProp::Get(read.get(), kStream, 1), "Every class");
    EXPECT_EQ(TextProp::Get(read->GetSequence(2), kSeq, 6), "every.xfm");
}

TEST_F(StreamTest, BinarySaveBesideFilesZeroAndOneUsesTwoAndLeavesOnlyTheTarget) {
    // The binary save writes under a number as its working name first. With 0 and 1 taken it must
    // move on to 2 and leave the files it did not make alone.
    Write("0", "zero");
    Write("1", "one");
    Write("target.xfm", "old contents");
    auto stream = FullStream(folder.Path());
    ASSERT_TRUE(stream->Save("target.xfm", false));
    EXPECT_EQ(testkit::ReadFileBytes(folder.File("0")), "zero");
    EXPECT_EQ(testkit::ReadFileBytes(folder.File("1")), "one");
    // The working file must be gone after the save, either renamed or deleted.
    EXPECT_EQ(GetFileAttributesA(folder.File("2").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(testkit::ReadFileBytes(folder.File("target.xfm")).compare(0, 29, XF_FILE_SIGNATURE), 0);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder.File("*").c_str(), &found);
    int files = 0;
    do {
        // The search also returns the entries for the folder itself and its parent, which the
        // directory test leaves out. What remains is 0, 1 and target.xfm.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_EQ(files, 3);
}

TEST_F(StreamTest, SavesThatCannotBeFaithfulAreRefusedAndKeepTheOldFile) {
    Write("keep.xfm", "old");
    auto stream = StreamOn(folder.Path());
    // The semicolon in the name is what makes the text save refuse: a name that would not read
    // back the same is not written.
    VTransformSequence* seq = NewSequence("old; new");
    seq->AppendNode(NewNode(ClassId::VUTM));
    stream->AddSequence(seq);
    EXPECT_FALSE(stream->Save("keep.xfm", true));
    EXPECT_EQ(testkit::ReadFileBytes(folder.File("keep.xfm")), "old");
    EXPECT_EQ(TextProp::Get(seq, kSeq, 6, "<none>"), "<none>"); // a failed save names no origin
    // A record above 512 bytes stops the binary save.
    VTransformSequence* big = NewSequence(std::string(200, 'b').c_str());
    // The record would need 22 fixed bytes, 200 of name, five descriptors of 6 and five bodies of
    // 31 + 72, together 767.
    for (int i = 0; i < 5; ++i) {
        VXFormBase* node = NewNode(ClassId::VUserDatum);
        TextProp::Set(node, ClassId::VXFormBase, XFormBaseProp::Name, std::string(30, 'n').c_str());
        big->AppendNode(node);
    }
    stream->AddSequence(big);
    // The first sequence gets a harmless name, so only the oversized record can stop the binary
    // save.
    TextProp::Set(seq, kSeq, 0, "plain");
    EXPECT_FALSE(stream->Save("keep.xfm", false));
    EXPECT_EQ(testkit::ReadFileBytes(folder.File("keep.xfm")), "old");
    // The refusal leaves no working file behind either.
    EXPECT_EQ(GetFileAttributesA(folder.File("0").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(StreamTest, OpenAppendsAndHeaderOnlyReadsOnlyTheHeader) {
    auto full = FullStream(folder.Path());
    ASSERT_TRUE(full->Save("binary.xfm", false));
    ASSERT_TRUE(full->Save("text.xfm", true));
    auto stream = StreamOn(folder.Path());
    ASSERT_EQ(stream->Open("binary.xfm", true, false), 6);
    // With the replace argument false the six sequences go behind those already there, and the
    // result counts only the new ones.
    ASSERT_EQ(stream->Open("text.xfm", false, false), 6);
    EXPECT_EQ(stream->SequenceCount(), 12);
    // Places 5 and 6 lie on either side of the join, so they show that each sequence keeps the
    // name of its own file.
    EXPECT_EQ(TextProp::Get(stream->GetSequence(5), kSeq, 6), "binary.xfm");
    EXPECT_EQ(TextProp::Get(stream->GetSequence(6), kSeq, 6), "text.xfm");
    for (const char* name : {"binary.xfm", "text.xfm"}) {
        auto header = StreamOn(folder.Path());
        // A header-only open returns 0 just as a failure does; the title and the kind show that it
        // worked.
        EXPECT_EQ(header->Open(name, true, true), 0) << name;
        EXPECT_EQ(header->SequenceCount(), 0) << name;
        EXPECT_EQ(TextProp::Get(header.get(), kStream, 1), "Every class") << name;
        EXPECT_EQ(header->GetFileKind(), XF_FILE_KIND_ZONE) << name;
    }
    // Replacement is asked for here, yet the list is cleared only once the file can be opened. The
    // stream's file name changes all the same.
    EXPECT_EQ(stream->Open("missing.xfm", true, false), 0);
    EXPECT_EQ(TextProp::Get(stream.get(), kStream, 0), "missing.xfm");
    EXPECT_EQ(stream->SequenceCount(), 12); // a file that cannot be opened clears nothing
}

TEST_F(StreamTest, TheListFindsSortsInsertsAndRemoves) {
    auto stream = StreamOn(folder.Path());
    VTransformSequence* b = NewSequence("beta");
    VTransformSequence* a = NewSequence("Alpha");
    VTransformSequence* b2 = NewSequence("BETA");
    ASSERT_TRUE(stream->AddSequence(b));
    ASSERT_TRUE(stream->AddSequence(nullptr)); // plain WGS84
    ASSERT_TRUE(stream->AddSequence(a));
    // An index past the end puts the sequence in front, unlike InsertNode of a sequence, which
    // puts it last. The list is now BETA, beta, null, Alpha.
    ASSERT_TRUE(stream->InsertSequence(b2, 99)); // past the end: first
    EXPECT_EQ(stream->GetSequence(0), b2);
    // A null entry answers to the name WGS84, and names are compared without regard to case.
    EXPECT_EQ(stream->FindSequence("wgs84"), 2);
    EXPECT_EQ(stream->FindSequence("ALPHA"), 3);
    EXPECT_EQ(stream->FindSequence("gamma"), kNoSequence);
    EXPECT_EQ(stream->IndexOfSequence(a), 3);
    // The null entry is sorted under its name WGS84 and so comes last.
    stream->SortSequences(true);
    EXPECT_EQ(stream->GetSequence(0), a);
    EXPECT_EQ(stream->GetSequence(1), b2); // equal names keep their order
    EXPECT_EQ(stream->GetSequence(2), b);
    EXPECT_EQ(stream->GetSequence(3), nullptr);
    // Descending order is the exact reverse of the ascending list: null, beta, BETA, Alpha.
    stream->SortSequences(false);
    EXPECT_EQ(stream->GetSequence(0), nullptr);
    EXPECT_EQ(stream->GetSequence(1), b); // and come out reversed descending
    EXPECT_EQ(stream->GetSequence(2), b2);
    // RemoveSequence takes the sequence off the list without deleting it, so the test must delete
    // it itself. DeleteSequence below does both.
    stream->RemoveSequence(1);
    EXPECT_EQ(stream->IndexOfSequence(b), kNoSequence);
    SvrDeleteObject(b);
    stream->DeleteSequence(0);
    EXPECT_EQ(stream->SequenceCount(), 2);
    // The placeholder is not written.
    stream->AddSequence(nullptr);
    // The two sequences left have no nodes yet, so each gets one before the save; the null entry
    // is skipped.
    for (uint16_t i = 0; i < stream->SequenceCount(); ++i)
        if (VTransformSequence* s = stream->GetSequence(i)) s->AppendNode(NewNode(ClassId::VUTM));
    ASSERT_TRUE(stream->Save("list.xfm", false));
    auto read = StreamOn(folder.Path());
    // Three entries were in the list and two come back.
    EXPECT_EQ(read->Open("list.xfm", true, false), 2);
}

TEST_F(StreamTest, UserWordsDirectoryAndCopy) {
    auto stream = StreamOn(folder.Path());
    stream->SetUserWordA(7);
    stream->SetUserWordB(9);
    EXPECT_EQ(stream->GetUserWordA(), 7u);
    EXPECT_EQ(stream->GetUserWordB(), 9u);
    EXPECT_EQ(TextProp::Get(stream.get(), kStream, 2), folder.Path());
    // The folder is fixed when the stream is created; the property can be read but refuses a new
    // value.
    EXPECT_FALSE(TextProp::Set(stream.get(), kStream, 2, "C:\\elsewhere"));
    auto other = StreamOn("");
    EXPECT_EQ(TextProp::Get(other.get(), kStream, 2), "");
    EXPECT_TRUE(other->Copy(stream.get()));
    auto seq = Make<VRtti>(kSeq);
    // A sequence is not a stream, so Copy refuses it as a source.
    EXPECT_FALSE(other->Copy(seq.get()));
}

} // namespace
