#pragma once
// The five booster buttons along the bottom of the game screen, each with its count label.
#include "platform/engine/World.h"

namespace content {

// Build it after the match controller: the match start resets the counts on the first frame, before
// the labels, which start later in creation order, read them.
void AddBoosterBar(eng::World& world);

}  // namespace content
