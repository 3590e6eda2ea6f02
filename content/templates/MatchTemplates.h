#pragma once
// Templates of the match's feedback: the bonus popup, the fall counter ("CountFall"), the point that
// flies to the score, and the match clock.
#include "platform/engine/World.h"

namespace content {

inline constexpr const char* kBonusText = "BonusText";
inline constexpr const char* kCountFall = "CountFall";
inline constexpr const char* kFlightPoint = "FlightPoint";
inline constexpr const char* kMatchClock = "MatchClock";

void RegisterMatchTemplates(eng::World& world);

}  // namespace content
