#pragma once
// The standard coroutine names, where the standard library keeps them: the web build's libc++ has them
// only in <experimental/coroutine>, under std::experimental, which its compiler also accepts.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
