// The converter stand-ins' class server (resident, flags 0): VXchange (0x4500), VImport
// (0x4501) and VExport (0x4502), public and abstract; the importer 0x4503 offering one file
// type and 0x4505 offering two (display texts ending in a blank, as definition-file converters
// make them); an abstract kind of VImport (0x4509) and one whose factory makes nothing
// (0x450C); the exporters 0x450D (with SetFieldBook after Export), 0x4506 (two file types,
// its Impl in that place) and 0x450B (reduced points), which copy the list they are handed.
#include "converterstandins.h"

#include <stdio.h>
#include <string.h>

#include "baselib/linklist.h"
#include "baselib/sharedheap.h"
#include "objserver/classdescription.h"
#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/descriptors.h"
#include "objserver/vstring.h"
#include "dbstore/dbstore.h"
#include "recschema/fieldbook.h"
#include "recschema/redcoord.h"
#include "xchange/xchange.h"

namespace {

// Offers importers and exporters that convert nothing and log what they are asked to do. A factory
// notes the owner from its creation record, then makes a converter or refuses. The converter
// builds its list of file types at once, and each later call adds to the one shared state, which
// tests read through ConverterStandIn. Exporters also read back the records of the list they get,
// while those still exist. Converters end through Destroy, which frees their strings and list
// before deleting the object.
const uint32_t kAbstractImporter = 0x4509;
const uint32_t kRefusingImporter = 0x450C;

ConverterStandInState gState;

// The class nodes below hand out the addresses of these pointers. Converters read them at each
// GetMetaClass call, so a value filled in after start-up is seen.
VMetaClass* gVqxImporterMeta = nullptr;
VMetaClass* gTextImporterMeta = nullptr;
VMetaClass* gVqx57ExporterMeta = nullptr;
VMetaClass* gTextExporterMeta = nullptr;
VMetaClass* gReducedExporterMeta = nullptr;

// Allocates length + 1 bytes so that the terminator is copied too: "abc" takes 4. The copy comes
// from the shared heap and has to go back through _free, as the Destroy paths do. The text must
// not be null.
char* HeapCopy(const char* text) {
    size_t length = strlen(text);
    char* copy = static_cast<char*>(_malloc(uint32_t(length + 1)));
    memcpy(copy, text, length + 1);
    return copy;
}

// Pads to four upper-case digits, so 0x450C gives "450C" and 0x2A would give "002A". Entries in
// the call log start with this text.
std::string Hex(uint32_t id) {
    char text[16];
    snprintf(text, sizeof text, "%04X", unsigned(id));
    return text;
}

// Gives an empty string for a null book, a failed read or a null name. The property read hands
// over a reference, so the text is copied out before Release gives it back.
std::string NameOf(VFieldBook* book) {
    VString* name = nullptr;
    if (!book || !SvrGetPropValue(book, ClassId::VFieldBook, FieldBookProp::Name, &name) || !name) return "";
    std::string text = name->GetText();
    name->Release();
    return text;
}

class StandInImporter final : public VImport {
public:
    StandInImporter(uint32_t id, VMetaClass** meta, std::vector<const char*> descriptions)
        : id_(id), meta_(meta), types_(XebCreateLinkList(sizeof(FileTypeEntry), kFileTypeListGrowth)) {
        ++gState.created;
        for (const char* description : descriptions) {
            FileTypeEntry entry = {nullptr, nullptr, HeapCopy(description), id};
            types_->AddTail(&entry);
        }
    }
    bool Copy(VObject*) override { return false; }
    // The log entry needs id_, so it comes before the delete. The descriptions are freed while the
    // list can still be walked, then the list itself, then the last option string. The object must
    // not be used afterwards.
    void Destroy() override {
        Record("Destroy", "");
        ++gState.destroyed;
        for (XebListNode* node = types_->GetHead(); node; node = node->next)
            _free(static_cast<FileTypeEntry*>(XebNodeElement(node))->description);
        types_->Destroy();
        if (option_) option_->Release();
        delete this;
    }
    VMetaClass* GetMetaClass() override { return *meta_; }
    VLinkList* GetFileTypes(void* arguments) override {
        const char* folder = arguments ? *static_cast<const char* const*>(arguments) : nullptr;
        Record("GetFileTypes", folder ? folder : "<none>");
        return types_;
    }
    // The file's path is taken from the entry's extension member. Pointers are kept as they came,
    // for comparing, but the field book's name is copied now because the book may be gone when a
    // test looks. Returns 1 whatever it was given.
    uint32_t Import(FileTypeEntry* entry, VDB* database, VDBContainerBase* rawData, VProject* project,
                    VFieldBook* fieldBook, VProgress* progress) override {
        ImportStandInCall call;
        call.converter = id_;
        call.path = entry && entry->extension ? entry->extension : "<none>";
        call.folder = entry && entry->folder ? entry->folder : "<none>";
        call.description = entry && entry->description ? entry->description : "<none>";
        call.kind = entry ? entry->kind : 0;
        call.database = database;
        call.rawData = rawData;
        call.project = project;
        call.fieldBook = fieldBook;
        call.fieldBookName = NameOf(fieldBook);
        call.progress = progress;
        gState.imports.push_back(call);
        Record("Import", call.path);
        return 1;
    }
    void SetOptionString(VString* text) override {
        Record("SetOptionString", text ? text->GetText() : "<none>");
        if (option_) option_->Release();
        option_ = text;
    }

private:
    // Builds entries such as "4503:Import(C:\Jobs\a.vqx)", so a test can compare order, converter
    // and argument in one list.
    void Record(const char* operation, const std::string& argument) {
        gState.calls.push_back(Hex(id_) + ":" + operation + "(" + argument + ")");
    }

