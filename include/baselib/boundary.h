// The edge of a module: no exception crosses it. Every exported function, and every interface
// operation that another module calls, runs its body through xeb::Guarded, which answers the
// call's documented failure when the body throws: out of memory (std::bad_alloc, which the
// shared heap's operator new throws) above all, and anything else as well. Header only; each
// module compiles its own copy.
//
//   return xeb::Guarded([&] { return Body(); }, DBI_ERR_INTERNAL, DBI_OUT_OF_MEMORY);
//   return xeb::Guarded([&] { return Body(); }, 0);   // one failure for everything
//   return xeb::Guarded([&] { return Body(); }, [&](xeb::Thrown thrown) { ...; return false; });
//
// A body that must leave its own state consistent when it throws (a count taken, a transaction
// begun) guards its inner steps itself; the guard at the edge only keeps the exception in.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

namespace xeb {

// What a guarded body threw.
enum class Thrown {
    OutOfMemory, // std::bad_alloc
    Other,       // any other exception
};

// body() or, when it throws, onThrow(what it threw). onThrow must not throw.
template <typename Body, typename OnThrow, typename = std::enable_if_t<std::is_invocable_v<OnThrow, Thrown>>>
auto Guarded(Body&& body, OnThrow&& onThrow) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return onThrow(Thrown::OutOfMemory);
    } catch (...) {
        return onThrow(Thrown::Other);
    }
}

// body(), failure when it throws, outOfMemory when what it threw was std::bad_alloc.
template <typename Body, typename Result, typename = std::enable_if_t<!std::is_invocable_v<Result, Thrown>>>
auto Guarded(Body&& body, Result failure, Result outOfMemory) noexcept -> decltype(body()) {
    return Guarded(std::forward<Body>(body), [&](Thrown thrown) -> decltype(body()) {
        return thrown == Thrown::OutOfMemory ? outOfMemory : failure;
    });
}

template <typename Body, typename Result, typename = std::enable_if_t<!std::is_invocable_v<Result, Thrown>>>
auto Guarded(Body&& body, Result failure) noexcept -> decltype(body()) {
    return Guarded(std::forward<Body>(body), failure, failure);
}

// For operations that answer nothing: what the body throws is dropped.
template <typename Body>
void GuardedVoid(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

} // namespace xeb
