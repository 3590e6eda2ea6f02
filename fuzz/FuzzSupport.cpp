/*
 * Keeps one failure text for the whole process, replays scripted random values and builds wide
 * integers from single bytes, lowest byte first. The first Fail after ClearFailure sets the text;
 * later ones leave it as it is and just return false.
 */
#include "fuzz/FuzzSupport.h"

namespace Brivel::fuzz {
namespace {
std::string& Failure() {
  static std::string failure;
  return failure;
}
}  // namespace

bool Fail(const std::string& what) {
  if (Failure().empty()) Failure() = what;
  return false;
}
const std::string& LastFailure() { return Failure(); }
void ClearFailure() { Failure().clear(); }

float ScriptedPlatform::RandomValue() {
  float value = values_.empty() ? 0.0f : values_[draws_ % values_.size()];
  ++draws_;
  return value;
}

void ScriptedPlatform::Script(std::vector<float> values) {
  values_ = std::move(values);
  draws_ = 0;
}

std::uint16_t ByteReader::U16() {
  // Read in its own statement because C++ does not fix the order in which the operands of | are
  // evaluated.
  auto low = Byte();
  return static_cast<std::uint16_t>(low | (Byte() << 8));
}

std::uint32_t ByteReader::U32() {
  std::uint32_t low = U16();
  return low | (static_cast<std::uint32_t>(U16()) << 16);
}

std::uint64_t ByteReader::U64() {
  std::uint64_t low = U32();
  return low | (static_cast<std::uint64_t>(U32()) << 32);
}

float ByteReader::Unit() {
  std::uint32_t bits = Byte();
  bits |= static_cast<std::uint32_t>(Byte()) << 8;
  bits |= static_cast<std::uint32_t>(Byte()) << 16;
  // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below 1.
  return static_cast<float>(bits) / 16777216.0f;
}

std::string_view ByteReader::Rest() {
  std::string_view rest = position_ < size_ ? AsText(data_ + position_, size_ - position_) : std::string_view{};
  position_ = size_;
  return rest;
}

}  // namespace Brivel::fuzz
