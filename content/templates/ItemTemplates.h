#pragma once
// Templates of the pick-up items (one per kind), the coin of a coin flight and the falling bomb of the
// rain of bombs, and the registry entries that name them.
#include "platform/engine/World.h"

namespace Brivel {
class MonoUtils;
}

namespace content {

inline constexpr const char* kRainBomb = "RainBomb";
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kCoinTarget = "CoinTarget";

// The item templates in the order the registry lists them.
inline constexpr const char* kItemTemplates[] = {"ItemBackward",   "ItemBomb",  "ItemCoin",    "ItemColor",
                                                 "ItemMultiColor", "ItemPause", "ItemRainBomb"};

// Needs the ball templates: the falling bomb is built on "Bomb".
void RegisterItemTemplates(eng::World& world);
// Points the registry at the item templates and the falling bomb, and makes the coins' target object.
void FillItemRegistry(eng::World& world, Brivel::MonoUtils& registry);

}  // namespace content