    uint32_t id_;
    VMetaClass** meta_;
    VLinkList* types_;
    VString* option_ = nullptr;
};

// Starts from kNullObjectId, so a null object gives that value and not 0.
int32_t IdOf(VObject* object) {
    int32_t id = kNullObjectId;
    if (object) SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id);
    return id;
}

// Works as NameOf does, for the text properties of a VRedCoord: empty when the read fails, and the
// reference released once the text is copied.
std::string TextOf(VRtti* object, uint16_t index) {
    VString* text = nullptr;
    if (!SvrGetPropValue(object, ClassId::VRedCoord, index, &text) || !text) return "";
    std::string value = text->GetText();
    text->Release();
    return value;
}

// Copies values out and gives the object back to the database, so the result stays usable after
// the list or database is gone. An id that yields no object leaves a record with just the id set.
ExportedRecord ReadRecord(VDB* database, int32_t id) {
    ExportedRecord record;
    record.id = id;
    VObject* object = database->GetObject(id, 0);
    if (!object) return record;
    record.classId = object->GetMetaClass()->GetId();
    auto* rtti = static_cast<VRtti*>(object);
    // The class id must match exactly. A record of another class keeps its id and class id, and
    // its texts stay empty.
    if (record.classId == ClassId::VRedCoord) {
        record.pointId = TextOf(rtti, RedCoordProp::PointId);
        record.featureCode = TextOf(rtti, RedCoordProp::FeatureCode);
        SvrGetPropValue(rtti, ClassId::VRedCoord, RedCoordProp::XYZ, record.xyz);
        SvrGetPropValue(rtti, ClassId::VRedCoord, RedCoordProp::LLH, record.llh);
    }
    database->ReleaseObject(object);
    return record;
}

// The file types and the call record of every stand-in exporter.
class ExporterPart {
public:
    ExporterPart(uint32_t id, std::vector<const char*> descriptions)
        : id_(id), types_(XebCreateLinkList(sizeof(FileTypeEntry), kFileTypeListGrowth)) {
        ++gState.created;
        for (const char* description : descriptions) {
            FileTypeEntry entry = {nullptr, nullptr, HeapCopy(description), id};
            types_->AddTail(&entry);
        }
    }
    // Stops short of deleting anything itself, because this part is a member of the exporter. The
    // exporter calls it first and then deletes itself.
    void Free() {
        Record("Destroy", "");
        ++gState.destroyed;
        for (XebListNode* node = types_->GetHead(); node; node = node->next)
            _free(static_cast<FileTypeEntry*>(XebNodeElement(node))->description);
        types_->Destroy();
    }
    VLinkList* Types(void* arguments) {
        const char* folder = arguments ? *static_cast<const char* const*>(arguments) : nullptr;
        Record("GetFileTypes", folder ? folder : "<none>");
        return types_;
    }
    // Does the recording for both exporter classes. The list is read during the call because the
    // caller may discard it afterwards; with no list or no database the records stay empty.
    uint32_t Export(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                    VProgress* progress, VString** profile) {
        ExportStandInCall call;
        call.converter = id_;
        call.path = entry && entry->extension ? entry->extension : "<none>";
        call.description = entry && entry->description ? entry->description : "<none>";
        call.database = database;
        call.list = list;
        call.listId = IdOf(list);
        call.project = project;
        call.progress = progress;
        // The profile comes as the address of a string pointer, so both the address and the
        // pointer behind it are checked.
        call.profile = profile && *profile ? (*profile)->GetText() : "<none>";
        if (list && database) {
            // NextId takes no argument, so the list itself keeps the position. All ids are
            // gathered before any object is loaded, so that loading cannot disturb the walk.
            std::vector<int32_t> ids;
            for (int32_t id = list->FirstId(); id != kNullObjectId; id = list->NextId())
                ids.push_back(id);
            for (int32_t id : ids)
                call.records.push_back(ReadRecord(database, id));
        }
        gState.exports.push_back(call);
        Record("Export", call.path);
        return 1;
    }
    void Record(const char* operation, const std::string& argument) {
        gState.calls.push_back(Hex(id_) + ":" + operation + "(" + argument + ")");
    }

private:
    uint32_t id_;
    VLinkList* types_;
};

