#pragma once
// The only place that names the coroutine header: a later web build's
// compiler ships only the experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace hm::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace hm::coro
#else
#include <experimental/coroutine>
namespace hm::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hm::coro
#endif
