// The interface and feedback sprites: panels, switches, bars, stars, badges, coins, the compliment
// banners, the booster faces and the pick-up items.
#include <array>
#include <vector>

#include "content/art/Catalog.h"
#include "content/art/Icons.h"
#include "platform/sdl/art/Paint.h"
#include "platform/sdl/art/Shapes.h"

namespace content::art {
namespace {

constexpr float kPanelCorner = 14;  // pixels, the same at every panel size

// Paints in pixel units around the canvas's centre (y downward), for shapes whose edges keep their
// size in pixels however large the sprite is.
template <class... Layers>
Image PaintPixels(int width, int height, Layers... layers) {
  // The fold hands the layers to the canvas in argument order, so list the rearmost shape first,
  // as PaintRoundedPanel does with its shadow and then its body.
  Canvas canvas(width, height);
  // Pixels are sampled at their middles: in a canvas 4 wide the columns fall at -1.5, -0.5, 0.5
  // and 1.5, so a centred shape comes out the same on both sides.
  Vec2 centre{width * 0.5f, height * 0.5f};
  (canvas.Layer([&](int x, int y) { return layers(Vec2{x + 0.5f, y + 0.5f} - centre); }), ...);
  return canvas.ToImage();
}

// A pill or rounded rectangle filling the canvas, less a margin, with its corner radius in pixels.
struct Slab {
  Vec2 half;
  float corner;
  float Distance(Vec2 p) const { return RoundedBoxDistance(p, half, corner); }
};
// The corner is cut down to the smaller half side, so a caller can ask for a full pill without
// working out the margin: at height 40, margin 1 and corner 20, half.y is 19 and so is the corner.
Slab SlabIn(int width, int height, float margin, float corner) {
  Vec2 half{width * 0.5f - margin, height * 0.5f - margin};
  return {half, std::min(corner, std::min(half.x, half.y))};
}

// ---------------------------------------------------------------- compliments

constexpr std::array<Rgba, 7> kComplimentColours{{
    {1.00f, 0.54f, 0.24f, 1},  // Three hit!
    {0.88f, 0.31f, 0.63f, 1},  // Four hit!
    {0.25f, 0.72f, 0.31f, 1},  // Good job!
    {0.23f, 0.48f, 0.94f, 1},  // Great!
    {0.13f, 0.72f, 0.69f, 1},  // Well done!
    {0.64f, 0.36f, 0.86f, 1},  // Excellent!
    {0.95f, 0.65f, 0.09f, 1},  // Awesome!
}};

// The ribbon's tails stick out behind the band at both ends, notched.
std::vector<Vec2> Tail(float ratio, float side) {
  // At ratio 3 a tail runs from x 2.04 to 2.91, with its notch at 2.71. The inner end lies under
  // the band, which reaches 2.4, so the join stays hidden. A side of -1 mirrors the shape.
  float tailX = ratio * 0.97f, tailIn = ratio * 0.68f;
  return {{side * tailIn, -0.12f},
          {side * tailX, -0.12f},
          {side * (tailX - 0.2f), 0.2f},
          {side * tailX, 0.52f},
          {side * tailIn, 0.52f}};
}

// Holds the tail outlines for one picture, so that they are built once and not again for each
// pixel.
struct Banner {
  float ratio;  // the banner's width over its height
  std::vector<Vec2> tails[2];
  explicit Banner(float ratio) : ratio(ratio), tails{Tail(ratio, -1), Tail(ratio, 1)} {}
};

// Works from back to front: the burst, the two tails, then the band over both. The frame has y
// from -1 to 1 and x from -ratio to ratio, and pixel is the size of one pixel in it.
Rgba BannerAt(Vec2 p, const Banner& banner, float pixel, Rgba colour) {
  const float ratio = banner.ratio;
  // The burst widens with the banner only up to ratio 3, where the stretch is 1.26; longer banners
  // keep that burst in the middle.
  float stretch = std::min(ratio, 3.0f) * 0.42f;
  // Dividing x by a stretch below 1 makes distances too large, so they are scaled back; without
  // that the burst's edge would be too hard on narrow banners.
  float burstDistance = StarburstDistance({p.x / stretch, p.y}, 18, 1.0f, 0.74f) * std::min(stretch, 1.0f);
  Rgba c = WithAlpha(Lit(colour, 1.45f), Cover(burstDistance, pixel) * 0.95f);
  for (const std::vector<Vec2>& tail : banner.tails) {
    float d = PolygonDistance(p, tail);
    Rgba tailColour = Scaled(colour, 0.62f + 0.1f * Smoothstep(0.5f, -0.1f, p.y));
    // Distances are negative inside a shape, so this darkens the last two pixels before the tail's
    // outline.
    tailColour = Mix(tailColour, Scaled(colour, 0.35f), Smoothstep(-2 * pixel, 0, d));
    c = Over(c, WithAlpha(tailColour, Cover(d, pixel)));
  }
  float band = RoundedBoxDistance(p - Vec2{0, 0.02f}, {ratio * 0.8f, 0.4f}, 0.14f);
  Rgba face = Mix(Lit(colour, 1.3f), Scaled(colour, 0.82f), Smoothstep(-0.38f, 0.42f, p.y));
  // A thin line that follows the band's outline from inside: it is centred where band is -0.09 and
  // reaches 0.012 to either side.
  float stitch = std::abs(band + 0.09f) - 0.012f;
  face = Mix(face, Rgba{1, 1, 1, 1}, Cover(stitch, pixel) * 0.55f);
  // The dark edge is at full strength half a pixel before the outline, so the pixels that fade out
  // are already dark and leave no light fringe.
  face = Mix(face, Scaled(colour, 0.4f), Smoothstep(-2.5f * pixel, -0.5f * pixel, band));
  return Over(c, WithAlpha(face, Cover(band, pixel)));
}

// ---------------------------------------------------------------- boosters and items

// A white symbol with a soft dark edge, so that it stands off the face it sits on.
Rgba IconAt(float distance, float pixel) {
  Rgba halo = Grey(0.3f, Soft(distance - 0.04f, 0.14f) * 0.45f);
  return Over(halo, Grey(1, Cover(distance, pixel)));
}

// The look is either kJokerLook or the number of an Icon. Nothing checks it before the cast, so
// callers must pass one of these.
Rgba BoosterFace(Vec2 p, float pixel, int look) {
  float face = RoundedBoxDistance(p, {1 - pixel, 1 - pixel}, 0.3f);
  float coverage = Cover(face, pixel);
  // Pixels outside the face end here, which also saves working out the symbol for them.
  if (coverage <= 0) return {};
  Rgba c = look == kJokerLook ? Grey(0.96f) : Grey(0.82f - 0.16f * Clamp01((p.y + 1) * 0.5f));
  c = Mix(c, Grey(0.5f), Smoothstep(-3 * pixel, -pixel, face));
  c = Mix(c, Grey(1), Cover(std::abs(face + 0.1f) - 0.015f, pixel) * 0.5f);
  if (look == kJokerLook) {
    float disc = CircleDistance(p, 0.62f);
    Rgba sectors = Scaled(JokerSector(p).colour, 1.05f - 0.35f * Length(p));
    // The grey disc is 0.04 larger than the sectors painted over it, and what is left of it forms
    // their dark rim.
    c = Mix(c, Grey(0.3f), Cover(disc - 0.04f, pixel));
    c = Mix(c, sectors, Cover(disc, pixel));
    return WithAlpha(c, coverage);
  }
  // The symbol is drawn at 62% size: the point is scaled up into the symbol's unit frame and the
  // distance scaled back down, so that pixel-wide edges keep their width. Change both factors
  // together.
  Vec2 q = p * (1 / 0.62f);
  Rgba icon = IconAt(IconDistance(static_cast<Icon>(look), q) * 0.62f, pixel);
  return WithAlpha(Over(c, WithAlpha(icon, icon.a * 0.8f)), coverage);
}

Rgba ItemToken(Vec2 p, float pixel, int look) {
  float r = Length(p);
  float edge = 1 - 0.5f * pixel;
  float coverage = Cover(r - edge, pixel);
  if (coverage <= 0) return {};
  bool joker = look == kJokerLook;
  // A plain token is lit from the upper left: the grey is 0.75 at (-0.4, -0.4), 0.65 in the centre
  // and 0.5 at (0.6, 0.6).
  Rgba c =
      joker ? Scaled(JokerSector(p).colour, 1.05f - 0.4f * r) : Grey(0.5f + 0.25f * Clamp01(0.6f - (p.x + p.y) * 0.5f));
  c = Mix(c, Grey(1), Cover(RingDistance(p, edge - 0.1f, 0.045f), pixel));
  c = Mix(c, Grey(joker ? 0.2f : 0.35f), Smoothstep(edge - 3 * pixel, edge - pixel, r));
  if (joker) {
    // Static, so the points are worked out once and not for each pixel.
    static const std::vector<Vec2> sparkle = StarPoints(4, 0.45f, 0.11f);
    c = Over(c, IconAt(PolygonDistance(p, sparkle), pixel));
  } else {
    Vec2 q = p * (1 / 0.58f);
    c = Over(c, IconAt(IconDistance(static_cast<Icon>(look), q) * 0.58f, pixel));
  }
  // The bubble's shine, up-left.
  static const Turn tilt(0.65f);
  // The centre is taken off before the turn, so the ellipse tilts about its own middle and not
  // about the token's.
  float shine = Soft(EllipseDistance(tilt(p - Vec2{-0.38f, -0.45f}), {0.3f, 0.14f}), 0.2f);
  c = Mix(c, Grey(1), shine * 0.5f);
  return WithAlpha(c, coverage);
}

}  // namespace

Image PaintPointSpark(int width, int height, int) {
  return PaintLayers(width, height, [](Vec2 p, float) {
    float r = Length(p);
    // The falloff is squared to fade quickly: halfway out the glow is 0.25 * 0.8 = 0.2. The larger
    // of core and glow is used, so the two meet without a seam.
    float glow = (1 - Smoothstep(0, 1, r)) * (1 - Smoothstep(0, 1, r)) * 0.8f;
    return Grey(1, std::max(Smoothstep(0.36f, 0.18f, r), glow));
  });
}

Image PaintCoin(int width, int height, int) {
  constexpr Rgba kGold{0.98f, 0.80f, 0.30f, 1}, kDeep{0.55f, 0.35f, 0.06f, 1};
  static const std::vector<Vec2> star = StarPoints(5, 0.42f, 0.18f);
  return PaintLayers(width, height, [=](Vec2 p, float pixel) -> Rgba {
    float r = Length(p), edge = 1 - 0.5f * pixel;
    float coverage = Cover(r - edge, pixel);
    if (coverage <= 0) return {};
    float light = Clamp01(0.5f - (p.x + p.y) * 0.35f);
    // At (-0.5, -0.5) the light is 0.85, giving the face 1.18 and the rim 0.79; at (0.5, 0.5) it
    // is 0.15, giving 0.87 and 1.21. The opposite shading makes the face look sunk inside the rim.
    Rgba c = Lit(kGold, 0.8f + 0.45f * light);
    float lip = Cover(r - 0.74f, pixel);
    c = Mix(Lit(kGold, 1.3f - 0.6f * light), c, lip);  // the raised rim is lit the other way
    c = Mix(c, Lit(kGold, 1.35f), Cover(PolygonDistance(p - Vec2{0, 0.03f}, star), pixel));
    c = Mix(c, kDeep, Smoothstep(edge - 2.5f * pixel, edge - 0.5f * pixel, r));
    c = Mix(c, Scaled(kDeep, 1.2f), Cover(std::abs(r - 0.74f) - 0.02f, pixel) * 0.7f);
    return WithAlpha(c, coverage);
  });
}

Image PaintCountFallBadge(int width, int height, int) {
  return PaintLayers(width, height, [](Vec2 p, float pixel) -> Rgba {
    float r = Length(p), edge = 1 - 0.5f * pixel;
    float coverage = Cover(r - edge, pixel);
    if (coverage <= 0) return {};
    Rgba c = Grey(0.9f - 0.2f * Clamp01((p.y + 1) * 0.5f));
    c = Mix(c, Grey(1), Cover(RingDistance(p, 0.8f, 0.035f), pixel));
    c = Mix(c, Grey(1), Soft(EllipseDistance(p - Vec2{0, -0.5f}, {0.5f, 0.22f}), 0.2f) * 0.6f);
    // Mixed in last, so that neither the ring nor the highlight can lighten the outline.
    c = Mix(c, Grey(0.45f), Smoothstep(edge - 3 * pixel, edge - pixel, r));
    return WithAlpha(c, coverage);
  });
}

Image PaintCompliment(int width, int height, int which) {
  // The index is not checked: it must be 0 to 6, in the order of the colour table.
  Rgba colour = kComplimentColours[static_cast<std::size_t>(which)];
  const Banner banner(static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
  Canvas canvas(width, height);
  float half = height * 0.5f;
  canvas.Layer([&](int x, int y) {
    // Both axes are divided by half the height, so shapes keep their proportions at any width. In
    // a 300 by 100 canvas the first pixel is at (-2.99, -0.99).
    Vec2 p{(x + 0.5f - width * 0.5f) / half, (y + 0.5f) / half - 1};
    return BannerAt(p, banner, 1 / half, colour);
  });
  return canvas.ToImage();
}

Image PaintRoundedPanel(int width, int height, int) {
  // The shadow's offset is 6% of the shorter side, held between 1 and 4 pixels: 3 at 50 pixels,
  // and 4 from about 67 upward.
  const float drop = std::clamp(std::min(width, height) * 0.06f, 1.0f, 4.0f);
  // The slab gives up the offset's height so that panel and shadow both fit. At 100 by 100 the
  // offset is 4 and half.y is 47: the panel spans y -49 to 45 and the shadow's shape -45 to 49.
  const Slab slab = SlabIn(width, height - static_cast<int>(std::ceil(drop)), 1, kPanelCorner);
  const float lift = std::ceil(drop) * 0.5f;  // the panel sits above its shadow
  auto shadow = [=](Vec2 p) { return Grey(0, 0.35f * Soft(slab.Distance(p - Vec2{0, drop - lift}), drop * 2)); };
  auto body = [=](Vec2 p) -> Rgba {
    Vec2 q = p + Vec2{0, lift};
    float d = slab.Distance(q);
    float coverage = Cover(d, 1);
    if (coverage <= 0) return {};
    float down = Clamp01((q.y + slab.half.y) / (2 * slab.half.y));
    Rgba c = Grey(0.95f - 0.12f * down);
    c = Mix(c, Grey(1), Cover(q.y + slab.half.y - 3.5f, 1) * 0.8f);  // a lit top edge
    c = Mix(c, Grey(0.62f), Smoothstep(-2, -0.5f, d));
    return WithAlpha(c, coverage);
  };
  return PaintPixels(width, height, shadow, body);
}

Image PaintToggle(int width, int height, int on) {
  constexpr Rgba kRow{0.23f, 0.25f, 0.33f, 1}, kGreen{0.25f, 0.72f, 0.31f, 1}, kOff{0.14f, 0.16f, 0.23f, 1};
  const Slab row = SlabIn(width, height, 1, height * 0.5f);
  const float groove = height * 0.27f;
  // At height 100 the groove is 27 by 48.6 in half sizes and ends 30 pixels short of the right
  // edge. The knob's centre moves 22.95 to either side and its radius is 22.14, so it reaches
  // 45.09 and stays inside.
  const Vec2 grooveCentre{width * 0.5f - height * 0.3f - groove * 1.8f, 0};
  const Vec2 knob = grooveCentre + Vec2{(on ? 1 : -1) * groove * 0.85f, 0};
  return PaintPixels(width, height, [=](Vec2 p) -> Rgba {
    float d = row.Distance(p);
    float coverage = Cover(d, 1);
    if (coverage <= 0) return {};
    Rgba c = Lit(kRow, 1.12f - 0.24f * Clamp01(p.y / row.half.y * 0.5f + 0.5f));
    c = Mix(c, Scaled(kRow, 0.6f), Smoothstep(-2, -0.5f, d));
    float slot = RoundedBoxDistance(p - grooveCentre, {groove * 1.8f, groove}, groove);
    c = Mix(c, on ? kGreen : kOff, Cover(slot, 1));
    float knobDistance = CircleDistance(p - knob, groove * 0.82f);
    // The knob's shadow goes down before the knob, which then covers all but the soft rim.
    c = Mix(c, Grey(0, 0.5f), Soft(knobDistance - 1.5f, 3) * 0.5f);
    Rgba knobColour = on ? Grey(1 - 0.12f * Clamp01((p.y - knob.y) / groove + 0.5f)) : Grey(0.62f);
    c = Mix(c, knobColour, Cover(knobDistance, 1));
    return WithAlpha(c, coverage);
  });
}

// A nonzero fill paints the raised bar, zero the sunken track. Both use the same slab, so at equal
// sizes their outlines match.
Image PaintBar(int width, int height, int fill) {
  const Slab bar = SlabIn(width, height, 0.5f, height * 0.5f);
  return PaintPixels(width, height, [=](Vec2 p) -> Rgba {
    float d = bar.Distance(p);
    float coverage = Cover(d, 1);
    if (coverage <= 0) return {};
    float down = Clamp01(p.y / bar.half.y * 0.5f + 0.5f);
    Rgba c;
    if (fill) {
      c = Grey(0.92f - 0.22f * down);
      c = Mix(c, Grey(1), Smoothstep(0.45f, 0.25f, down) * 0.9f);  // a shine along the top
      c = Mix(c, Grey(0.72f), Smoothstep(-1.5f, -0.3f, d));
    } else {
      c = Grey(0.62f + 0.3f * down);  // sunk in: dark at the top edge, light at the bottom
      c = Mix(c, Grey(0.45f), Smoothstep(-1.5f, -0.3f, d));
    }
    return WithAlpha(c, coverage);
  });
}

Image PaintStar(int width, int height, int) {
  static const std::vector<Vec2> star = StarPoints(5, 0.96f, 0.44f);
  return PaintLayers(width, height, [](Vec2 p, float pixel) -> Rgba {
    // A five-pointed star with a tip up reaches 0.96 above its centre but only about 0.78 below,
    // so it is moved down to look centred.
    Vec2 q = p - Vec2{0, 0.07f};
    float d = PolygonDistance(q, star) + 0.02f;
    float coverage = Cover(d, pixel);
    if (coverage <= 0) return {};
    // Each arm has a lit and a shaded face, split along the line from the centre to its tip.
    float angle = std::atan2(q.y, q.x) + kPi / 2;
    // Counts arms clockwise from straight up, where the value is 10.5. Just left of the upper tip
    // the fraction is under 0.5 and lit, just right of it over 0.5 and shaded. The 10 keeps fmod's
    // input positive, since the angle can be below zero.
    float facet = std::fmod(angle / (2 * kPi / 5) + 10.5f, 1.0f);
    Rgba c = Grey(facet < 0.5f ? 1.0f : 0.8f);
    c = Mix(c, Grey(0.9f), Smoothstep(0.3f, 0, Length(q)));
    c = Mix(c, Grey(0.55f), Smoothstep(-3 * pixel, -pixel, d));
    return WithAlpha(c, coverage);
  });
}

Image PaintBooster(int width, int height, int look) {
  return PaintLayers(width, height, [look](Vec2 p, float pixel) { return BoosterFace(p, pixel, look); });
}

Image PaintItem(int width, int height, int look) {
  return PaintLayers(width, height, [look](Vec2 p, float pixel) { return ItemToken(p, pixel, look); });
}

}  // namespace content::art