class StandInVqx57Exporter final : public VExpVQX57 {
public:
    StandInVqx57Exporter() : part_(ClassId::VExpVQX57, {"VQX 57 Files (*.VQX)|*.VQX|"}) {}
    bool Copy(VObject*) override { return false; }
    void Destroy() override {
        part_.Free();
        delete this;
    }
    VMetaClass* GetMetaClass() override { return gVqx57ExporterMeta; }
    VLinkList* GetFileTypes(void* arguments) override { return part_.Types(arguments); }
    uint32_t Export(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                    VProgress* progress, VString** profile) override {
        return part_.Export(entry, database, list, project, progress, profile);
    }
    // Logs the book's name, or empty brackets for a null book. Its place in the log shows whether
    // it came before or after Export.
    void SetFieldBook(VFieldBook* fieldBook) override { part_.Record("SetFieldBook", NameOf(fieldBook)); }
    VObject* Impl() override { return this; }

private:
    ExporterPart part_;
};

// An exporter without SetFieldBook: the slot after Export is its Impl, which records a call
// that no one should make.
class StandInPlainExporter final : public VExport {
public:
    StandInPlainExporter(uint32_t id, VMetaClass** meta, std::vector<const char*> descriptions)
        : part_(id, descriptions), meta_(meta) {}
    bool Copy(VObject*) override { return false; }
    void Destroy() override {
        part_.Free();
        delete this;
    }
    VMetaClass* GetMetaClass() override { return *meta_; }
    VLinkList* GetFileTypes(void* arguments) override { return part_.Types(arguments); }
    uint32_t Export(FileTypeEntry* entry, VDB* database, VDBContainerBase* list, VProject* project,
                    VProgress* progress, VString** profile) override {
        return part_.Export(entry, database, list, project, progress, profile);
    }
    // Has to stay the first new virtual function of this class, since that is what puts it in the
    // slot right after those of VExport. A mistaken SetFieldBook call then shows up in the log as
    // "Impl()".
    virtual VObject* Impl() {
        part_.Record("Impl", "");
        return this;
    }

private:
    ExporterPart part_;
    VMetaClass** meta_;
};

// The factories call this before they decide whether to refuse, so the owner is noted even when no
// converter results. A null record adds nothing, which leaves owners shorter than the number of
// factory calls.
void NoteOwner(void* record) {
    if (record) gState.owners.push_back(static_cast<VXchange::Ctor*>(record)->owner);
}

VObject* CreateVqxImporter(uint32_t, void* record) {
    NoteOwner(record);
    // Refusing happens before the constructor runs, so the created count stays as it was.
    if (gState.refuseCreation) return nullptr;
    return new StandInImporter(ClassId::VImpVQX, &gVqxImporterMeta, {"VQX Files (*.VQX)|*.VQX|"});
}

VObject* CreateTextImporter(uint32_t, void* record) {
    NoteOwner(record);
    if (gState.refuseCreation) return nullptr;
    return new StandInImporter(ClassId::VImpTDF, &gTextImporterMeta,
                               {"Road Stations (*.TXT) |*.TXT|", "Level Runs (*.LEV) |*.LEV|"});
}

