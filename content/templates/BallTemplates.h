#pragma once
// Templates of the balls and of what they show besides themselves (shadow, ice cover, break effects,
// explosions, reveal, smoke at the hole), the registry entries that name them, the play fields and the
// play-area bound.
#include <string>
#include <vector>

#include "platform/engine/World.h"

namespace Brivel {
class MonoUtils;
}

namespace content {

// Registers every template that `FillBallRegistry` names, the play fields the levels name (`PlayFieldNames`)
// and the play-area bound ("Bound").
void RegisterBallTemplates(eng::World& world);
// The templates a level's "quad" may name: "Quad_Meadow", "Quad_Lagoon", "Quad_Dune", "Quad_Night", "Quad_Ember".
std::vector<std::string> PlayFieldNames();
// Points the registry's ball, shadow, ice and effect entries at those templates, sprites and materials.
void FillBallRegistry(Brivel::MonoUtils& registry);

}  // namespace content
