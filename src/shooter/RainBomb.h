#pragma once
// The rain of bombs: the booster's falling bombs, aimed at the balls on screen.
#include <cstddef>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace Brivel {

class MonoUtils;

// Drops up to six bombs from the scene's `rainBomb` template, one at a time while the game runs
// normally; ends early once one ball or none is on screen. Runs as a routine of `templates`.
eng::Routine RainBomb(MonoUtils& templates);
// The balls inside the main camera's view, front of the chains first, the paths in turn at each place.
std::vector<eng::Vec3> GetBallPositions();
// The same into `positions`, emptied first, which keeps its storage.
void CollectBallPositions(std::vector<eng::Vec3>& positions);
// How many there are, without listing them.
std::size_t CountBallsOnScreen();

}  // namespace Brivel
