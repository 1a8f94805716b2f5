#pragma once

#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/error.h"

namespace vrexa::ui {

// Ends the current action without any message: the guard below swallows it.
[[noreturn]] inline void abortSilently() {
  throw vrexa::SilentAbort();
}

// Runs one entry from the event loop (a slot, a key or show handler). An exception must never
// unwind through Qt's event dispatch, so whatever escapes is handled here: the silent abort
// ends quietly, any other failure is shown in the standard error box, and the form stays open.
// Returns false when the action ended with an exception.
bool guard(const std::function<void()>& action) noexcept;

namespace detail {
// A function template, so that the call without arguments is only checked for the callables
// that take it (clang checks it eagerly inside the lambda below).
template <class F, class... A>
void callDroppingArguments(F& f, A&&... args) {
  if constexpr (std::is_invocable_v<F&, A...>)
    f(std::forward<A>(args)...);
  else
    f();
}
}  // namespace detail

// Wraps a callable so that each call runs through guard(); handy as the functor of connect():
//   connect(button, &QAbstractButton::clicked, this, guarded([this] { run(); }));
// Signal arguments reach the callable when it takes them and are dropped otherwise.
template <class F>
auto guarded(F f) {
  return [f = std::move(f)](auto&&... args) mutable {
    guard([&] { detail::callDroppingArguments(f, std::forward<decltype(args)>(args)...); });
  };
}

// An event handler that receives the object that raised it, as forms' handlers do.
using NotifyEvent = std::function<void(QObject* Sender)>;

}  // namespace vrexa::ui
