#include "platform/tournament/TournamentPlatform.h"

#include <stdexcept>

namespace eng {
namespace {
TournamentPlatform* g_platform = nullptr;
}

std::int32_t TournamentPlatform::RandomRange(std::int32_t min, std::int32_t max) {
  float span = static_cast<float>(max) - static_cast<float>(min);
  return min + static_cast<std::int32_t>(RandomValue() * span);
}

TournamentPlatform& TournamentPlatform::Instance() {
  if (!g_platform) throw std::logic_error("no tournament platform is installed");
  return *g_platform;
}

void TournamentPlatform::SetInstance(TournamentPlatform* platform) { g_platform = platform; }
bool TournamentPlatform::HasInstance() { return g_platform != nullptr; }

}  // namespace eng
