#include "platform/tournament/TournamentPlatform.h"

#include <stdexcept>

namespace eng {
namespace {
TournamentPlatform* g_platform = nullptr;
}

std::int32_t TournamentPlatform::RandomRange(std::int32_t min, std::int32_t max) {
  // The span is exact before its single rounding to float: rounding min and max apart could widen it
  // and let bounds beyond 2^24 reach max; the 64-bit truncation keeps spans over 2^31 defined.
  float span = static_cast<float>(static_cast<std::int64_t>(max) - min);
  return static_cast<std::int32_t>(min + static_cast<std::int64_t>(RandomValue() * span));
}

TournamentPlatform& TournamentPlatform::Instance() {
  if (!g_platform) throw std::logic_error("no tournament platform is installed");
  return *g_platform;
}

void TournamentPlatform::SetInstance(TournamentPlatform* platform) { g_platform = platform; }
bool TournamentPlatform::HasInstance() { return g_platform != nullptr; }

}  // namespace eng
