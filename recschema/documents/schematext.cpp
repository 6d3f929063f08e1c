// Texts of the record schema's string table.
#include "documents/schematext.h"

#include "server/registration.h"

#include "baselib/modulestring.h"

namespace {

// The object server loads the schema's labels with a buffer of the same size.
const int kTextBuffer = 1024;

} // namespace

std::string SchemaText(uint16_t id) {
    char text[kTextBuffer];
    int length = baselib::LoadModuleString(SchemaModule(), id, text, kTextBuffer);
    return std::string(text, static_cast<size_t>(length));
}

VString* NewSchemaString(uint16_t id) {
    return SvrCreateStringW(SchemaText(id).c_str(), 0, -1);
}
