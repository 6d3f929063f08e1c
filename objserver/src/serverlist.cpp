// The client calls: reading the class-server list file and loading its libraries in list
// order, and the end of the registry at shut-down.
//
// The list file lies in the object server's folder and names one library a line; a line
// without "\" names a library in that folder. Lines are read through the run-time library's
// text file (at most 260 characters, carriage returns dropped, so a longer line is read as
// several), and lines of fewer than two characters are skipped.
#include "objserver/classserver.h"

#include "baselib/file.h"
#include "baselib/readable.h"
#include "classserverrecord.h"
#include "enuminfo.h"
#include "metaclass.h"
#include "module.h"
#include "text.h"

#include <string.h>

namespace objsvr {

namespace {

bool gClientRegistered = false;

// Lines longer than this are read as several lines.
constexpr int kLineCharacters = 260;

// folder + name into out (MAX_PATH bytes); false when it would not fit.
bool JoinPath(const char* folder, const char* name, char* out) {
    size_t folderLength = strlen(folder), nameLength = strlen(name);
    if (folderLength + nameLength >= MAX_PATH) return false;
    memcpy(out, folder, folderLength);
    memcpy(out + folderLength, name, nameLength + 1);
    return true;
}

void LoadListedServer(char* line) {
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = 0;
    if (length < 2) return;
    if (strchr(line, '\\')) {
        LoadClassServer(line);
        return;
    }
    char path[MAX_PATH];
    if (JoinPath(OwnFolder(), line, path)) LoadClassServer(path);
}

void ReadServerList(const char* listName) {
    char path[MAX_PATH];
    if (!JoinPath(OwnFolder(), listName ? listName : "CLSSVR32.LST", path)) return;
    VTextFile* file = XebOpenTextFile(path, XEB_SHARE_READ);
    if (!file) return;
    char line[kLineCharacters + 1];
    while (file->ReadLine(line, sizeof line) > 0)
        LoadListedServer(line);
    file->Destroy();
}

} // namespace

} // namespace objsvr

using namespace objsvr;

uint32_t SvrRegisterClient(const char* listName) {
    if (!gClientRegistered) {
        gClientRegistered = true;
        if (!listName || ReadableText(listName)) ReadServerList(listName);
    }
    return 1;
}

void SvrUnregisterClient() {
    CacheFlush();
    for (ClassServer* server = FirstServer(); server; server = server->next_)
        if (server->IsDemandLoaded() && server->IsLoaded()) server->Unload();
    FreeAllEnums();
    FreeAllMetaClasses();
    FreeAllServers();
}
