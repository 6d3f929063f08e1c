// Helpers the benchmarks share: a wall clock in seconds, a host folder named by an environment
// variable as a Windows path, and the object ids and new lists of a store.
#pragma once

#include <windows.h>

#include <string>

#include "dbstore/dbstore.h"
#include "objserver/objserver.h"
#include "recschema/project.h"
#include "testkit.h"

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

// A fresh scratch folder for a benchmark's project: on the host's memory file system when it
// has one (so the store's durable writes do not time the disk), else the fallback.
inline std::string ScratchFolder(const std::string& stem, const std::string& fallback, bool* memory) {
    *memory = GetFileAttributesA("Z:\\dev\\shm") != INVALID_FILE_ATTRIBUTES;
    const std::string folder = *memory ? "Z:\\dev\\shm\\" + stem : fallback;
    testkit::RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// A new project "Bench.TPQ" in the store with its three lists; the profile file name stays
// the caller's.
inline VProject* NewProject(VDB* db, VString* profile) {
    VString* name = SvrCreateStringW("Bench.TPQ", 0, -1);
    VProject::Ctor record = {{0},
                             name,
                             1,
                             NewList(db, ClassId::VFBList),
                             NewList(db, ClassId::VPointList),
                             NewList(db, ClassId::VViewList),
                             db,
                             profile};
    VProject* project = static_cast<VProject*>(db->CreateContainer(ClassId::VProject, &record));
    name->Release();
    return project;
}

} // namespace bench
