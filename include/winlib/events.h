// Response tables: how window messages, commands, command enablers and control
// notifications reach typed handler functions of window and application objects.
//
// A class that handles events keeps one static table of entries and overrides Find, which
// searches that table and then its base class's (Find is defined after the table, where the
// table's size is known):
//
//     class MyDialog : public SDialog {
//         bool Find(TEventInfo& event) override;
//         void CmApply();
//         void CeApply(TCommandEnabler& enabler);
//         void EvSize(UINT type, const TSize& size);
//         static const TResponse Responses[];
//     };
//     const TResponse MyDialog::Responses[] = {
//         OnCommand<&MyDialog::CmApply>(IDC_APPLY),
//         OnCommandEnable<&MyDialog::CeApply>(IDC_APPLY),
//         On<WM_SIZE, &MyDialog::EvSize>(),
//     };
//     bool MyDialog::Find(TEventInfo& event) { return event.Search(this, Responses) || SDialog::Find(event);
//     }
//
// Each entry holds a small function made for its handler that unpacks the message arguments
// into the handler's typed parameters; a handler of the wrong signature does not compile.
#pragma once

#include <windows.h>
#include <stddef.h>
#include <stdint.h>

#include "winlib/geometry.h"

class TEventHandler;
class TCommandEnabler;

enum class TEventKind : uint8_t {
    Message,       // any window message, by its number
    Command,       // WM_COMMAND from a menu, an accelerator or a clicked button, by command id
    CommandEnable, // the question whether a command is enabled, by command id
    ChildNotify,   // WM_COMMAND notification of a child control, by control id and code
    Notify,        // WM_NOTIFY, by control id and notification code
    OwnNotify,     // a control's own WM_COMMAND notification, offered to the control's object
                   // before its parent sees it, by notification code
};

struct TEventArgs {
    WPARAM wParam; // a command's id for Command entries
    LPARAM lParam;
    TCommandEnabler* enabler; // CommandEnable only
};

using TEventThunk = LRESULT (*)(TEventHandler& target, const TEventArgs& args);

struct TResponse {
    TEventKind kind;
    UINT key;  // the message (Message) or the command or control id (all others)
    UINT code; // the notification code (ChildNotify, Notify)
    TEventThunk thunk;
};

// One event being looked up. Search records the matching entry.
struct TEventInfo {
    TEventInfo(TEventKind kind, UINT key, UINT code = 0) : kind(kind), key(key), code(code) {}

    template <size_t N>
    bool Search(TEventHandler* object, const TResponse (&table)[N]) {
        return SearchEntries(object, table, N);
    }
    bool SearchEntries(TEventHandler* object, const TResponse* table, size_t count);

    TEventKind kind;
    UINT key;
    UINT code;
    const TResponse* entry = nullptr; // set when found
    TEventHandler* object = nullptr;  // the object whose table held the entry
};

class TEventHandler {
public:
    // Looks the event up in the class's table and then in its base classes' tables.
    virtual bool Find(TEventInfo& event);
    // Calls the handler that Find recorded.
    LRESULT Dispatch(const TEventInfo& event, WPARAM wParam, LPARAM lParam,
                     TCommandEnabler* enabler = nullptr);

protected:
    TEventHandler() = default;
    ~TEventHandler() = default;
};

namespace winlib_detail {

template <typename Method>
struct MemberOf;
template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...)> {
    using Class = C;
};

template <auto Method>
using HandlerClass = typename MemberOf<decltype(Method)>::Class;

template <auto Method>
LRESULT CommandThunk(TEventHandler& target, const TEventArgs&) {
    (static_cast<HandlerClass<Method>&>(target).*Method)();
    return 0;
}

template <auto Method>
LRESULT CommandIdThunk(TEventHandler& target, const TEventArgs& args) {
    (static_cast<HandlerClass<Method>&>(target).*Method)(UINT(args.wParam));
    return 0;
}

