// The field book header editor: its four rows and their texts, and its registration.
#include "fbheader.h"

#include <stdio.h>

#include <string>

#include "dbstore/dbstore.h"
#include "fbinterface.h"
#include "fbtab.h"
#include "objserver/classdescription.h"
#include "objserver/classids.h"
#include "objserver/classserver.h"
#include "objserver/metaclass.h"
#include "objserver/objserver.h"
#include "recschema/fieldbook.h"
#include "treekit/treekit.h"

namespace {

constexpr unsigned kStringFbkSettings = 1016;
// Texts of the record schema's string table.
constexpr unsigned kSchemaRefraction014 = 9306;
constexpr unsigned kSchemaRefraction020 = 9307;
constexpr unsigned kSchemaNo = 9312;
constexpr unsigned kSchemaYes = 9313;

constexpr int kHeaderRows = 4;

VMetaClass* gHeaderMeta = nullptr;

// Falls back to standIn when the metaclass, its class server or the string is missing, or when the
// loaded text is empty. The text is copied before the loaded string is released, since it is read
// through that object.
std::string SchemaString(unsigned id, const char* standIn) {
    VMetaClass* meta = SvrGetMetaClass(ClassId::VFieldBook);
    VClassServer* server = meta ? meta->GetClassServer() : nullptr;
    VString* loaded = server ? server->LoadString(id) : nullptr;
    std::string text = loaded && loaded->GetText()[0] ? loaded->GetText() : standIn;
    if (loaded) loaded->Release();
    return text;
}

class CFBHeader final : public VFBHeader {
public:
    explicit CFBHeader(const Ctor* record) {
        if (record) {
            page_ = record->Page;
            database_ = record->Database;
        }
    }
    bool Copy(VObject* source) override {
        // The metaclass comparison makes the downcast below valid. The copy then works on the same
        // page and database as its source.
        if (!source || source->GetMetaClass() != gHeaderMeta) return false;
        auto* other = static_cast<CFBHeader*>(static_cast<VFBHeader*>(source));
        page_ = other->page_;
        database_ = other->database_;
        return true;
    }
    void Destroy() override { delete this; }
    VMetaClass* GetMetaClass() override { return gHeaderMeta; }
    bool Persist(VPersistStream*) override { return true; }
    // The header offers no properties of its own, so reading, writing and validating are refused
    // whatever class and index are asked for.
    bool GetProp(uint32_t, uint16_t, uint32_t, uint32_t, void*) override { return false; }
    bool SetProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return false; }
    bool ValidateProp(uint32_t, uint16_t, uint32_t, uint32_t, const void*) override { return false; }
    void PropChanged(uint32_t, uint16_t, uint32_t, uint32_t) override {}
    int32_t GetPropInfo(uint32_t, uint16_t, void*) override { return 0; }
    void* GetDataBlock(uint32_t) override { return nullptr; }
    // A missing page counts as empty too, which is why AddHeaderRows tests page_ separately before
    // using it.
    bool IsPageEmpty() override { return !page_ || page_->GetRowCount() == 0; }
    bool AddHeaderRows() override;
    bool FillHeaderRows() override;
    virtual VObject* Impl() { return this; }

private:
    FBTab* page_ = nullptr;
    VDB* database_ = nullptr;
};

// Works just on an empty page, so that the rows added here get the numbers 0 to 3 that
// FillHeaderRows writes to. On a page that already has rows it returns false and changes nothing.
bool CFBHeader::AddHeaderRows() {
    if (!page_ || !IsPageEmpty()) return false;
    bool titled = page_->ColumnCount() > 1;
    for (int i = 0; i < kHeaderRows; ++i) {
        int row = int(page_->SendMessage(TKM_ADDROW, 0, reinterpret_cast<LPARAM>("")));
        if (row < 0) return false;
        // Row 0 is the title at level 0; rows 1 to 3 hang below it at level 1.
        page_->SendMessage(TKM_SETLEVEL, WPARAM(row), i == 0 ? 0 : 1);
        page_->AttachRowBinding(row, reinterpret_cast<ItemDescr*>(new FBItemDescr{0, 0, nullptr, 0, 0, 1}));
        if (i == 0 && titled) {
            page_->SetCellText(row, 1, EditorString(kStringFbkSettings).c_str());
            page_->SetCellFont(row, 1, page_->GetBoldFont());
        }
    }
    return FillHeaderRows();
}

// Reads the settings from the field book record on each call, so it can also rewrite the texts of
// rows that are already there.
bool CFBHeader::FillHeaderRows() {
    VObject* object = database_ && page_ ? database_->GetObject(page_->GetFieldBookId(), 0) : nullptr;
    if (!object) return false;
    VRtti* book = static_cast<VRtti*>(object);
    auto flag = [book](uint16_t index) {
        uint32_t value = 0;
        SvrGetPropValue(book, ClassId::VFieldBook, index, &value);
        return value != 0;
    };
    auto yesNo = [&](uint16_t index) {
        return flag(index) ? SchemaString(kSchemaYes, "Yes") : SchemaString(kSchemaNo, "No");
    };
    double scale = 0;
    SvrGetPropValue(book, ClassId::VFieldBook, FieldBookProp::ScaleFactor, &scale);
    char scaleText[64];
    // Sixteen characters wide with eight decimals: a scale of 1 becomes six spaces followed by
    // 1.00000000.
    snprintf(scaleText, sizeof scaleText, "%16.8lf", scale);
    struct Text {
        int row, column;
        unsigned label;
        std::string value;
    };
    // The values are worked out while the book is still held. The release below must stay after
    // this table, because yesNo and flag read through book.
    const Text texts[] = {
        {1, 3, 1022, yesNo(FieldBookProp::AtmosphereCorr)},
        {1, 4, 1024, yesNo(FieldBookProp::SeaLevelCorr)},
        {2, 3, 1023, yesNo(FieldBookProp::CurvRefractionCorr)},
        {2, 4, 1041, yesNo(FieldBookProp::IncludeElevation)},
        {3, 3, 1025,
         flag(FieldBookProp::RefractionConstant) ? SchemaString(kSchemaRefraction020, "0.20")
                                                 : SchemaString(kSchemaRefraction014, "0.14")},
        {3, 4, 1042, scaleText},
    };
    database_->ReleaseObject(object);
    int columns = page_->ColumnCount();
    // Texts for a column or row the page lacks are skipped: with four columns, column 4 does not
    // exist and just the column 3 texts are written.
    for (const Text& text : texts)
        if (text.column < columns && text.row < page_->GetRowCount())
            page_->SetCellText(text.row, text.column, (EditorString(text.label) + text.value).c_str());
    return true;
}

VObject* CreateHeader(uint32_t defaultFlag, void* creationRecord) {
    // With a non-zero default flag the creation record is ignored, giving a header without page or
    // database, whose two row methods return false.
    auto* record = defaultFlag ? nullptr : static_cast<const VFBHeader::Ctor*>(creationRecord);
    return (new CFBHeader(record))->Impl();
}

ClassDescriptor gHeaderClass =
    DescribeClass(ClassId::VFBHeader, ClassId::VRtti, "VFBHeader", 0, CreateHeader);
ClassRegNode gHeaderNodes[] = {{nullptr, &gHeaderMeta, &gHeaderClass}};

} // namespace

void LinkHeaderEditor(SvrRegistrationLists& lists) {
    SvrLinkClassTable(lists, gHeaderNodes);
}
