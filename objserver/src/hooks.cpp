// The hook chain: numbered messages reach every hook registered for that message or for all.
//
// Hooks are called synchronously and may themselves write properties, send messages (nested
// walks) and add or remove hooks. A node removed during a walk is only marked; it is freed
// when the outermost walk ends, so no walk steps through a freed node. Nodes appended during a
// walk are reached by the same walk.
#include "objserver/objects.h"

#include "objectaccess.h"

#include <new>

namespace {

struct SvrHook {
    VServerHook* hook;
    uint32_t filter; // the message, or hmAll
    SvrHook* next;
    uint32_t removed;
};

SvrHook* gFirst = nullptr;
SvrHook* gLast = nullptr;
bool gWalking = false;
bool gPending = false; // some node is marked removed

SvrHook* FindLive(VServerHook* hook, uint32_t message) {
    for (SvrHook* node = gFirst; node; node = node->next)
        if (!node->removed && node->hook == hook && node->filter == message) return node;
    return nullptr;
}

void FreeRemoved() {
    SvrHook* previous = nullptr;
    for (SvrHook* node = gFirst; node;) {
        SvrHook* next = node->next;
        if (node->removed) {
            if (previous)
                previous->next = next;
            else
                gFirst = next;
            if (gLast == node) gLast = previous;
            delete node;
        } else {
            previous = node;
        }
        node = next;
    }
    gPending = false;
}

} // namespace

bool SvrAddHook(VServerHook* hook, uint32_t message) {
    if (!objsvr::ReadableObject(hook, 1) || FindLive(hook, message)) return false;
    SvrHook* node = new (std::nothrow) SvrHook{hook, message, nullptr, 0};
    if (!node) return false;
    if (gLast)
        gLast->next = node;
    else
        gFirst = node;
    gLast = node;
    return true;
}

void SvrRemoveHook(VServerHook* hook, uint32_t message) {
    if (!objsvr::ReadableObject(hook, 1)) return;
    SvrHook* node = FindLive(hook, message);
    if (!node) return;
    node->removed = 1;
    gPending = true;
    if (!gWalking) FreeRemoved();
}

void SvrCallHookChain(uint32_t message, void* data) {
    bool outer = !gWalking;
    gWalking = true;
    for (SvrHook* node = gFirst; node; node = node->next)
        if (!node->removed && (node->filter == hmAll || node->filter == message))
            node->hook->OnMessage(message, data);
    if (outer) {
        gWalking = false;
        if (gPending) FreeRemoved();
    }
}

void SvrSendInsertedMessage(VObject* container, VObject* item) {
    ContainerMessage message = {container, item};
    SvrCallHookChain(hmInserted, &message);
}

void SvrSendRemovingMessage(VObject* container, VObject* item) {
    ContainerMessage message = {container, item};
    SvrCallHookChain(hmRemoving, &message);
}

void SvrSendBeginBlockMessage(void* data) {
    SvrCallHookChain(hmBeginBlock, data);
}
void SvrSendEndBlockMessage(void* data) {
    SvrCallHookChain(hmEndBlock, data);
}
