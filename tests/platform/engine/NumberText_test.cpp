/*
 * Holds the engine's number reading and writing against the standard library's <charconv>.
 * FromChars must match std::from_chars in error code, stopping point and value, and must read the
 * text of std::to_chars back unchanged. The portable writers must produce the same characters as
 * std::to_chars. Values are compared by their bits where the sign of zero matters, and the inputs
 * are chosen edge cases joined, for the shortest form, by a repeatable spread of bit patterns.
 */
#include "platform/engine/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace eng {
namespace {

// Texts around every edge of the format: signs, blanks, partial numbers, the special names, and numbers
// that overflow, underflow to zero, or only just stay denormal, for float and for double.
constexpr std::string_view kTexts[] = {
    "1",
    "-1",
    "+1",
    " 1",
    "1 ",
    "\t1",
    "",
    "-",
    ".",
    "5.",
    ".5",
    "1e",
    "1e5",
    "1E+5",
    "1e-5",
    "0x10",
    "inf",
    "-inf",
    "INF",
    "infinity",
    "Infinity",
    "infx",
    "nan",
    "NaN",
    "nan(abc)",
    "-nan",
    "nan(",
    "1e400",
    "-1e400",
    "1e-400",
    "0e-400",
    "0.000e999",
    "1e-46",
    "1e39",
    "3.4028235e38",
    "3.4028236e38",
    "1.17549435e-38",
    "1e-45",
    "7e-46",
    "0.1",
    "1.5e300",
    "4.9e-324",
    "2.4e-324",
    "2.5e-324",
    "1e309",
    "00012",
    "-0",
    "0e0",
    "1,5",
    "e5",
    "1.2.3",
    "123456789012345678901234567890",
    "0.30000000000000004",
};

// Returns a float's 32 or a double's 64 bits in one common type, so that -0 and 0 count as
// different.
template <class Number>
std::uint64_t Bits(Number value) {
  if constexpr (sizeof(Number) == 4)
    return std::bit_cast<std::uint32_t>(value);
  else
    return std::bit_cast<std::uint64_t>(value);
}

template <class Number>
void ExpectSameAsStandard(std::string_view text) {
#if __cpp_lib_to_chars >= 201611L
  const char* last = text.data() + text.size();
  // Both start from the same unlikely value. std::from_chars leaves its target alone on failure,
  // so if FromChars wrote something in that case, the bits would differ.
  Number ours = -7, standard = -7;
  std::from_chars_result mine = FromChars(text.data(), last, ours);
  std::from_chars_result theirs = std::from_chars(text.data(), last, standard);
  EXPECT_EQ(mine.ec, theirs.ec) << '"' << text << '"';
  // Compares how much was consumed: "1.2.3" must stop after three characters, at the second dot.
  EXPECT_EQ(mine.ptr - text.data(), theirs.ptr - text.data()) << '"' << text << '"';
  // NaN is checked by kind, since its sign and payload bits may differ between the two readers.
  if (std::isnan(standard))
    EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
  else
    EXPECT_EQ(Bits(ours), Bits(standard)) << '"' << text << '"';
#else
  GTEST_SKIP() << "this standard library has no floating-point from_chars to compare with";
#endif
}

TEST(NumberText, ReadsFloatingPointAsTheStandardLibraryDoes) {
  for (std::string_view text : kTexts) {
    ExpectSameAsStandard<float>(text);
    ExpectSameAsStandard<double>(text);
  }
}

// Records write numbers with to_chars' shortest form; reading one back must give the same bits.
template <class Number>
void ExpectRoundTrip(Number value) {
  char buffer[64];
  std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
  Number back = 0;
  // to_chars writes no terminating zero, so the end of the text is the pointer it returned.
  std::from_chars_result read = FromChars(buffer, written.ptr, back);
  ASSERT_EQ(read.ec, std::errc{}) << std::string(buffer, written.ptr);
  EXPECT_EQ(read.ptr, written.ptr);
  EXPECT_EQ(Bits(back), Bits(value)) << std::string(buffer, written.ptr);
}

TEST(NumberText, ShortestTextRoundTripsExactly) {
  for (float value : {0.1f, -123.456f, 1e-40f, std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::denorm_min(), 1.0f / 3.0f, -0.0f})
    ExpectRoundTrip(value);
  for (double value : {0.1, 1.0 / 3.0, 5e-324, std::numeric_limits<double>::max(), 1e7, -2.5e-300})
    ExpectRoundTrip(value);
}

// The portable forms stand in for to_chars where the standard library has none, so they must write the
// same characters: every edge of the shortest form's choice between fixed and scientific, and a spread of
// bit patterns over the whole range.
template <class Number, class Bits>
void ExpectPortableSameAsStandard(Number value) {
  char buffer[512];
  std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Here Bits is the template parameter, hiding the function of that name. It is the integer type
  // as wide as Number and serves only to print the pattern when the texts differ.
  EXPECT_EQ(PortableShortestText(value), std::string(buffer, written.ptr)) << std::bit_cast<Bits>(value);
}

TEST(NumberText, PortableShortestTextWritesWhatToCharsWrites) {
  // Some literals are not representable and test the neighbour they round to: 9007199254740993.0
  // is 2^53 + 1 and is stored as 9007199254740992.
  for (double value : {1.0,
                       10.0,
                       100.0,
                       1e4,
                       123456.0,
                       1e15,
                       1e16,
                       1e17,
                       1.5e20,
                       1e21,
                       1e22,
                       1e23,
                       0.1,
                       0.001,
                       1e-4,
                       1e-5,
                       1.25e-7,
                       5e-324,
                       1.7976931348623157e308,
                       2.2250738585072014e-308,
                       -0.0,
                       -31.867,
                       83.4,
                       1.0 / 3.0,
                       9007199254740993.0,
                       0.30000000000000004})
    ExpectPortableSameAsStandard<double, std::uint64_t>(value);
  for (float value : {1.0f, 10.0f, 1e6f, 1e7f, 1e8f, 16777216.0f, 3.4028235e38f, 1e-45f, 1.17549435e-38f, 0.1f,
                      0.9999999f, -5e-5f, 1.0f / 3.0f, 8388608.5f})
    ExpectPortableSameAsStandard<float, std::uint32_t>(value);
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  // The seed is fixed, so every run tries the same patterns. The last check in the loop takes the
  // top 24 bits and divides by 16777216, which is 2^24, giving an exact float in [0, 1).
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    auto asDouble = std::bit_cast<double>(state);
    // Taken from the upper half, because the low bits of such a generator repeat after short
    // periods.
    auto asFloat = std::bit_cast<float>(static_cast<std::uint32_t>(state >> 32));
    // Arbitrary bits can also spell infinity or NaN; those are left out.
    if (std::isfinite(asDouble)) ExpectPortableSameAsStandard<double, std::uint64_t>(asDouble);
    if (std::isfinite(asFloat)) ExpectPortableSameAsStandard<float, std::uint32_t>(asFloat);
    // Game-sized numbers: seconds, scores and draws in [0, 1).
    ExpectPortableSameAsStandard<float, std::uint32_t>(static_cast<float>(state >> 40) / 16777216.0f);
  }
}

TEST(NumberText, PortableFixedTextWritesWhatToCharsWrites) {
  struct Case {
    double value;
    int decimals;
  };
  // 2.5 with no decimals and -1.25 with one are exact ties in binary. 0.0005 and 0.0015 only look
  // like ties, and their rounding depends on the stored value. -0.0 must keep its sign.
  for (Case c : {Case{31.8666666, 3}, Case{0.0005, 3}, Case{0.0015, 3}, Case{2.5, 0}, Case{-1.25, 1}, Case{1e21, 2},
                 Case{123456789.123456789, 9}, Case{-0.0, 3}, Case{83.4, 3}}) {
    char buffer[512];
    std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, c.value, std::chars_format::fixed, c.decimals);
    EXPECT_EQ(PortableFixedText(c.value, c.decimals), std::string(buffer, written.ptr)) << c.value;
  }
}

}  // namespace
}  // namespace eng
