// The definition reader: the value forms of a definition, a small definition with both
// directions loaded into models compared with a golden dump, the several-records flag and
// the equation links, the messages of missing parts, and long names. Definitions are written
// with the hierarchical INI library's calls in the key forms of the definitions editor.
#include "processtdf.h"
#include "tdfvalues.h"
#include "xcsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using xchange::ProcessTDF;
using xctest::Definition;

TEST(DefinitionValues, TerminatorsSeparatorsPassesAndTexts) {
    struct Terminator {
        const char* value;
        const char* first;
        const char* second;
    };
    // Each three digits are one decimal character code: 010 is a line feed, 013010 a carriage
    // return and a line feed. A value of another length, such as 13 or 0130, gives two empty
    // texts.
    for (Terminator c : {Terminator{"010", "\n", ""}, Terminator{"013010", "\r", "\n"},
                         Terminator{"13", "", ""}, Terminator{"0130", "", ""}}) {
        std::string first, second;
        xchange::DecodeTerminator(c.value, first, second);
        EXPECT_EQ(first, c.first) << c.value;
        EXPECT_EQ(second, c.second) << c.value;
    }
    // A three-digit value is a character code, with 000 for no separator. Of the one-digit values
    // here, 9 is a tab and 0 stands for itself; a word such as TAB is kept as it is.
    EXPECT_EQ(xchange::DecodeSeparator("000"), "");
    EXPECT_EQ(xchange::DecodeSeparator("044"), ",");
    EXPECT_EQ(xchange::DecodeSeparator("0"), "0");
    EXPECT_EQ(xchange::DecodeSeparator("TAB"), "TAB");
    EXPECT_EQ(xchange::DecodeSeparator("9"), "\t");
    // A tilde opens a two-character code in constant texts: ~^ is a line break and ~~ a single
    // tilde.
    EXPECT_EQ(xchange::ConstantText("A~^B"), "A\nB");
    EXPECT_EQ(xchange::ConstantText("~~"), "~");
    EXPECT_EQ(xchange::PassNumberOf("12"), 12u);
    // Reading stops at the first character that is not a digit and after six digits; no leading
    // digit gives 0.
    EXPECT_EQ(xchange::PassNumberOf("3a"), 3u);
    EXPECT_EQ(xchange::PassNumberOf("x"), 0u);
    EXPECT_EQ(xchange::PassNumberOf("12345678"), 123456u);
    EXPECT_EQ(xchange::ListNames("A,B,"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(xchange::ListNames("A,B"), (std::vector<std::string>{"A", "B"}));
    // An empty name ends the list: B after the double comma is not returned.
    EXPECT_EQ(xchange::ListNames("A,,B,"), (std::vector<std::string>{"A"}));
    std::string kind, source;
    xchange::SplitLink("x|TGT|  Ht", kind, source);
    EXPECT_EQ(kind, "TGT");
    EXPECT_EQ(source, "Ht");
    xchange::SplitLink("|Eqn|  {a|b}", kind, source);
    EXPECT_EQ(kind, "Eqn");
    EXPECT_EQ(source, "b}");
}

// The rich fixture: a target record (live) and a note record in two import passes, a
// reduced point record for export, a group of comma and semicolon, "Eqn" and "Txt" links.
void WriteFixture(Definition& d, const std::string& longName = "Code") {
    d.Text("TDF Description", "File Type", "Raw Data");
    d.Text("TDF Description", "Name", "Survey");
    d.Text("TDF Description", "Extension", "txt");
    d.Flag("TDF Description", "Header", 1);
    d.Flag("TDF Description", "Footer", 0);
    d.Text("Record", "Record ID", "Terminated");
    // The record names its terminator; the characters come from the value under Terminators with
    // this same name, here 013010.
    d.Text("Record", "Terminated By", "< CR     >< LF     >");
    d.Flag("Record", "Multiline", 0);
    d.Text("Terminators::< CR     >< LF     >", "Value", "013010");
    d.Text("Terminators::< LF     >", "Value", "010");
    // The layout and the alias list run in step: the element at one place of the layout takes the
    // name at the same place of the other list, so Height is Ht in links.
    auto record = [&](const char* name, const char* identifier, int ignoreCase, int live,
                      const std::string& layout, const std::string& aliases) {
        std::string section = std::string("Record::") + name;
        d.Text(section, "Identifier", identifier);
        d.Flag(section, "Ignorecase", ignoreCase);
        d.Flag(section, "Live", live);
        d.Flag(section, "Variablefieldorder", 0);
        d.Text(section, "Record Layout", layout);
        d.Text(section, "Field Alias Layout", aliases);
    };
    // The alias stays Code whatever the long name is, so the link sections below need no change
    // when a test passes another name.
    record("TGT", "T", 0, 1, longName + ",Comma,Height,", "Code,Comma,Ht,");
    record("NOTE", "N", 1, 0, longName + ",Text,Sep,", "Code,Text,Sep,");
    record("PT", "P", 0, 0, "Id,Comma,North,Comma,Text", "Id,Comma,North,Comma,Text");
    d.Flag("Field", "Fields Tagged", 1);
    d.Flag("Field", "Fields Variable", 0);
    d.Flag("Field", "Fields Optional", 0);
    // A null terminator selects a fixed length; a name selects a separator or a group, and the
    // length is then empty.
    auto field = [&](const std::string& name, const char* tag, int ignoreCase, const char* terminatedBy,
                     const char* length) {
        std::string section = "Field::" + name;
        d.Text(section, "Tag", tag);
        d.Flag(section, "Ignorecase", ignoreCase);
        d.Text(section, "FieldProp", terminatedBy ? "Terminated by" : "Fixed Length");
        d.Text(section, "Fixed Length", length);
        d.Text(section, "Terminatedby", terminatedBy ? terminatedBy : "");
        d.Text(section, "Data Type", "STRING");
        d.Text(section, "Alignment", "Left");
        d.Text(section, "Setmissingto", "Null");
        d.Text(section, "Decimals", "3");
        d.Text(section, "IfnullExport", "Omit");
    };
    field(longName, "CODE", 1, nullptr, "1");
    field("Height", "", 0, "Comma", "");
    // Sep is a group, so either a comma or a semicolon ends this field.
    field("Text", "", 0, "Sep", "");
    field("Id", "", 0, "Comma", "");
    field("North", "", 0, "Comma", "");
    d.Text("Seperator::Comma", "Value", "044");
    d.Text("Seperator::Semi", "Value", ";");
    d.Text("SepGroups::Sep", "Seperators", "Comma,Semi");
    d.Text("Import::1", "Pass Records", "TGT,");
    // In the import direction the section path is pass, record, then class; the key is a
    // property's label, and the value names the record and the field's alias.
    d.Text("Import::1::TGT::TARGET - Target details", "Trgt Ht", "|TGT|  Ht");
    d.Text("Import::2", "Pass Records", "NOTE,");
    d.Text("Import::2::NOTE::NOTE", "Note", "|Eqn|  {Text} + 1");
    // The export direction turns this round: the path is pass, class, then record, the key is the
    // field's alias, and a property link names the class and the property's label.
    d.Text("Export::1", "Pass Records", "TARGET - Target details,");
    d.Text("Export::1::TARGET - Target details::TGT", "Code", "|Txt|  T~^x");
    d.Text("Export::1::TARGET - Target details::TGT", "Ht", "|TARGET - Target details|  Trgt Ht");
    d.Text("Export::2", "Pass Records", "Red,");
    d.Text("Export::2::Red::PT", "Id", "|Red|  PointID");
    d.Text("Export::2::Red::PT", "North", "|Red|  XYZ Northing");
    d.Text("Export::2::Red::PT", "Text", "|None|  <Null>");
}

std::string Printable(const std::string& text) {
    // Line ends are written as visible escapes, so a value that holds one does not split a dump
    // entry, and CR and LF can be told apart in the golden files.
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return out;
}

// The model as text: the settings, then each list in order with its fields.
std::string Dump(ProcessTDF& m) {
    // The golden dumps are compared byte for byte, so a changed word, blank or order here needs
    // new golden files. Class ids are printed in hexadecimal, and the stream is set back to
    // decimal after them or the later numbers would change too.
    std::ostringstream out;
    out << "file type " << m.fileType << "; header " << m.header << "; footer " << m.footer << "\n";
    out << "framing " << m.recordFraming << "; length '" << m.fixedRecordLength << "'; terminator "
        << m.terminatorName << " = '" << Printable(m.terminatorFirst + m.terminatorSecond) << "'\n";
    out << "flags multiline " << m.multiline << " tagged " << m.fieldsTagged << " variable "
        << m.fieldsVariable << " optional " << m.fieldsOptional << " several " << m.severalRecords
        << " separators " << m.separatorsInUse << "\n";
    for (const auto& l : m.recordLinks.items)
        out << "link " << l.passNumber << " " << l.recordName << " '" << l.identifier << "' case "
            << l.ignoreCase << " live " << l.live << " var " << l.variableFieldOrder << " class 0x"
            << std::hex << l.classId << std::dec << " " << l.classDescription << "\n";
    for (const auto& e : m.layout.items)
        out << "layout " << e.recordName << " " << e.elementName << " alias " << e.alias << " " << e.isField
            << e.isSeparator << e.isGroup << "\n";
    for (const auto& f : m.fieldEntries.items) {
        out << "entry " << f.recordName << " " << f.fieldName << " kind " << f.isField << f.isSeparator
            << f.isGroup << " unlinked " << f.unlinked << " tag '" << f.tag << "' term " << f.terminated
            << " fixed " << f.fixed << "/" << f.fixedLength << " sep '" << Printable(f.terminator)
            << "' group " << f.terminatorIsGroup;
        if (f.isField)
            out << " type " << f.dataType << " class 0x" << std::hex << f.classId << std::dec << " label '"
                << f.linkLabel << "' name '" << f.propertyName << "' vt " << f.valueType << " index "
                << f.propertyIndex << " cross " << f.crossLink << " '" << f.crossSource << "' '"
                << f.crossValue << "' eqn " << f.isEquation << " '" << f.equation << "' txt "
                << f.hasTextConstant << " '" << Printable(f.textConstant) << "'";
        out << "\n";
    }
    for (const auto& p : m.properties.items)
        out << "property 0x" << std::hex << p.classId << " level 0x" << p.levelClassId << std::dec << " "
            << p.levelDescription << " vt " << p.valueType << " index " << p.propertyIndex << " '" << p.label
            << "' '" << p.name << "'\n";
    for (const auto& s : m.sources.items)
        out << "source " << s.record << " / " << s.field << " '" << s.extra << "'\n";
    for (const auto& q : m.equations.items)
        out << "equation 0x" << std::hex << q.recordClassId << " 0x" << q.classId << std::dec << " "
            << q.classDescription << " '" << q.label << "' '" << q.name << "' vt " << q.valueType << " index "
            << q.propertyIndex << " '" << q.equation << "'\n";
    for (const auto& g : m.groups.items)
        out << "group " << g.group << " '" << Printable(g.separator) << "'\n";
    return out.str();
}

class DefinitionReader : public testing::Test {
protected:
    std::string Load(Definition& d, bool importing, bool* loaded = nullptr) {
        // Each load gets a new model, so lists filled by one direction cannot show up in the
        // other's dump. The definition stays with the caller and can be loaded several times. The
        // dump is made after a failed load too.
        ProcessTDF model;
        model.file = d.File();
        model.importing = importing;
        model.exporting = !importing;
        bool ok = model.LoadDefinition();
        if (loaded) *loaded = ok;
        return Dump(model);
    }
    std::string Golden(const char* name) { return testkit::ReadFileBytes(xctest::DataFile(name)); }

    testkit::TempFolder folder{"xctdf"};
};

TEST_F(DefinitionReader, BothDirectionsOfTheFixtureMatchTheGoldenDumps) {
    Definition d(folder.File("survey.tdf"));
    WriteFixture(d);
    bool loaded = false;
    std::string import = Load(d, true, &loaded);
    EXPECT_TRUE(loaded);
    std::string exported = Load(d, false, &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(import, Golden("survey-import.dump"));
    EXPECT_EQ(exported, Golden("survey-export.dump"));
}

TEST_F(DefinitionReader, SeveralRecordsOnlyWhenOnePassLinksMoreThanOne) {
    Definition d(folder.File("several.tdf"));
    WriteFixture(d);
    // Both passes of the fixture link one record each, so two records in two passes leave the flag
    // off.
    ProcessTDF twoPasses;
    twoPasses.file = d.File();
    twoPasses.exporting = true;
    ASSERT_TRUE(twoPasses.LoadDefinition());
    EXPECT_FALSE(twoPasses.severalRecords);
    // The added section gives pass 1 a second linked record although its Pass Records list still
    // names just TGT; the flag follows the link sections.
    d.Text("Import::1::NOTE::NOTE", "Note", "|Eqn|  {Text} * 2");
    ProcessTDF onePass;
    onePass.file = d.File();
    onePass.importing = true;
    ASSERT_TRUE(onePass.LoadDefinition());
    EXPECT_TRUE(onePass.severalRecords);
    // The same "Eqn" link on the same property of two links of one class: one equation link.
    ASSERT_EQ(onePass.equations.items.size(), 1u);
    // Pass 1 is read first, so its equation stays and {Text} + 1 of pass 2 adds no second link.
    EXPECT_EQ(onePass.equations.items[0].equation, "{Text} * 2");
    // The note record stands in both passes: each link has one set of field entries.
    size_t noteEntries = 0;
    for (const auto& entry : onePass.fieldEntries.items)
        if (entry.recordName == "NOTE") ++noteEntries;
    // NOTE has three layout elements, the fields Code and Text and the group Sep; two links give 2
    // * 3 = 6 entries.
    EXPECT_EQ(noteEntries, 6u);
}

// Damage is done to a freshly written fixture, so the expected message belongs to that change
// alone; importing picks the direction loaded.
struct MissingCase {
    const char* what;
    std::function<void(Definition&)> damage;
    bool importing;
    const char* message;
};

const MissingCase kMissing[] = {
    {"description", [](Definition& d) { d.Remove("TDF Description"); }, true,
     "Unable to locate tdf description"},
    {"record", [](Definition& d) { d.Remove("Record"); }, true, "Unable to locate Record description"},
    {"terminators", [](Definition& d) { d.Remove("Terminators"); }, true,
     "Unable to locate Separator section"},
    {"terminator", [](Definition& d) { d.Remove("Terminators::< CR     >< LF     >"); }, true,
     "Unable to locate Separator subsection"},
    {"field", [](Definition& d) { d.Remove("Field"); }, true, "Unable to locate Field description"},
    {"import", [](Definition& d) { d.Remove("Import"); }, true, "Unable to locate Import/Export description"},
    {"pass",
     [](Definition& d) {
         // An empty Export section is put back, so the load gets past the check for the section
         // itself and stops at the missing pass.
         d.Remove("Export");
         d.Section("Export");
     },
     false, "Unable to locate pass subsection"},
    {"field subsection", [](Definition& d) { d.Remove("Field::Height"); }, true,
     "Unable to locate Field subsection"},
    {"separator group section",
     [](Definition& d) {
         // The field and the layout are changed as well, so no exported record uses the group any
         // more; the load must still stop because the whole section is gone.
         d.Remove("SepGroups");
         d.Text("Field::Text", "Terminatedby", "Comma");
         d.Text("Record::PT", "Record Layout", "Id,Comma,North,Comma,");
         d.Text("Record::PT", "Field Alias Layout", "Id,Comma,North,Comma,");
     },
     false, "Unable to locate Separator group section"},
};

TEST_F(DefinitionReader, AMissingPartStopsTheLoadWithItsMessage) {
    for (const MissingCase& c : kMissing) {
        Definition d(folder.File("missing.tdf"));
        WriteFixture(d);
        c.damage(d);
        std::vector<std::string> boxes;
        bool loaded = true;
        {
            // The watcher has to exist before the load, since the message boxes open during it,
            // and its texts are copied out before the block ends it.
            rdtest::BoxWatcher watcher;
            Load(d, c.importing, &loaded);
            boxes = watcher.Texts();
        }
        EXPECT_FALSE(loaded) << c.what;
        // Exactly one box is expected: the load stops at the first missing part instead of going
        // on to further messages.
        EXPECT_EQ(boxes, std::vector<std::string>{c.message}) << c.what;
    }
}

// The library takes names of up to 255 characters: the longest field name a definition holds.
TEST_F(DefinitionReader, LongNamesBindLikeShortOnes) {
    Definition d(folder.File("long.tdf"));
    const std::string longName(255, 'F');
    WriteFixture(d, longName);
    // This tag replaces CODE. The field ignores case, and such a tag is kept in lower case, so
    // forty G are expected back as forty g.
    ini_CreateEntryString(ini_FindSection(d.File(), ("Field::" + longName).c_str()), "Tag",
                          std::string(40, 'G').c_str());
    // The fixture links Code to a constant text; a property link is needed here so that the entry
    // has a label and a property name to check.
    d.Text("Export::1::TARGET - Target details::TGT", "Code", "|TARGET - Target details|  Trgt Ht");
    ProcessTDF model;
    model.file = d.File();
    model.exporting = true;
    ASSERT_TRUE(model.LoadDefinition());
    ASSERT_FALSE(model.fieldEntries.items.empty());
    const xchange::FieldEntry& first = model.fieldEntries.items[0];
    EXPECT_EQ(first.fieldName, longName);
    EXPECT_EQ(first.tag, std::string(40, 'g'));
    EXPECT_EQ(first.linkLabel, "Trgt Ht");
    EXPECT_EQ(first.propertyName, "Target Height");
}

} // namespace
