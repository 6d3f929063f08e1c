// Module objects: instance, name, file name and string resources.
#include "winlib/module.h"
#include "baselib/modulestring.h"

#include "winlib/application.h"

// Pairs a name with a module instance and answers questions about that module's file name and
// strings. A missing instance falls back to CurrentInstance.
TModule::TModule(const char* name, HINSTANCE instance)
    : name_(name ? name : ""), instance_(instance ? instance : CurrentInstance()) {}

TModule::~TModule() = default;

std::string TModule::GetFileName() const {
    char path[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(instance_, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut, and 0 means failure; both give an empty string
    // instead of a partial path.
    return std::string(path, length < MAX_PATH ? length : 0);
}

int TModule::LoadString(unsigned id, char* buffer, int size) const {
    return baselib::LoadModuleString(instance_, id, buffer, size);
}

std::string TModule::LoadString(unsigned id) const {
    return baselib::LoadModuleString(instance_, id);
}

HINSTANCE TModule::CurrentInstance() {
    return baselib::ThisModule();
}

TModule& GetCurrentModule() {
    if (TApplication* application = GetApplicationObject()) return *application;
    // Without an application object, callers share this one module, made on first use.
    static TModule module;
    return module;
}
