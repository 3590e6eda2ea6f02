#pragma once
// The little symbols of boosters and items, as distances in a unit frame (-1 to 1, y downward).
#include "content/art/GameArt.h"

namespace content::art {

enum class Icon { Bomb, Clock, Rain, Drop, Rewind, Pause, Coin };

float IconDistance(Icon icon, Vec2 p);

}  // namespace content::art
