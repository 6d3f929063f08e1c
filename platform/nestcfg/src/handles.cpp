// The handle table. It is allocated once and never freed, so objects that outlive the
// library's static objects (a document never closed) can still unregister safely.
#include "handles.h"

#include <unordered_map>

namespace nestcfg {

namespace {

struct HandleTable {
    uint32_t next = 1;
    std::unordered_map<uint32_t, Handled*> objects;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

} // namespace

Handled::Handled(HandleKind kind) : kind_(kind) {
    HandleTable& table = Table();
    handle_ = table.next++;
    table.objects.emplace(handle_, this);
}

Handled::~Handled() {
    Table().objects.erase(handle_);
}

Handled* FindHandled(uintptr_t handle, HandleKind kind) {
    HandleTable& table = Table();
    auto found = table.objects.find(uint32_t(handle));
    if (found == table.objects.end() || found->second->Kind() != kind) return nullptr;
    return found->second;
}

} // namespace nestcfg
