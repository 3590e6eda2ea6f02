#pragma once
// Where the window gets its pictures: the sprite, round mesh or effect by the name a scene gave it, at
// the size it is drawn. The content implements it; the window knows no picture of its own.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/sdl/art/Art.h"

namespace eng {

class ArtSource {
 public:
  virtual ~ArtSource() = default;

  // The sprite (SpriteRenderer::sprite, UiImage::sprite, LineRenderer::dot) painted at the size; none for
  // a name the source does not know (the window then draws a plain tinted rectangle and says so once).
  virtual std::optional<art::Sprite> PaintSprite(std::string_view name, int width, int height) const = 0;
  // A round mesh's look from its material, square, `pixels` wide; `symbols` off leaves out the marks
  // that only tell colours apart. None for a material the source does not know.
  virtual std::optional<art::BallLook> PaintBall(std::string_view material, Color color, int pixels,
                                                 bool symbols) const = 0;
  // Appends the particles of the effect `elapsed` seconds into a play of `duration` (a looping effect is
  // passed the time since it started); `seed` varies a play from the next. False for an unknown effect.
  virtual bool EffectParticles(std::string_view effect, Color color, float elapsed, float duration, std::uint32_t seed,
                               std::vector<art::Particle>& out) const = 0;
};

}  // namespace eng
