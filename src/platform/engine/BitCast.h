#pragma once
// std::bit_cast, also where the standard library lacks it: the web build's libc++ has the compiler's
// builtin but not the function.
#include <bit>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
