// Helpers the benchmarks share: a wall clock in seconds, a host folder named by an environment
// variable as a Windows path, and the object ids and new lists of a store.
#pragma once

#include <windows.h>

#include <string>

#include "dbstore/dbstore.h"
#include "objserver/objserver.h"

namespace bench {

inline double Now() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The host path in the variable (on Wine's drive Z:), or the fallback when it is not set.
inline std::string WindowsPath(const char* variable, const char* fallback) {
    char value[1024];
    DWORD length = GetEnvironmentVariableA(variable, value, sizeof value);
    std::string path = (length == 0 || length >= sizeof value) ? fallback : std::string("Z:") + value;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

inline int32_t IdOf(VObject* object) {
    int32_t id = kNullObjectId;
    if (object) SvrGetPropValue(static_cast<VRtti*>(object), ClassId::VDBObject, dpObjectId, &id);
    return id;
}

// A new empty container of the class in the store; its id.
inline int32_t NewList(VDB* db, uint32_t classId) {
    VObject* list = db->CreateContainer(classId, nullptr);
    int32_t id = IdOf(list);
    if (list) db->ReleaseObject(list);
    return id;
}

} // namespace bench
