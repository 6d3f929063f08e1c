// The converters' texts and warning boxes.
#include "texts.h"

#include "baselib/modulestring.h"
#include "framework/messagebox.h"
#include "objserver/objserver.h"

namespace xchange {

namespace {

// The module whose string table holds the texts: the one this code is linked into.
HMODULE OwnModule() {
    return baselib::ThisModule();
}

} // namespace

std::string OwnText(unsigned id) {
    return baselib::LoadModuleString(OwnModule(), id);
}

std::string SchemaText(unsigned id) {
    VMetaClass* note = SvrGetMetaClass(ClassId::VRecNote);
    VClassServer* server = note ? note->GetClassServer() : nullptr;
    VString* text = server ? server->LoadString(id) : nullptr;
    if (!text) return std::string();
    std::string value = text->GetText();
    text->Release();
    return value;
}

void Warn(HWND owner, const std::string& text) {
    SWarningBox(owner, text.c_str());
}

} // namespace xchange
