/*
 * Holds one process-wide pointer to the platform without owning it; Instance throws while it is
 * null, which HasInstance lets callers check first.
 */
#include "platform/tournament/TournamentPlatform.h"

#include <stdexcept>

namespace eng {
namespace {
TournamentPlatform* g_platform = nullptr;
}

TournamentPlatform& TournamentPlatform::Instance() {
  if (!g_platform) throw std::logic_error("no tournament platform is installed");
  return *g_platform;
}

void TournamentPlatform::SetInstance(TournamentPlatform* platform) { g_platform = platform; }
bool TournamentPlatform::HasInstance() { return g_platform != nullptr; }

}  // namespace eng
