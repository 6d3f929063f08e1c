// ClassServer: the object server's record of one class-server library, with its
// registration, use counting and demand loading, and the process-wide server list and the
// cache of the three most recently released demand-loaded servers.
//
// A demand-loaded server is unloaded (no module, factories cleared), in use (use count above
// 0, not cached) or cached (use count 0, in one of the three cache slots). Creating the first
// object of its classes moves it to in use, loading it when it was unloaded; deleting the
// last moves it to cached; being pushed out of the last slot unloads it.
#pragma once

#include "objserver/classserver.h"

namespace objsvr {

class MetaClass;

class ClassServer final : public VClassServer {
public:
    // A record of a loaded library; none when memory runs out.
    static ClassServer* Create(HMODULE module, GetClassServerInfoProc entry, uint32_t flags);
    void Free();

    VClassServer* GetNext() override { return next_; }
    uint32_t GetFlags() override { return flags_; }
    const char* GetFileName() override { return fileName_; }
    uint32_t GetMetaClassCount() override { return metaClassCount_; }
    VMetaClass* GetFirstMetaClass() override;
    VString* LoadString(uint32_t id) override;

    // Registers the server's enumerations and classes (first load only); a demand-loaded
    // server then goes into the cache.
    void Register();
    // Before every object creation: loads an unloaded demand-loaded server at use count 0,
    // then counts one use. False when the server cannot be loaded.
    bool AddUse();
    // After every object deletion (or a creation that yielded nothing).
    void ReleaseUse();
    bool IsDemandLoaded() const { return flags_ != 0; }
    bool IsLoaded() const { return module_ != nullptr; }
    HMODULE Module() const { return module_; }
    // Frees the library of a loaded demand-loaded server after clearing its factories and
    // announcing the unloading (hook 2).
    void Unload();

    void AppendMetaClass(MetaClass* meta);

    ClassServer* next_ = nullptr;

private:
    bool Load();
    void Rebind();
    void RegisterEnumerations(const ClassServerInfo& info, bool* outOfMemory);
    void RegisterClasses(ClassRegNode* list, bool* outOfMemory);

    HMODULE module_ = nullptr;
    GetClassServerInfoProc entry_ = nullptr;
    char* fileName_ = nullptr;
    uint32_t flags_ = 0;
    uint32_t useCount_ = 0;
    MetaClass* firstMeta_ = nullptr;
    MetaClass* lastMeta_ = nullptr;
    uint32_t metaClassCount_ = 0;
    uint32_t idCounterAtRegistration_ = 0; // the fresh-id counter before this server's fresh ids
};

// The server list, in order of loading (the object server's own record first).
ClassServer* FirstServer();
void AppendServer(ClassServer* server);
bool IsListedServer(const void* server);
void FreeAllServers();

// The cache of released demand-loaded servers: slot 0 the most recent.
void CachePut(ClassServer* server);
void CacheTakeOut(ClassServer* server);
void CacheFlush();

// The next fresh class id of a counter (the process-wide one when none is given); 0 when the
// counter has run out.
uint32_t NewClassId(uint32_t* counter = nullptr);
uint32_t FreshIdCounter();

// Loads one library named by a full path and registers it; skips it silently when it cannot be
// loaded, has no GetClassServerInfo or reports a version above 512.
void LoadClassServer(const char* path);
// LoadLibraryA without the system's error boxes; on failure the cache is flushed and the load
// tried once more.
HMODULE LoadLibraryWithRetry(const char* path);

} // namespace objsvr
