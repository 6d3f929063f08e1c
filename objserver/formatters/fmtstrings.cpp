/*
 * Fetches formatter texts by id from the module's own string table and hands text on as VString
 * objects; the single-character lookup builds on the string lookup.
 */
#include "fmtstrings.h"
#include "baselib/modulestring.h"

#include "src/module.h"

#include <windows.h>

namespace objsvr {
namespace fmt {

std::string LoadText(uint32_t id) {
    return baselib::LoadModuleString(OwnModule(), id);
}

char LoadChar(uint32_t id) {
    std::string text = LoadText(id);
    return text.empty() ? 0 : text[0];
}

VString* NewString(const std::string& text) {
    return SvrCreateStringA(text.c_str(), 0, -1);
}

const char* NullValueText() {
    return NullText();
}

} // namespace fmt
} // namespace objsvr
