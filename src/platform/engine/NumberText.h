#pragma once
// Text to number as std::from_chars reads it, floating point included: libc++ 14 (the phones' standard
// library) has no floating-point from_chars, so float and double go through fast_float, which rounds
// exactly as the standard asks; integers stay with the standard library.
#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <type_traits>

namespace eng {

// std::from_chars(first, last, value) in the general format, results included: fast_float's own
// answer for a number too large for Number, or one not zero that rounds to zero, is an infinity or a
// zero; here it is result_out_of_range with value left alone, as libstdc++ answers.
template <class Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
  if constexpr (std::is_integral_v<Number>) {
    return std::from_chars(first, last, value);
  } else {
    static_assert(std::is_same_v<Number, float> || std::is_same_v<Number, double>, "float or double only");
    Number parsed{};
    fast_float::from_chars_result result = fast_float::from_chars(first, last, parsed);
    if (result.ec != std::errc{}) return {result.ptr, result.ec};
    const char* digits = first + (*first == '-' ? 1 : 0);  // a success read at least one character
    bool outOfRange = false;
    if (std::isinf(parsed)) {
      outOfRange = *digits != 'i' && *digits != 'I';  // "inf" itself is no overflow
    } else if (parsed == 0) {
      for (const char* c = digits; c != result.ptr && *c != 'e' && *c != 'E'; ++c)
        if (*c >= '1' && *c <= '9') outOfRange = true;
    }
    if (outOfRange) return {result.ptr, std::errc::result_out_of_range};
    value = parsed;
    return {result.ptr, std::errc{}};
  }
}

}  // namespace eng

namespace eng {

// Number to text as std::to_chars writes it: the shortest text that reads back to the same number (fixed
// or scientific, whichever is shorter, fixed on a tie), and fixed with a number of decimals. The web
// build's libc++ has no floating-point to_chars; there the portable forms below stand in for it.
std::string ShortestText(double value);
std::string ShortestText(float value);
std::string FixedText(double value, int decimals);

// The portable forms, from the C library's exactly rounded printf and strtod: the shortest digits are the
// fewest whose correctly rounded decimal reads back to the value.
std::string PortableShortestText(double value);
std::string PortableShortestText(float value);
std::string PortableFixedText(double value, int decimals);

}  // namespace eng
