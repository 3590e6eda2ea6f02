#pragma once
// Procedural art's plain pictures: pixel buffers (no window needed), a round mesh's look in layers, and
// the particles effects are drawn with. What each sprite, material and effect looks like is the
// content's (its ArtSource); the window turns the images into textures once and draws them.
#include <cstdint>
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

// A round mesh's look from its material (MeshRenderer::material): the shaded body, the part that turns
// with the mesh's rotation (may be empty), and the gloss drawn over both that stays lit from the top
// left. All three are square, the same size, fully coloured (not tinted).
struct BallLook {
  Image body;
  Image turning;
  Image gloss;
};

// An effect (Effect::effect) at a moment of its play is a set of particles, each a shape.
enum class Shape { Disc, Ring, Shard, Puff, Spark };
struct Particle {
  Vec2 offset{};       // from the effect's position, world units
  float radius = 0;    // world units
  float rotation = 0;  // degrees, counter-clockwise
  Color color{};
  Shape shape = Shape::Disc;
};
// The shapes particles are drawn with, white, square, `pixels` wide. A particle covers a square
// 2 * radius on a side around its offset; a ring's stroke lies just inside that square's edge.
Image PaintShape(Shape shape, int pixels);

}  // namespace eng::art
