// Class-server records: registration of a server's enumerations and classes in passes, use
// counting, demand loading and unloading through the cache of three released servers.
#include "classserverrecord.h"
#include "baselib/modulestring.h"

#include "objserver/classids.h"
#include "objserver/objects.h"
#include "objserver/vstring.h"

#include "baselib/file.h"
#include "baselib/readable.h"
#include "enuminfo.h"
#include "metaclass.h"
#include "text.h"

#include <new>
#include <string.h>

namespace objsvr {

namespace {

ClassServer* gFirstServer = nullptr;
ClassServer* gLastServer = nullptr;
constexpr int kCacheSlots = 3;
ClassServer* gCache[kCacheSlots] = {};
uint32_t gFreshIds = ClassId::kFirstFresh;

// A registration list of a class server is static data of that server: it is walked only as
// far as its nodes and descriptors can be read, and never beyond this many nodes (a list
// that loops back on itself ends there).
constexpr uint32_t kMostNodes = 65535;

bool ReadableNode(const ClassRegNode* node) {
    return XebReadable(node, sizeof *node) && XebReadable(node->Descriptor, sizeof(ClassDescriptor));
}

// The library's "GetClassServerInfo" export, none when it has none.
GetClassServerInfoProc FindEntry(HMODULE module) {
    FARPROC entry = GetProcAddress(module, "GetClassServerInfo");
    return reinterpret_cast<GetClassServerInfoProc>(reinterpret_cast<void (*)()>(entry));
}

void WriteSlot(VMetaClass** slot, MetaClass* meta) {
    if (slot && XebWritable(slot, sizeof *slot)) *slot = meta;
}

} // namespace

ClassServer* ClassServer::Create(HMODULE module, GetClassServerInfoProc entry, uint32_t flags) {
    ClassServer* server = new (std::nothrow) ClassServer();
    if (!server) return nullptr;
    char name[MAX_PATH * 2] = "";
    GetModuleFileNameA(module, name, sizeof name);
    server->fileName_ = CopyText(name);
    if (!server->fileName_) {
        delete server;
        return nullptr;
    }
    server->module_ = module;
    server->entry_ = entry;
    server->flags_ = flags;
    return server;
}

void ClassServer::Free() {
    delete[] fileName_;
    delete this;
}

VMetaClass* ClassServer::GetFirstMetaClass() {
    return firstMeta_;
}

VString* ClassServer::LoadString(uint32_t id) {
    constexpr uint32_t kRoom = 500;
    VString* text = SvrCreateStringMinLen(kRoom);
    if (!text) return nullptr;
    if (char* buffer = text->GetBuffer(kRoom)) {
        baselib::LoadModuleString(module_, id, buffer, kRoom);
        text->ReleaseBuffer();
    }
    return text;
}

void ClassServer::AppendMetaClass(MetaClass* meta) {
    meta->SetNextOfServer(nullptr);
    if (lastMeta_)
        lastMeta_->SetNextOfServer(meta);
    else
        firstMeta_ = meta;
    lastMeta_ = meta;
    ++metaClassCount_;
}

void ClassServer::Register() {
    ClassServerInfo info = {};
    entry_(&info);
    bool outOfMemory = false;
    RegisterEnumerations(info, &outOfMemory);
    if (!outOfMemory) RegisterClasses(info.ClassList, &outOfMemory);
    if (IsDemandLoaded()) CachePut(this);
}

void ClassServer::RegisterEnumerations(const ClassServerInfo& info, bool* outOfMemory) {
    uint32_t walked = 0;
    for (const EnumRegNode* node = info.EnumList; node && walked < kMostNodes; node = node->Next, ++walked) {
        if (!XebReadable(node, sizeof *node) || !XebReadable(node->Descriptor, sizeof(EnumDescriptor)))
            return;
        if (FindEnum(node->Descriptor->EnumId)) continue; // the first registration stays
        EnumInfo* info = EnumInfo::Build(*node->Descriptor, module_);
        if (!info) {
            *outOfMemory = true;
            return;
        }
        AppendEnum(info);
    }
}

// Passes over the nodes in list order until a pass registers nothing more: a class is made
// once its base is registered, if the base is of this server or public and has the expected
// version. Nodes whose base never comes stay unregistered without a message.
void ClassServer::RegisterClasses(ClassRegNode* list, bool* outOfMemory) {
    idCounterAtRegistration_ = gFreshIds;
    uint32_t count = 0;
    for (ClassRegNode* node = list; node && count < kMostNodes && ReadableNode(node); node = node->Next) {
        if (node->Descriptor->ClassId == 0) node->Descriptor->ClassId = NewClassId();
        ++count;
    }
    if (count == 0) return;
    bool* done = new (std::nothrow) bool[count]();
    if (!done) {
        *outOfMemory = true;
        return;
    }

    uint32_t left = count;
    for (bool progress = true; left > 0 && progress && !*outOfMemory;) {
        progress = false;
        uint32_t i = 0;
        for (ClassRegNode* node = list; i < count; node = node->Next, ++i) {
            if (done[i]) continue;
            const ClassDescriptor& d = *node->Descriptor;
            if (d.ClassId != 0 && !FindMetaClass(d.ClassId)) {
                MetaClass* base = FindMetaClass(d.BaseClassId);
                if (!base) continue; // a later pass, once the base is registered
                if ((base->Server() == this || base->IsPublic()) && base->GetVersion() == d.BaseVersion) {
                    MetaClass* meta = MetaClass::Register(d, this, base, module_);
                    if (!meta) {
                        *outOfMemory = true;
                        break;
                    }
                    WriteSlot(node->MetaClassSlot, meta);
                }
            }
            done[i] = true;
            --left;
            progress = true;
        }
    }
    delete[] done;

    uint32_t i = 0;
    for (ClassRegNode* node = list; i < count; node = node->Next, ++i)
        if (MetaClass* meta = FindMetaClass(node->Descriptor->ClassId)) meta->ResolveReferences();
}

bool ClassServer::AddUse() {
    if (IsDemandLoaded() && useCount_ == 0 && !Load()) return false;
    if (!IsLoaded()) return false;
    ++useCount_;
    return true;
}

void ClassServer::ReleaseUse() {
    if (useCount_ == 0) return;
    if (--useCount_ == 0 && IsDemandLoaded()) CachePut(this);
}

bool ClassServer::Load() {
    if (!IsDemandLoaded()) return true;
    if (module_) {
        CacheTakeOut(this);
        return true;
    }
    HMODULE module = LoadLibraryWithRetry(fileName_);
    if (!module) return false;
    GetClassServerInfoProc entry = FindEntry(module);
    if (!entry) {
        FreeLibrary(module);
        return false;
    }
    module_ = module;
    entry_ = entry;
    Rebind();
    SvrCallHookChain(hmServerLoaded, this);
    return true;
}

// The reloaded library's descriptors hold their initial ids again: fresh ids are handed out
// anew from the counter value this server started with, so they come out the same. Only the
// classes this server registered take its factories back (a class id that another server
// registered first stays that server's).
void ClassServer::Rebind() {
    ClassServerInfo info = {};
    entry_(&info);
    uint32_t counter = idCounterAtRegistration_;
    uint32_t walked = 0;
    for (ClassRegNode* node = info.ClassList; node && walked < kMostNodes && ReadableNode(node);
         node = node->Next, ++walked) {
        ClassDescriptor& d = *node->Descriptor;
        if (d.ClassId == 0) d.ClassId = NewClassId(&counter);
        MetaClass* meta = FindMetaClass(d.ClassId);
        if (!meta || meta->Server() != this) continue;
        WriteSlot(node->MetaClassSlot, meta);
        meta->SetFactory(d.Factory);
    }
}

void ClassServer::Unload() {
    if (!IsDemandLoaded() || !module_) return;
    for (MetaClass* meta = firstMeta_; meta; meta = meta->NextOfServer())
        meta->SetFactory(nullptr);
    SvrCallHookChain(hmServerUnloading, this);
    FreeLibrary(module_);
    module_ = nullptr;
    entry_ = nullptr;
}

ClassServer* FirstServer() {
    return gFirstServer;
}

void AppendServer(ClassServer* server) {
    server->next_ = nullptr;
    if (gLastServer)
        gLastServer->next_ = server;
    else
        gFirstServer = server;
    gLastServer = server;
}

bool IsListedServer(const void* server) {
    for (ClassServer* s = gFirstServer; s; s = s->next_)
        if (s == server) return true;
    return false;
}

void FreeAllServers() {
    while (gFirstServer) {
        ClassServer* next = gFirstServer->next_;
        gFirstServer->Free();
        gFirstServer = next;
    }
    gLastServer = nullptr;
}

void CacheTakeOut(ClassServer* server) {
    for (int slot = 0; slot < kCacheSlots; ++slot) {
        if (gCache[slot] != server) continue;
        for (int later = slot; later + 1 < kCacheSlots; ++later)
            gCache[later] = gCache[later + 1];
        gCache[kCacheSlots - 1] = nullptr;
        return;
    }
}

void CachePut(ClassServer* server) {
    CacheTakeOut(server);
    ClassServer* pushedOut = gCache[kCacheSlots - 1];
    for (int slot = kCacheSlots - 1; slot > 0; --slot)
        gCache[slot] = gCache[slot - 1];
    gCache[0] = server;
    if (pushedOut) pushedOut->Unload();
}

void CacheFlush() {
    ClassServer* cached[kCacheSlots];
    for (int slot = 0; slot < kCacheSlots; ++slot) {
        cached[slot] = gCache[slot];
        gCache[slot] = nullptr;
    }
    for (ClassServer* server : cached)
        if (server) server->Unload();
}

uint32_t NewClassId(uint32_t* counter) {
    uint32_t& value = counter ? *counter : gFreshIds;
    if (value > ClassId::kLastFresh) return 0;
    return value++;
}

uint32_t FreshIdCounter() {
    return gFreshIds;
}

HMODULE LoadLibraryWithRetry(const char* path) {
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA(path);
    if (!module) {
        CacheFlush();
        module = LoadLibraryA(path);
    }
    SetErrorMode(previous);
    return module;
}

void LoadClassServer(const char* path) {
    if (XebGetFileType(path) != XEB_TYPE_FILE) return; // missing, or a folder
    HMODULE module = LoadLibraryWithRetry(path);
    if (!module) return;
    GetClassServerInfoProc entry = FindEntry(module);
    ClassServerInfo info = {};
    if (entry) entry(&info);
    ClassServer* server =
        entry && info.Version <= kSvrVersion ? ClassServer::Create(module, entry, info.Flags) : nullptr;
    if (!server) {
        FreeLibrary(module);
        return;
    }
    AppendServer(server);
    server->Register();
}

} // namespace objsvr

using namespace objsvr;

VClassServer* SvrFirstClassServer() {
    return FirstServer();
}
bool SvrIsValidClassServer(VClassServer* server) {
    return server && IsListedServer(server);
}
uint16_t SvrGetVersion() {
    return kSvrVersion;
}