template <auto Method>
LRESULT EnableThunk(TEventHandler& target, const TEventArgs& args) {
    (static_cast<HandlerClass<Method>&>(target).*Method)(*args.enabler);
    return 0;
}

template <auto Method>
LRESULT NotifyThunk(TEventHandler& target, const TEventArgs& args) {
    return (static_cast<HandlerClass<Method>&>(target).*Method)(*reinterpret_cast<NMHDR*>(args.lParam));
}

template <auto Method>
LRESULT RawThunk(TEventHandler& target, const TEventArgs& args) {
    return (static_cast<HandlerClass<Method>&>(target).*Method)(args.wParam, args.lParam);
}

} // namespace winlib_detail

// How the arguments of one message are unpacked; the specialisations below are the typed
// forms that handlers may take.
template <UINT Message>
struct TCracker;

#define WINLIB_MOUSE_CRACKER(message)                                                                        \
    template <>                                                                                              \
    struct TCracker<message> {                                                                               \
        template <class C>                                                                                   \
        static LRESULT Call(C& object, void (C::*method)(UINT, const TPoint&), const TEventArgs& args) {     \
            (object.*method)(UINT(args.wParam),                                                              \
                             TPoint(short(LOWORD(args.lParam)), short(HIWORD(args.lParam))));                \
            return 0;                                                                                        \
        }                                                                                                    \
    };
WINLIB_MOUSE_CRACKER(WM_MOUSEMOVE)
WINLIB_MOUSE_CRACKER(WM_LBUTTONDOWN)
WINLIB_MOUSE_CRACKER(WM_LBUTTONUP)
WINLIB_MOUSE_CRACKER(WM_LBUTTONDBLCLK)
WINLIB_MOUSE_CRACKER(WM_RBUTTONDOWN)
WINLIB_MOUSE_CRACKER(WM_RBUTTONUP)
#undef WINLIB_MOUSE_CRACKER

#define WINLIB_KEY_CRACKER(message)                                                                          \
    template <>                                                                                              \
    struct TCracker<message> {                                                                               \
        template <class C>                                                                                   \
        static LRESULT Call(C& object, void (C::*method)(UINT, UINT, UINT), const TEventArgs& args) {        \
            (object.*method)(UINT(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam));                   \
            return 0;                                                                                        \
        }                                                                                                    \
    };
WINLIB_KEY_CRACKER(WM_KEYDOWN)
WINLIB_KEY_CRACKER(WM_KEYUP)
WINLIB_KEY_CRACKER(WM_CHAR)
#undef WINLIB_KEY_CRACKER

#define WINLIB_VOID_CRACKER(message)                                                                         \
    template <>                                                                                              \
    struct TCracker<message> {                                                                               \
        template <class C>                                                                                   \
        static LRESULT Call(C& object, void (C::*method)(), const TEventArgs&) {                             \
            (object.*method)();                                                                              \
            return 0;                                                                                        \
        }                                                                                                    \
    };
WINLIB_VOID_CRACKER(WM_PAINT)
WINLIB_VOID_CRACKER(WM_CLOSE)
WINLIB_VOID_CRACKER(WM_DESTROY)
WINLIB_VOID_CRACKER(WM_SYSCOLORCHANGE)
#undef WINLIB_VOID_CRACKER

template <>
struct TCracker<WM_SIZE> {
    template <class C>
    static LRESULT Call(C& object, void (C::*method)(UINT, const TSize&), const TEventArgs& args) {
        (object.*method)(UINT(args.wParam), TSize(LOWORD(args.lParam), HIWORD(args.lParam)));
        return 0;
    }
};

template <>
struct TCracker<WM_TIMER> {
    template <class C>
    static LRESULT Call(C& object, void (C::*method)(UINT), const TEventArgs& args) {
        (object.*method)(UINT(args.wParam));
        return 0;
    }
};

