// Module strings with stand-ins.
#include "moduletext.h"

std::string ModuleText(const TModule& module, unsigned id, const char* standIn) {
    std::string text = module.LoadString(id);
    return text.empty() && standIn ? std::string(standIn) : text;
}