VObject* CreateVqx57Exporter(uint32_t, void* record) {
    NoteOwner(record);
    if (gState.refuseCreation) return nullptr;
    return new StandInVqx57Exporter();
}

VObject* CreateTextExporter(uint32_t, void* record) {
    NoteOwner(record);
    if (gState.refuseCreation) return nullptr;
    return new StandInPlainExporter(ClassId::VExpTDF, &gTextExporterMeta,
                                    {"Road Text (*.TXT) |*.TXT|", "Cross Sections (*.CSV) |*.CSV|"});
}

VObject* CreateReducedExporter(uint32_t, void* record) {
    NoteOwner(record);
    if (gState.refuseCreation) return nullptr;
    return new StandInPlainExporter(ClassId::VExpRED57, &gReducedExporterMeta,
                                    {"VQX-57 Reduced Coordinate Files (*.VQX)|*.VQX|"});
}

// Gives null whatever refuseCreation says. Unlike the abstract importer, whose factory is null,
// this class has a factory that can be called, and the owner is still noted.
VObject* CreateNothing(uint32_t, void* record) {
    NoteOwner(record);
    return nullptr;
}

ClassDescriptor gXchangeClass =
    DescribeClass(ClassId::VXchange, ClassId::VObject, "VXchange", 0, nullptr, cfPublic);
ClassDescriptor gImportClass =
    DescribeClass(ClassId::VImport, ClassId::VXchange, "VImport", 0, nullptr, cfPublic);
ClassDescriptor gExportClass =
    DescribeClass(ClassId::VExport, ClassId::VXchange, "VExport", 0, nullptr, cfPublic);
ClassDescriptor gVqx57ExporterClass =
    DescribeClass(ClassId::VExpVQX57, ClassId::VExport, "VExpVQX57", 0, CreateVqx57Exporter);
ClassDescriptor gTextExporterClass =
    DescribeClass(ClassId::VExpTDF, ClassId::VExport, "VExpTDF", 0, CreateTextExporter);
ClassDescriptor gReducedExporterClass =
    DescribeClass(ClassId::VExpRED57, ClassId::VExport, "VExpRED57", 0, CreateReducedExporter);
ClassDescriptor gVqxImporterClass =
    DescribeClass(ClassId::VImpVQX, ClassId::VImport, "VImpVQX", 0, CreateVqxImporter);
ClassDescriptor gTextImporterClass =
    DescribeClass(ClassId::VImpTDF, ClassId::VImport, "VImpTDF", 0, CreateTextImporter);
// Has no factory, like the three base classes, but is described without cfPublic.
ClassDescriptor gAbstractImporterClass =
    DescribeClass(kAbstractImporter, ClassId::VImport, "VImpAbstract", 0, nullptr);
ClassDescriptor gRefusingImporterClass =
    DescribeClass(kRefusingImporter, ClassId::VImport, "VImpRefusing", 0, CreateNothing);

// Each base stands before the classes built on it: VXchange, then VImport and its importers, then
// VExport and its exporters. Classes that make no objects have no metaclass pointer to fill, so
// theirs is null.
ClassRegNode gClassNodes[] = {
    {nullptr, nullptr, &gXchangeClass},
    {nullptr, nullptr, &gImportClass},
    {nullptr, &gVqxImporterMeta, &gVqxImporterClass},
    {nullptr, nullptr, &gAbstractImporterClass},
    {nullptr, &gTextImporterMeta, &gTextImporterClass},
    {nullptr, nullptr, &gRefusingImporterClass},
    {nullptr, nullptr, &gExportClass},
    {nullptr, &gVqx57ExporterMeta, &gVqx57ExporterClass},
    {nullptr, &gTextExporterMeta, &gTextExporterClass},
    {nullptr, &gReducedExporterMeta, &gReducedExporterClass},
};
SvrClassServerTable gServer(0, gClassNodes);

} // namespace

extern "C" ClassServerInfo* __stdcall GetClassServerInfo(ClassServerInfo* info) {
    return gServer.Fill(info);
}

// The state lives in this module, so the pointer is good only while the module stays loaded.
extern "C" ConverterStandInState* ConverterStandIn() {
    return &gState;
}

// Assigns over the same object, so pointers already obtained from ConverterStandIn stay valid.
// Logs, counts and refuseCreation all return to their defaults. Destroy converters first: one that
// outlives the reset leaves created at 0 and destroyed at 1.
extern "C" void ResetConverterStandIns() {
    gState = ConverterStandInState();
}
