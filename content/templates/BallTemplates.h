#pragma once
// Templates of the balls and of what they show besides themselves (shadow, ice cover, break effects,
// explosions), and the registry entries that name them.
#include "platform/engine/World.h"

namespace Brivel {
class MonoUtils;
}

namespace content {

// Registers every template that `FillBallRegistry` names.
void RegisterBallTemplates(eng::World& world);
// Points the registry's ball, shadow, ice and effect entries at those templates, sprites and materials.
void FillBallRegistry(Brivel::MonoUtils& registry);

}  // namespace content
