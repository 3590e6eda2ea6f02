// What the board is made of: the themed play fields, the hole, the aim dots, the ball's shadow and ice,
// the bomb's fuse and the cannon.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "content/art/Catalog.h"
#include "platform/sdl/art/Paint.h"
#include "platform/sdl/art/Shapes.h"

namespace content::art {
namespace {

// ---------------------------------------------------------------- play fields

enum class Pattern { Clover, Waves, Ripples, Stars, Embers };

struct Theme {
  Rgba top, bottom;  // the vertical gradient
  Rgba mark;         // the pattern's colour
  float markAlpha;   // how faint the pattern is
  Pattern pattern;
};

constexpr std::array<Theme, 5> kThemes{{
    {{0.20f, 0.42f, 0.25f, 1}, {0.10f, 0.25f, 0.15f, 1}, {0.42f, 0.66f, 0.40f, 1}, 0.16f, Pattern::Clover},
    {{0.11f, 0.40f, 0.45f, 1}, {0.06f, 0.22f, 0.30f, 1}, {0.36f, 0.72f, 0.74f, 1}, 0.11f, Pattern::Waves},
    {{0.55f, 0.42f, 0.26f, 1}, {0.34f, 0.24f, 0.14f, 1}, {0.78f, 0.64f, 0.42f, 1}, 0.14f, Pattern::Ripples},
    {{0.10f, 0.14f, 0.29f, 1}, {0.04f, 0.06f, 0.15f, 1}, {0.85f, 0.90f, 1.00f, 1}, 0.5f, Pattern::Stars},
    {{0.30f, 0.10f, 0.10f, 1}, {0.14f, 0.04f, 0.06f, 1}, {0.95f, 0.42f, 0.20f, 1}, 0.2f, Pattern::Embers},
}};

// One tile of the pattern (its coverage per pixel); the field repeats it, which keeps a full-screen paint
// to a lookup and a blend per pixel.
float PatternAt(Pattern pattern, Vec2 p, float pixel) {
  switch (pattern) {
    case Pattern::Clover: {
      // Leaves of three in a staggered grid, turned a little apart from each other.
      constexpr Vec2 kLeaves[] = {{0, -0.055f}, {0.0476f, 0.0275f}, {-0.0476f, 0.0275f}};
      float best = 1;
      for (Vec2 centre : {Vec2{0.25f, 0.25f}, Vec2{0.75f, 0.75f}})
        for (Vec2 leaf : kLeaves) best = std::min(best, CircleDistance(p - centre - leaf, 0.05f));
      return Cover(best, pixel);
    }
    case Pattern::Waves: {
      float wave = std::fmod(p.y + 0.06f * std::sin(2 * kPi * p.x) + 1, 0.5f);
      return Cover(std::abs(wave - 0.25f) - 0.018f, pixel);
    }
    case Pattern::Ripples: {
      float ripple = std::fmod(p.y * 0.7f + p.x * 0.3f + 0.08f * std::sin(2 * kPi * p.x) + 2, 0.333f);
      return 0.6f * Cover(std::abs(ripple - 0.166f) - 0.035f, pixel * 2);
    }
    case Pattern::Stars:
      return 0;  // stamped, see StarTile
    case Pattern::Embers: {
      // A lattice of diamonds with a glowing dot at each crossing.
      float lattice =
          std::min(std::abs(std::fmod(p.x + p.y + 2, 0.5f) - 0.25f), std::abs(std::fmod(p.x - p.y + 2, 0.5f) - 0.25f));
      float lines = 0.35f * Cover(lattice - 0.006f, pixel);
      float dot = Soft(CircleDistance(p - Vec2{0.5f, 0.5f}, 0.02f), 0.05f);
      return std::max(lines, dot);
    }
  }
  return 0;
}

// Stars are few and small: each is stamped into the tile around where it is, wrapping at the tile's
// edges so that the repeat shows no seam.
std::vector<float> StarTile(int tile) {
  constexpr int kStars = 16;
  std::vector<float> coverage(static_cast<std::size_t>(tile) * tile, 0.0f);
  float pixel = 1.0f / static_cast<float>(tile);
  for (int i = 0; i < kStars; ++i) {
    Vec2 at{Hash01(i, 1), Hash01(i, 2)};
    float size = 0.003f + 0.006f * Hash01(i, 3), brightness = 0.35f + 0.65f * Hash01(i, 4);
    int reach = static_cast<int>(std::ceil(size * tile)) + 1;
    int cx = static_cast<int>(at.x * tile), cy = static_cast<int>(at.y * tile);
    for (int y = cy - reach; y <= cy + reach; ++y)
      for (int x = cx - reach; x <= cx + reach; ++x) {
        Vec2 p{(x + 0.5f) * pixel, (y + 0.5f) * pixel};
        float& cell = coverage[static_cast<std::size_t>((y + tile) % tile) * tile + (x + tile) % tile];
        cell = std::max(cell, brightness * Cover(CircleDistance(p - at, size), pixel));
      }
  }
  return coverage;
}

std::vector<float> PatternTile(Pattern pattern, int tile) {
  if (pattern == Pattern::Stars) return StarTile(tile);
  std::vector<float> coverage(static_cast<std::size_t>(tile) * tile);
  float pixel = 1.0f / static_cast<float>(tile);
  for (int y = 0; y < tile; ++y)
    for (int x = 0; x < tile; ++x)
      coverage[static_cast<std::size_t>(y) * tile + x] =
          PatternAt(pattern, {(x + 0.5f) * pixel, (y + 0.5f) * pixel}, pixel);
  return coverage;
}

// Darker toward the sides and the ends, as a lit table would be.
std::vector<float> Vignette(int length, float depth) {
  std::vector<float> factor(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    float t = (i + 0.5f) / static_cast<float>(length) * 2 - 1;
    factor[static_cast<std::size_t>(i)] = 1 - depth * t * t;
  }
  return factor;
}

constexpr Vec2 kFuseSpark{0.43f, -0.8f};  // where the cord ends, in the fuse sprite's frame

// ---------------------------------------------------------------- small board sprites

float EdgeRadius(float pixel) { return 1 - 0.5f * pixel; }

// The crack lines of an ice shell: jagged strokes from near the middle to the rim, the same for a count.
struct Crack {
  Vec2 from, knee, to;
};
std::vector<Crack> Cracks(int cracks, std::uint32_t layers) {
  std::vector<Crack> lines;
  for (int i = 0; i < cracks; ++i) {
    float angle = 2 * kPi * (i + 0.4f * Hash01(layers, i, 1)) / static_cast<float>(cracks) + 0.5f;
    Vec2 from = Vec2{std::cos(angle), std::sin(angle)} * (0.15f + 0.2f * Hash01(layers, i, 2));
    float bend = angle + (Hash01(layers, i, 3) - 0.5f) * 0.8f;
    Vec2 knee = from + Vec2{std::cos(bend), std::sin(bend)} * 0.35f;
    lines.push_back({from, knee, Vec2{std::cos(angle + 0.2f), std::sin(angle + 0.2f)}});
  }
  return lines;
}

float CrackDistance(Vec2 p, const std::vector<Crack>& cracks) {
  float nearest = 10;
  for (const Crack& c : cracks)
    nearest = std::min({nearest, SegmentDistance(p, c.from, c.knee, 0.012f), SegmentDistance(p, c.knee, c.to, 0.012f)});
  return nearest;
}

Rgba MetalAt(Vec2 p, Rgba base, float spread) { return Lit(base, 1.15f - spread * (p.x + p.y) * 0.5f); }

// The board's part of a field is as wide as the portrait play field is for its height; a wider picture
// (the field under a landscape window's side bands) continues the pattern beyond it, darker outwards.
constexpr float kBoardAspect = 6.4f / 11.4f;
constexpr float kBandDarkening = 0.35f;  // at the picture's far edge, beyond the board's own darkening

std::vector<float> AcrossField(int width, int board) {
  const std::vector<float> inside = Vignette(board, 0.22f);
  const int left = (width - board) / 2;
  const float wing = static_cast<float>(std::max(left, 1));
  std::vector<float> across(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    int i = x - left;
    if (i >= 0 && i < board) {
      across[static_cast<std::size_t>(x)] = inside[static_cast<std::size_t>(i)];
      continue;
    }
    float beyond = static_cast<float>(i < 0 ? -i : i - board + 1) / wing;
    float edge = inside[i < 0 ? 0 : static_cast<std::size_t>(board - 1)];
    across[static_cast<std::size_t>(x)] = edge * (1 - kBandDarkening * std::min(beyond, 1.0f));
  }
  return across;
}

}  // namespace

Image PaintField(int width, int height, int themeIndex) {
  const Theme& theme = kThemes[static_cast<std::size_t>(themeIndex)];
  int board = std::clamp(static_cast<int>(std::lround(height * kBoardAspect)), 1, width);
  if (width - board <= std::max(2, width / 50)) board = width;  // a portrait field, give or take rounding
  const int left = (width - board) / 2;
  const int tile = std::max(8, theme.pattern == Pattern::Stars ? board / 3 : board / 6);
  const std::vector<float> pattern = PatternTile(theme.pattern, tile);
  const std::vector<float> across = AcrossField(width, board), down = Vignette(height, 0.12f);
  Image image = Transparent(width, height);
  std::uint8_t* out = image.rgba.data();
  for (int y = 0; y < height; ++y) {
    // The row's colour and its pattern's, darkened for the row; the columns darken them further.
    float shade = down[static_cast<std::size_t>(y)] * 255.0f;
    Rgba base = Mix(theme.top, theme.bottom, (y + 0.5f) / static_cast<float>(height));
    Rgba row = Scaled(base, shade), mark = Scaled(Mix(base, theme.mark, theme.markAlpha), shade);
    Rgba step{mark.r - row.r, mark.g - row.g, mark.b - row.b, 0};
    const float* tileRow = &pattern[static_cast<std::size_t>(y % tile) * tile];
    // Each row of tiles starts further along, so that the repeat does not line up into a grid; the
    // board's left edge keeps that start whatever the bands beside it.
    int start = (y / tile) * tile * 5 / 13 % tile;
    int column = ((start - left) % tile + tile) % tile;
    for (int x = 0; x < width; ++x, out += 4) {
      float t = tileRow[column], side = across[static_cast<std::size_t>(x)];
      if (++column == tile) column = 0;
      out[0] = static_cast<std::uint8_t>((row.r + step.r * t) * side + 0.5f);
      out[1] = static_cast<std::uint8_t>((row.g + step.g * t) * side + 0.5f);
      out[2] = static_cast<std::uint8_t>((row.b + step.b * t) * side + 0.5f);
      out[3] = 255;
    }
  }
  return image;
}

// A dark swirl into the ground: spiral arms over a black throat, a lighter rim fading outward.
Image PaintHoleVortex(int width, int height, int) {
  return PaintLayers(width, height, [](Vec2 p, float pixel) -> Rgba {
    float r = Length(p);
    float coverage = Cover(r - EdgeRadius(pixel), pixel);
    if (coverage <= 0) return {};
    float swirl = 0.5f + 0.5f * std::sin(4 * std::atan2(p.y, p.x) + 9 * r);
    float arms = 0.1f + 0.25f * swirl * Smoothstep(0.15f, 0.7f, r);
    float rim = Smoothstep(0.62f, 0.82f, r) * (1 - Smoothstep(0.86f, 1.0f, r));
    float level = std::max(arms, 0.55f * rim) * Smoothstep(0.05f, 0.5f, r);
    float alpha = coverage * (r < 0.86f ? 1 : 1 - Smoothstep(0.86f, 1.0f, r) * 0.6f);
    return Grey(level, alpha);
  });
}

Image PaintAimDot(int width, int height, int) {
  return PaintLayers(width, height, [](Vec2 p, float) { return Grey(1, Smoothstep(1, 0.35f, Length(p))); });
}

// The aim guide's mark on the ball a shot would join: a bright ring with a soft glow on both sides.
Image PaintAimMark(int width, int height, int) {
  return PaintLayers(width, height, [](Vec2 p, float pixel) {
    float ring = RingDistance(p, 0.86f, 0.05f);
    float glow = Smoothstep(0.16f, 0, ring) * 0.45f;
    return Grey(1, std::max(Cover(ring, pixel), glow));
  });
}

Image PaintBallShadow(int width, int height, int) {
  return PaintLayers(width, height, [](Vec2 p, float) { return Grey(1, Smoothstep(1, 0.25f, Length(p))); });
}

// A translucent shell: thicker rim and fill, and more cracks, for every layer.
Image PaintIceLayer(int width, int height, int layers) {
  const float thickness = 0.05f + 0.018f * static_cast<float>(layers);
  const std::vector<Crack> cracks = Cracks(layers - 1, static_cast<std::uint32_t>(layers));
  return PaintLayers(width, height, [&](Vec2 p, float pixel) -> Rgba {
    float r = Length(p);
    float coverage = Cover(r - EdgeRadius(pixel), pixel);
    if (coverage <= 0) return {};
    float fill = 0.22f + 0.035f * static_cast<float>(layers) + 0.3f * Smoothstep(0.55f, 1.0f, r);
    float rim = 0.85f * (1 - Cover(r - (EdgeRadius(pixel) - thickness), pixel));
    Rgba c = Grey(1, std::max(fill, rim));
    float shine = Cover(ArcDistance(p, 0.72f - thickness, -kPi * 0.92f, -kPi * 0.6f, 0.05f), pixel);
    c = Mix(c, Grey(1, 1), shine * 0.8f);
    c = Mix(c, Grey(0.45f, 0.9f), Cover(CrackDistance(p, cracks), pixel));
    return WithAlpha(c, c.a * coverage);
  });
}

// The fuse over a bomb ball, painted for the content's sprite of one world unit around a ball of 0.52: the
// ball fills the middle (radius 0.52 of the half width); a cap on its top, a cord, a spark at its end.
Image PaintBombFuse(int width, int height, int) {
  static const std::vector<Vec2> rays = StarPoints(4, 0.2f, 0.035f);
  auto fuse = [](Vec2 p, float pixel) {
    float cord = ArcDistance(p - Vec2{0.38f, -0.52f}, 0.3f, kPi * 1.05f, kPi * 1.55f, 0.03f);
    static const Turn tilt(-0.35f);
    float cap = RoundedBoxDistance(tilt(p - Vec2{0.08f, -0.54f}), {0.11f, 0.07f}, 0.03f);
    return cap < cord ? Grey(0.55f, Cover(cap, pixel)) : Grey(0.35f, Cover(cord, pixel));
  };
  auto spark = [](Vec2 p, float pixel) {
    float glow = Smoothstep(0.2f, 0.0f, Length(p - kFuseSpark));
    return Grey(1, std::max(glow * 0.85f, Cover(PolygonDistance(p - kFuseSpark, rays), pixel)));
  };
  return PaintLayers(width, height, fuse, spark);
}

// The turret, seen from above with its barrel up: open rings where the loaded and the next ball sit, so
// that they show whichever of the two is drawn first.
Image PaintCannon(int width, int height, int) {
  constexpr Rgba kSteel{0.42f, 0.47f, 0.60f, 1};
  constexpr Rgba kBrass{0.96f, 0.77f, 0.26f, 1};
  constexpr Vec2 kLoaded{0, -0.7f}, kNext{0, 0.233f};
  constexpr float kSocket = 0.4f;
  return PaintLayers(width, height, [=](Vec2 p, float pixel) -> Rgba {
    float turret = CircleDistance(p - Vec2{0, 0.2f}, 0.76f);
    float barrel = RoundedBoxDistance(p - Vec2{0, -0.56f}, {0.55f, 0.43f}, 0.16f);
    float sockets = std::min(CircleDistance(p - kLoaded, kSocket), CircleDistance(p - kNext, kSocket));
    float solid = std::max(std::min(turret, barrel), -sockets);
    float coverage = Cover(solid, pixel);
    if (coverage <= 0) return {};
    Rgba c = MetalAt(p, kSteel, 0.45f);
    c = Mix(c, MetalAt(p, Lit(kSteel, 1.25f), 0.45f), Cover(barrel, pixel) * Smoothstep(0.2f, -0.4f, p.y));
    c = Mix(c, kBrass,
            Cover(RingDistance(p - Vec2{0, 0.2f}, 0.64f, 0.025f), pixel) * (1 - Cover(barrel + 0.02f, pixel)));
    c = Mix(c, Lit(kBrass, 1.1f), Cover(RoundedBoxDistance(p - Vec2{0, -0.93f}, {0.5f, 0.05f}, 0.04f), pixel));
    // A dark lip inside each socket, a dark seam along the outline.
    c = Mix(c, Scaled(kSteel, 0.35f), Smoothstep(0.08f, 0.0f, sockets) * 0.9f);
    c = Mix(c, Scaled(kSteel, 0.3f), Smoothstep(-3 * pixel, -pixel, std::min(turret, barrel)) * 0.9f);
    for (float side : {-1.0f, 1.0f})
      c = Mix(c, Lit(kSteel, 1.5f), Cover(CircleDistance(p - Vec2{side * 0.5f, 0.62f}, 0.05f), pixel));
    return WithAlpha(c, coverage);
  });
}

}  // namespace content::art
