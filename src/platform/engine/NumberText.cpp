/*
 * Writes floating-point numbers as text, through std::to_chars where the library has it and
 * through printf otherwise. The portable path settles NaN, infinity and zero first, then looks for
 * the fewest digits that read back. From those it builds both a scientific and a fixed form and
 * returns the shorter.
 */
#include "platform/engine/NumberText.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

// libc++ before 14 has no floating-point to_chars (the web build's is 13).
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define ORB_PORTABLE_TO_CHARS 1
#endif

namespace eng {
namespace {

template <class Number>
std::string SpecialText(Number value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Negative zero compares equal to zero, so only the sign bit tells them apart.
  return std::signbit(value) ? "-0" : "0";
}

// A float must be read as a float: "1e-01" gives 0.1f through strtof, but strtod gives a double
// that differs from 0.1f widened.
template <class Number>
bool ReadsBack(const char* text, Number value) {
  if constexpr (std::is_same_v<Number, float>)
    return std::strtof(text, nullptr) == value;
  else
    return std::strtod(text, nullptr) == value;
}

template <class Number>
std::string PortableShortest(Number value) {
  if (!std::isfinite(value) || value == 0) return SpecialText(value);
  // The fewest significant digits that read back, as d.ddde±XX.
  char scientific[64];
  // max_digits10 digits (9 for float, 17 for double) are enough for any value to read back, so the
  // loop ends with a text that does.
  for (int digits = 1; digits <= std::numeric_limits<Number>::max_digits10; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(std::fabs(value)));
    if (ReadsBack(scientific, std::fabs(value))) break;
  }
  std::string text(scientific);
  std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string sci = digits.substr(0, 1);
  if (digits.size() > 1) sci += "." + digits.substr(1);
  std::string exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (exponentDigits.size() < 2) exponentDigits.insert(0, "0");
  sci += std::string(exponent < 0 ? "e-" : "e+") + exponentDigits;

  std::string fixed;
  // Digits before the point: 1234.5 has exponent 3, so 4 of its digits 12345 go in front. A
  // negative exponent may wrap here, but its branch never reads this.
  auto whole = static_cast<std::size_t>(exponent + 1);
  if (exponent < 0)
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  else if (digits.size() <= whole)
    fixed = PortableFixedText(std::fabs(value), 0);  // a whole number: to_chars writes its exact digits
  else
    fixed = digits.substr(0, whole) + "." + digits.substr(whole);

  // The strict compare gives a tie to fixed: 10000 stays as it is against 1e+04, while 100000
  // becomes 1e+05.
  const std::string& shorter = sci.size() < fixed.size() ? sci : fixed;
  return value < 0 ? "-" + shorter : shorter;
}

#ifndef ORB_PORTABLE_TO_CHARS
template <class... Format>
std::string StandardText(Format... format) {
  char buffer[512];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, format...);
  (void)error;  // 512 characters hold any of these texts
  return std::string(buffer, end);
}
#endif

}  // namespace

std::string PortableShortestText(double value) { return PortableShortest(value); }
std::string PortableShortestText(float value) { return PortableShortest(value); }

std::string PortableFixedText(double value, int decimals) {
  if (!std::isfinite(value)) return SpecialText(value);
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

#ifdef ORB_PORTABLE_TO_CHARS
std::string ShortestText(double value) { return PortableShortestText(value); }
std::string ShortestText(float value) { return PortableShortestText(value); }
std::string FixedText(double value, int decimals) { return PortableFixedText(value, decimals); }
#else
// The argument's type picks the to_chars overload, so a float gets the digits a float needs, not
// those of its value as a double.
std::string ShortestText(double value) { return StandardText(value); }
std::string ShortestText(float value) { return StandardText(value); }
std::string FixedText(double value, int decimals) { return StandardText(value, std::chars_format::fixed, decimals); }
#endif

}  // namespace eng
