// Helpers of the plug-in's tests: the class servers registered through a list file, and an
// import fixture over the reducer tests' project folder (a store, a project and the field
// book "Harbour") that runs the data-collector importer on files of tests/data or written by
// a test, lists the raw data that came of it and reopens the folder.
#pragma once

#include "projectfolder.h"

#include "nestcfg/nestcfg.h"
#include "objserver/fmtparse.h"
#include "xchange/xchange.h"

#include <stdint.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace xctest {

// A definition document in a test folder, written through the library's calls.
class Definition {
public:
    explicit Definition(const std::string& path) : path_(path) {
        DeleteFileA(path.c_str());
        file_ = ini_OpenOrCreateFile(path.c_str());
    }
    ~Definition() {
        if (file_) ini_Close(file_, 0);
        DeleteFileA(path_.c_str());
    }
    HINIFILE File() const { return file_; }
    const std::string& Path() const { return path_; }
    HINISECTION Section(const std::string& path) { return ini_CreateSection(file_, path.c_str()); }
    void Text(const std::string& section, const char* key, const std::string& value) {
        ini_CreateEntryString(Section(section), key, value.c_str());
    }
    void Flag(const std::string& section, const char* key, int value) {
        ini_PutEntryData(Section(section), key, &value, 1);
    }
    void Remove(const std::string& section) { ini_DeleteSection(ini_FindSection(file_, section.c_str())); }
    // Writes the document and lets it go, so that an importer may open the file; the file is
    // still deleted at the end.
    void Close() {
        if (file_) ini_Close(file_, 1);
        file_ = nullptr;
    }

private:
    std::string path_;
    HINIFILE file_ = nullptr;
};

void RegisterServers();

// Every box of this process answered while the watcher lives: a box whose text holds the
// fragment by the button given, any other by OK.
inline testkit::BoxRule Replies(const std::string& fragment, int button) {
    testkit::BoxRule rule;
    rule.anyDialog = true;
    rule.fragment = fragment;
    rule.fragmentButton = button;
    return rule;
}
std::string DataFile(const char* name);
// Every member's settings of a formatter set, as its stream form: equal bytes, equal settings.
std::string FormatterBytes(VFmtParseAll* units);
// The user's style on every member: a decimal comma, digit groups of blanks, unit suffixes.
void UseCommaStyle(VFmtParseAll* units);

// One record of the raw-data list, in record-number order.
struct Row {
    uint32_t number;
    uint32_t classId;
    std::string derivation;
};
inline bool operator==(const Row& a, const Row& b) {
    return a.number == b.number && a.classId == b.classId && a.derivation == b.derivation;
}
std::ostream& operator<<(std::ostream& out, const Row& row);

// The project values that a transformation line binds.
struct Binding {
    uint32_t xfm, isGrid, hasData, initCoordSetup;
    std::string fileName, description, datumZone;
    bool operator==(const Binding& other) const {
        return xfm == other.xfm && isGrid == other.isGrid && hasData == other.hasData &&
               initCoordSetup == other.initCoordSetup && fileName == other.fileName &&
               description == other.description && datumZone == other.datumZone;
    }
};
std::ostream& operator<<(std::ostream& out, const Binding& b);

class ImportFolder : public rdtest::ProjectFolder {
protected:
    Binding ProjectBinding();
    // What must come back unchanged after a failed file: the raw data, the project's
    // transformation values and the store's object count, the latter after reopening.
    struct Snapshot {
        std::vector<Row> rows;
        Binding binding;
        uint32_t objects;
    };
    Snapshot Take() { return {Rows(), ProjectBinding(), ObjectCount()}; }
    void ExpectAsBefore(const Snapshot& before);

    void SetUp() override;
    void TearDown() override;

    // A data-collector importer made as the main program makes it, handed the fixtures'
    // transformation folder.
    VImpVQX* NewImporter();
    uint32_t ImportWith(VImport* importer, const std::string& path, VProgress* progress = nullptr);
    // One file through a new importer.
    uint32_t Import(const std::string& path, VProgress* progress = nullptr);
    // A text file through a text-format importer, by the entry it lists for the definition
    // named name in the definitions folder.
    uint32_t ImportTextWith(VImport* importer, const std::string& definitions, const std::string& path,
                            const char* name, VProgress* progress = nullptr);
    // One memory-card image through a new card importer (class 0x450E).
    uint32_t ImportCard(const std::string& path, VProgress* progress = nullptr);
    // A file of the test folder with these lines, each ended by a carriage return and a line feed.
    std::string WriteLines(const char* name, const std::vector<std::string>& lines);

    // An exporter of that class of the code linked in (so that it writes at the clock the
    // test sets) made with the main program's creation record, run on the field book's raw
    // data (handed the field book first) or, for the reduced-point exporters, on the field
    // book's point list with the fixture's profile file.
    uint32_t Export(uint32_t classId, const std::string& path, VProgress* progress = nullptr);
    // A reduced point of the field book's point list.
    void AddPoint(const char* pointId, const double xyz[3], const double llh[3],
                  const char* featureCode = "");
    // The project's unit settings.
    VFmtParseAll* Units();

    std::vector<Row> Rows();
    // The id of the raw-data record with that record number, or kNullObjectId.
    int32_t RecordNumbered(uint32_t number);
    std::string TextOfRecord(uint32_t number, uint32_t classId, uint16_t index);
    double RealOfRecord(uint32_t number, uint32_t classId, uint16_t index);
    uint32_t U32OfRecord(uint32_t number, uint32_t classId, uint16_t index);
    // The rows of the store's object table.
    uint32_t ObjectCount();
    // Writes everything, closes the folder and opens it again.
    void Reopen();
    // The bytes of the store's database file, taken while the folder is closed (Reopen).
    std::string StoreBytes();

    int32_t projectId = 0;
    std::vector<VImpVQX*> importers;
};

// Export definitions for the text-format exporters: fields, records with their links
// ("alias" -> "|kind|  source") and their passes, written in the editor's key forms.
struct ExportField {
    const char* name;
    int fixedLength; // 0: terminated by terminatedBy
    const char* alignment;
    const char* left;
    const char* decimals;
    const char* ifNull;
    const char* terminatedBy = "Comma"; // a separator: "Comma" (","), "Semi" (";"), "Nothing"
    const char* exportValue = "0";
};

struct ExportRecord {
    const char* name;
    const char* identifier;
    int pass;
    const char* layout;
    const char* classDescription;
    std::vector<std::pair<const char*, std::string>> links;
};

// A definitions folder beside the project folder, definitions written into it, and the
// text-format exporters made by class id and run by the entry they list for a definition.
class TextExportFolder : public ImportFolder {
protected:
    void SetUp() override;
    void TearDown() override;

    // name.tdf, for ".txt" files.
    void Write(const std::vector<ExportRecord>& records, const std::vector<ExportField>& fields,
               const char* name = "Survey", const char* fileType = "Raw Data");
    // The field book's raw data (0x4506) or its point list (0x4507) to path, by the exporter
    // of the plug-in or (linked) of the code linked in, which the export files' seams reach.
    uint32_t ExportText(uint32_t kind, const std::string& path, VProgress* progress = nullptr,
                        const char* name = "Survey", bool linked = false);

    std::string definitions;
    std::vector<std::unique_ptr<Definition>> documents;
};

} // namespace xctest
