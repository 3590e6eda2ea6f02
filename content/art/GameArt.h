#pragma once
// The game's procedural art: every sprite, material and effect the scenes name, painted into plain
// pixel buffers (no window needed). GameArt() hands it to the window as its art source.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Render.h"
#include "platform/sdl/art/Art.h"
#include "platform/sdl/art/ArtSource.h"

namespace content::art {

// The art is painted with the engine's kit (images, canvases, shapes) in the engine's types.
using namespace eng::art;
using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Sprites by the names SpriteRenderer::sprite and UiImage::sprite carry; none for a name it does not know.
std::optional<Sprite> PaintSprite(std::string_view name, int width, int height);

// A chain ball's look from its material: the shaded body, its colour symbol (or the joker's sectors, or
// the "?") in the part that turns, and the gloss. `pixels` wide; `symbols` off leaves the colour symbols
// out (the joker's sectors and the "?" stay).
std::optional<BallLook> PaintBall(std::string_view material, Color color, int pixels, bool symbols);

// The pusher's cart is all in `turning` (its front at the image's top, as the pusher faces its way); its
// wheels are the sprite "PusherWheel". To spin them, draw that sprite over the cart at these centres,
// turned by the wheel's animation: in units of the ball's radius, in the cart's frame (y up).
inline constexpr Vec2 kPusherWheelOffsets[2] = {{-0.62f, -0.12f}, {0.62f, -0.12f}};
inline constexpr float kPusherWheelRadius = 0.28f;

// Appends the particles of the effect `elapsed` seconds into a play of `duration` (a looping effect passes
// the time since it started; the effect repeats itself every `duration`). `seed` varies a play from the
// next. Unknown effects append nothing and return false.
bool EffectParticles(std::string_view effect, Color color, float elapsed, float duration, std::uint32_t seed,
                     std::vector<Particle>& out);

// Every name the functions above paint, for coverage checks against the names the scenes carry.
std::span<const std::string_view> KnownSpriteNames();
std::span<const std::string_view> KnownMaterialNames();
std::span<const std::string_view> KnownEffectNames();
// Whether the effect repeats itself every `duration` (it plays on after one duration) or ends.
bool EffectLoops(std::string_view effect);

// All of the above as the window's art source; lives as long as the program.
const eng::ArtSource& GameArt();

}  // namespace content::art
