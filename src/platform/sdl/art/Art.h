#pragma once
// The game's procedural art: every sprite, material and effect the scenes name, painted into plain
// pixel buffers (no window needed). The window turns the images into textures once and draws them.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Render.h"

namespace eng::art {

// Straight (not premultiplied) alpha, 8 bits per channel, rows from the top, R G B A per pixel.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// A sprite painted at a size in pixels. A tinted sprite is painted in white and greys, so that the
// renderer's colour multiplies it; an untinted one carries its own colours and takes only the alpha.
struct Sprite {
  Image image;
  bool tinted = true;
};

// Sprites by the names SpriteRenderer::sprite and UiImage::sprite carry; none for a name it does not know
// (the renderer then draws a plain tinted rectangle and says so once).
std::optional<Sprite> PaintSprite(std::string_view name, int width, int height);

// A chain ball's look from its material (MeshRenderer::material): the shaded body, the part that turns with
// the ball's rotation (its colour symbol, the joker's sectors, the "?"; may be empty), and the gloss drawn
// over both that stays lit from the top left. All three are square, `pixels` wide, fully coloured
// (not tinted). `symbols` off leaves the colour symbols out (the joker's sectors and the "?" stay).
struct BallLook {
  Image body;
  Image turning;
  Image gloss;
};
std::optional<BallLook> PaintBall(std::string_view material, Color color, int pixels, bool symbols);

// The pusher's cart is all in `turning` (its front at the image's top, as the pusher faces its way); its
// wheels are the sprite "PusherWheel". To spin them, draw that sprite over the cart at these centres,
// turned by the wheel's animation: in units of the ball's radius, in the cart's frame (y up).
inline constexpr Vec2 kPusherWheelOffsets[2] = {{-0.62f, -0.12f}, {0.62f, -0.12f}};
inline constexpr float kPusherWheelRadius = 0.28f;

// Effects (Effect::effect) as particles at a moment of their play.
enum class Shape { Disc, Ring, Shard, Puff, Spark };
struct Particle {
  Vec2 offset{};     // from the effect's position, world units
  float radius = 0;  // world units
  float rotation = 0;  // degrees, counter-clockwise
  Color color{};
  Shape shape = Shape::Disc;
};
// Appends the particles of the effect `elapsed` seconds into a play of `duration` (a looping effect passes
// the time since it started; the effect repeats itself every `duration`). `seed` varies a play from the
// next. Unknown effects append nothing and return false.
bool EffectParticles(std::string_view effect, Color color, float elapsed, float duration, std::uint32_t seed,
                     std::vector<Particle>& out);
// The shapes particles are drawn with, white, square, `pixels` wide. A particle covers a square
// 2 * radius on a side around its offset; a ring's stroke lies just inside that square's edge.
Image PaintShape(Shape shape, int pixels);

// Every name the functions above paint, for coverage checks against the names the scenes carry.
std::span<const std::string_view> KnownSpriteNames();
std::span<const std::string_view> KnownMaterialNames();
std::span<const std::string_view> KnownEffectNames();
// Whether the effect repeats itself every `duration` (it plays on after one duration) or ends.
bool EffectLoops(std::string_view effect);

}  // namespace eng::art
