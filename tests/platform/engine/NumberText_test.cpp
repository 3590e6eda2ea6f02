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
  Number ours = -7, standard = -7;
  std::from_chars_result mine = FromChars(text.data(), last, ours);
  std::from_chars_result theirs = std::from_chars(text.data(), last, standard);
  EXPECT_EQ(mine.ec, theirs.ec) << '"' << text << '"';
  EXPECT_EQ(mine.ptr - text.data(), theirs.ptr - text.data()) << '"' << text << '"';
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

}  // namespace
}  // namespace eng