// WM_SETTINGCHANGE is WM_WININICHANGE: the handler gets the section name (may be null).
template <>
struct TCracker<WM_SETTINGCHANGE> {
    template <class C>
    static LRESULT Call(C& object, void (C::*method)(const char*), const TEventArgs& args) {
        (object.*method)(reinterpret_cast<const char*>(args.lParam));
        return 0;
    }
};

template <>
struct TCracker<WM_INITMENUPOPUP> {
    template <class C>
    static LRESULT Call(C& object, void (C::*method)(HMENU, UINT, bool), const TEventArgs& args) {
        (object.*method)(reinterpret_cast<HMENU>(args.wParam), LOWORD(args.lParam), HIWORD(args.lParam) != 0);
        return 0;
    }
};

template <>
struct TCracker<WM_MENUSELECT> {
    template <class C>
    static LRESULT Call(C& object, void (C::*method)(UINT, UINT, HMENU), const TEventArgs& args) {
        (object.*method)(LOWORD(args.wParam), HIWORD(args.wParam), reinterpret_cast<HMENU>(args.lParam));
        return 0;
    }
};

template <>
struct TCracker<WM_ENTERIDLE> {
    template <class C>
    static LRESULT Call(C& object, void (C::*method)(UINT, HWND), const TEventArgs& args) {
        (object.*method)(UINT(args.wParam), reinterpret_cast<HWND>(args.lParam));
        return 0;
    }
};

template <>
struct TCracker<WM_MDIDESTROY> {
    template <class C>
    static LRESULT Call(C& object, void (C::*method)(HWND), const TEventArgs& args) {
        (object.*method)(reinterpret_cast<HWND>(args.wParam));
        return 0;
    }
};

namespace winlib_detail {
template <UINT Message, auto Method>
LRESULT CrackedThunk(TEventHandler& target, const TEventArgs& args) {
    return TCracker<Message>::Call(static_cast<HandlerClass<Method>&>(target), Method, args);
}
} // namespace winlib_detail

// void Method(): a menu or accelerator command, or a button click, with that id.
template <auto Method>
constexpr TResponse OnCommand(UINT id) {
    return {TEventKind::Command, id, 0, &winlib_detail::CommandThunk<Method>};
}
// void Method(UINT id): one handler for several command ids, given the id.
template <auto Method>
constexpr TResponse OnCommandWithId(UINT id) {
    return {TEventKind::Command, id, 0, &winlib_detail::CommandIdThunk<Method>};
}
// void Method(TCommandEnabler&): answers whether the command with that id is enabled.
template <auto Method>
constexpr TResponse OnCommandEnable(UINT id) {
    return {TEventKind::CommandEnable, id, 0, &winlib_detail::EnableThunk<Method>};
}
// void Method(): the notification code (EN_CHANGE, LBN_SELCHANGE...) of the child control id.
template <auto Method>
constexpr TResponse OnChildNotify(UINT id, UINT code) {
    return {TEventKind::ChildNotify, id, code, &winlib_detail::CommandThunk<Method>};
}
// void Method(): in a control's own table, its notification with that code (BN_CLICKED...);
// the parent does not see a notification that the control handled.
template <auto Method>
constexpr TResponse OnOwnNotify(UINT code) {
    return {TEventKind::OwnNotify, 0, code, &winlib_detail::CommandThunk<Method>};
}
// LRESULT Method(NMHDR&): a WM_NOTIFY of the control id with that code.
template <auto Method>
constexpr TResponse OnNotify(UINT id, UINT code) {
    return {TEventKind::Notify, id, code, &winlib_detail::NotifyThunk<Method>};
}
// LRESULT Method(WPARAM, LPARAM): any message, unpacked by the handler itself.
template <auto Method>
constexpr TResponse OnMessage(UINT message) {
    return {TEventKind::Message, message, 0, &winlib_detail::RawThunk<Method>};
}
// A message in its typed form (see TCracker).
template <UINT Message, auto Method>
constexpr TResponse On() {
    return {TEventKind::Message, Message, 0, &winlib_detail::CrackedThunk<Message, Method>};
}
