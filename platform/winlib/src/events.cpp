// Response table look-up and dispatch.
#include "winlib/events.h"

// Matches an event against a response table and records the entry and object that Dispatch later
// calls. The first match in table order wins. The notification code counts only for the three
// notify kinds; a command matches on kind and key alone.
bool TEventInfo::SearchEntries(TEventHandler* owner, const TResponse* table, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const TResponse& candidate = table[i];
        if (candidate.kind != kind || candidate.key != key) continue;
        if ((kind == TEventKind::ChildNotify || kind == TEventKind::Notify ||
             kind == TEventKind::OwnNotify) &&
            candidate.code != code)
            continue;
        entry = &candidate;
        object = owner;
        return true;
    }
    return false;
}

bool TEventHandler::Find(TEventInfo&) {
    return false;
}

LRESULT TEventHandler::Dispatch(const TEventInfo& event, WPARAM wParam, LPARAM lParam,
                                TCommandEnabler* enabler) {
    // An event that no search has matched yields 0.
    if (!event.entry || !event.object) return 0;
    return event.entry->thunk(*event.object, TEventArgs{wParam, lParam, enabler});
}
