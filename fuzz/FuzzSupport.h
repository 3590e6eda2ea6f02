#pragma once
// What the fuzz checks share: the report of a broken property, a shared random source fed by the test
// input, and a reader that takes values off the front of an input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tournament/TournamentPlatform.h"

namespace Brivel::fuzz {

// Notes the first broken property of the current input and returns false, so a check can end with it.
bool Fail(const std::string& what);
// What the last failing check broke; emptied at the start of every check.
const std::string& LastFailure();
void ClearFailure();

// The shared random source: hands out the scripted values in turn (again from the first when they run
// out; 0 when there are none) and counts the draws.
class ScriptedPlatform final : public eng::TournamentPlatform {
 public:
  void LaunchPlatform(std::unique_ptr<eng::MatchDelegate>) override {}
  void ReportMatchScore(std::int32_t) override {}
  float RandomValue() override;

  void Script(std::vector<float> values);
  std::size_t draws() const { return draws_; }

 private:
  std::vector<float> values_;
  std::size_t draws_ = 0;
};

// Takes fixed-size values off the front of an input; past its end every byte reads as 0.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
  std::uint16_t U16();
  std::uint32_t U32();
  std::uint64_t U64();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  // Uniform in [0, 1) from three bytes.
  float Unit();
  std::string_view Rest();
  bool AtEnd() const { return position_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Brivel::fuzz
