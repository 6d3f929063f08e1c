// CFBList: the project's field-book list (class 0x4318), keyed on the field books' record
// numbers.
#include "recschema/lists.h"

#include "documents/listclass.h"
#include "documents/schematext.h"
#include "documents/storeaccess.h"
#include "recschema/fieldbook.h"

#include "baselib/readable.h"

#include <errno.h>
#include <stdlib.h>

namespace {

// A record number given as decimal text, such as the editor's "3"; blanks around it are
// allowed, a sign or anything else is not.
bool ParseRecordNumber(const void* value, uint32_t* number) {
    const char* text = static_cast<const char*>(value);
    if (!XebReadable(text, 1)) return false;
    while (*text == ' ')
        ++text;
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long parsed = strtoul(text, &end, 10);
    while (*end == ' ')
        ++end;
    if (*end != '\0' || errno == ERANGE) return false;
    *number = static_cast<uint32_t>(parsed);
    return true;
}

class CFBList final : public ListClass<CFBList, VFBList> {
public:
    explicit CFBList(bool) {
        AddKey(SchemaText(SchemaString::RecNumKey).c_str(), 2, ClassId::VFieldBook,
               FieldBookProp::RecordNumber, vtUInt32, 4);
    }

    // The first member, in the order of the active index, whose record number the text gives;
    // 0 when there is none.
    int32_t FindByKey(const void* value) override {
        uint32_t wanted = 0;
        VDB* database = DatabaseOf(this);
        if (!database || !ParseRecordNumber(value, &wanted)) return 0;
        for (int32_t id = FirstId(); id != kNullObjectId; id = NextId()) {
            uint32_t number = 0;
            if (ReadMemberValue(database, id, ClassId::VFieldBook, FieldBookProp::RecordNumber, &number) &&
                number == wanted)
                return id;
        }
        return 0;
    }
};

SchemaClassRegistration gRegistration(BindingOf<CFBList>(ClassId::VFBList));

} // namespace
