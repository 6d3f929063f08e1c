// Module objects: instance, name, file name and string resources.
#include "winlib/module.h"

#include "winlib/application.h"

#include <vector>

TModule::TModule(const char* name, HINSTANCE instance)
    : name_(name ? name : ""), instance_(instance ? instance : CurrentInstance()) {}

TModule::~TModule() = default;

std::string TModule::GetFileName() const {
    char path[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(instance_, path, MAX_PATH);
    return std::string(path, length < MAX_PATH ? length : 0);
}

int TModule::LoadString(unsigned id, char* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    return ::LoadStringA(instance_, id, buffer, size);
}

std::string TModule::LoadString(unsigned id) const {
    // A string resource holds at most 65535 characters; most are short.
    char text[1024];
    int length = LoadString(id, text, sizeof text);
    if (length < int(sizeof text) - 1) return std::string(text, length);
    std::vector<char> large(65536);
    length = LoadString(id, large.data(), int(large.size()));
    return std::string(large.data(), length);
}

HINSTANCE TModule::CurrentInstance() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&TModule::CurrentInstance), &module);
    return module;
}

TModule& GetCurrentModule() {
    if (TApplication* application = GetApplicationObject()) return *application;
    static TModule module;
    return module;
}
