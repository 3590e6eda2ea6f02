// Chain balls: a lit sphere for the body, the marks that roll with the ball, and a gloss that stays put.
#include <array>
#include <optional>

#include "content/art/Catalog.h"
#include "platform/sdl/art/Paint.h"
#include "platform/sdl/art/Shapes.h"

namespace content::art {
namespace {

constexpr float kEdgeInset = 0.5f;  // pixels: the anti-aliased rim stays inside the square

struct BodyStyle {
  float outline = 0.38f;  // the rim band's brightness against the base colour
  Rgba rimLight{};        // a cold or warm light along the lower right edge
  float ambient = 0.35f;  // the unlit side's brightness
};

float BallRadius(float pixel) { return 1 - kEdgeInset * pixel; }

// Lambert light from the upper left and a little toward the viewer, normalised.
constexpr Vec3 kLight{-0.45f, -0.55f, 0.70f};

float Diffuse(Vec2 p) {
  float z = std::sqrt(std::max(0.0f, 1 - Dot(p, p)));
  return std::max(0.0f, p.x * kLight.x + p.y * kLight.y + z * kLight.z);
}

Rgba SphereAt(Vec2 p, float radius, float pixel, Rgba base, const BodyStyle& style) {
  float r = Length(p) / radius;
  float coverage = Cover(Length(p) - radius, pixel);
  if (coverage <= 0) return {};
  Vec2 n{p.x / radius, p.y / radius};
  Rgba c = Lit(base, style.ambient + 0.9f * Diffuse(n));
  // Light bounced back from below keeps the dark side round rather than flat.
  float bounce = Smoothstep(0.55f, 1.0f, r) * Clamp01((n.x + n.y) * 0.7071f);
  c = Mix(c, style.rimLight, bounce * style.rimLight.a);
  float band = std::max(1.3f * pixel, 0.06f);
  float outline = Smoothstep(radius - band - pixel, radius - band, Length(p));
  c = Mix(c, Scaled(base, style.outline), outline * 0.85f);
  return WithAlpha(c, coverage);
}

Image Body(int pixels, Rgba base, const BodyStyle& style) {
  return PaintLayers(pixels, pixels,
                     [&](Vec2 p, float pixel) { return SphereAt(p, BallRadius(pixel), pixel, base, style); });
}

// The highlight: a soft oval up-left and a small crisp spot inside it.
Image Gloss(int pixels, float strength) {
  static const Turn tilt(0.65f);
  return PaintLayers(pixels, pixels, [strength](Vec2 p, float pixel) {
    float oval = Soft(EllipseDistance(tilt(p - Vec2{-0.36f, -0.42f}), {0.38f, 0.22f}), 0.34f);
    float spot = Cover(CircleDistance(p - Vec2{-0.42f, -0.46f}, 0.09f), pixel);
    return Grey(1, strength * std::max(oval * 0.62f, spot * 0.9f));
  });
}

// ---------------------------------------------------------------- the marks that turn

float SymbolDistance(int colour, Vec2 p) {
  static const std::vector<Vec2> star = StarPoints(5, 0.46f, 0.2f);
  static const std::vector<Vec2> triangle = RegularPolygon(3, 0.42f);
  static const std::vector<Vec2> diamond{{0, -0.46f}, {0.32f, 0}, {0, 0.46f}, {-0.32f, 0}};
  constexpr float kRound = 0.035f;  // softens the corners
  switch (colour) {
    case 0:
      return CircleDistance(p, 0.3f);
    case 1:
      return PolygonDistance(p - Vec2{0, 0.03f}, star) - kRound * 0.5f;
    case 2:
      return PolygonDistance(p - Vec2{0, 0.06f}, triangle) - kRound;
    case 3:
      return RoundedBoxDistance(p, {0.28f, 0.28f}, 0.07f);
    default:
      return PolygonDistance(p, diamond) - kRound;
  }
}

// A white mark with a faint dark halo, so that it reads on the yellow as well as on the blue.
Rgba MarkAt(float distance, float pixel) {
  return Over(Grey(0, Soft(distance - 0.05f, 0.12f) * 0.28f), Grey(1, 0.95f * Cover(distance, pixel)));
}

Image Mark(int pixels, auto distanceAt) {
  return PaintLayers(pixels, pixels, [&](Vec2 p, float pixel) { return MarkAt(distanceAt(p), pixel); });
}

float QuestionDistance(Vec2 p) {
  constexpr float kStroke = 0.085f;
  float hook = ArcDistance(p - Vec2{0, -0.2f}, 0.22f, -kPi * 1.05f, kPi * 0.45f, kStroke);
  float stem = SegmentDistance(p, {0.07f, 0.01f}, {0, 0.13f}, kStroke);
  float dot = CircleDistance(p - Vec2{0, 0.36f}, 0.1f);
  return std::min({hook, stem, dot});
}

// Drops of paint chasing each other round a thin ring: the colour ball's sign.
float PaintRingDistance(Vec2 p) {
  constexpr int kDrops = 6;
  constexpr float kRing = 0.6f;
  static const std::array<Vec2, kDrops> around = [] {
    std::array<Vec2, kDrops> directions;
    for (int i = 0; i < kDrops; ++i)
      directions[static_cast<std::size_t>(i)] = {std::cos(2 * kPi * i / kDrops), std::sin(2 * kPi * i / kDrops)};
    return directions;
  }();
  float distance = RingDistance(p, kRing, 0.03f);
  for (Vec2 d : around) distance = std::min(distance, TeardropDistance(p, d * kRing, 0.1f, {d.y, -d.x}));
  return distance;
}

// The joker: the five colours in sectors, thin white seams between them and a sparkle in the middle.
Rgba JokerSectorAt(Vec2 p, float pixel) {
  float r = Length(p);
  float coverage = Cover(r - BallRadius(pixel), pixel);
  if (coverage <= 0) return {};
  JokerSectorPoint sector = JokerSector(p);
  Rgba c = Scaled(sector.colour, 1.05f - 0.5f * Smoothstep(0.45f, 1.0f, r));
  c = Mix(c, Grey(1), Cover(sector.seam - 0.025f, pixel) * Smoothstep(0.15f, 0.3f, r) * 0.9f);
  return WithAlpha(c, 0.85f * coverage);
}

Rgba SparkleAt(Vec2 p, float pixel) {
  static const std::vector<Vec2> sparkle = StarPoints(4, 0.4f, 0.1f);
  return Grey(1, std::max(Cover(PolygonDistance(p, sparkle), pixel), Soft(Length(p) - 0.12f, 0.35f) * 0.6f));
}

// ---------------------------------------------------------------- the runner's spark

Image SparkCore(int pixels) {
  return PaintLayers(pixels, pixels, [](Vec2 p, float) {
    float r = Length(p);
    Rgba halo{1, 0.93f, 0.62f, Smoothstep(1, 0.2f, r) * 0.85f};
    return Mix(halo, Rgba{1, 1, 1, 1}, Smoothstep(0.42f, 0.25f, r));
  });
}

Image SparkRays(int pixels) {
  static const std::vector<Vec2> rays = StarPoints(4, 0.98f, 0.14f);
  static const std::vector<Vec2> diagonal = StarPoints(4, 0.6f, 0.1f, kPi / 4);
  return Mark(pixels, [](Vec2 p) { return std::min(PolygonDistance(p, rays), PolygonDistance(p, diagonal)); });
}

// ---------------------------------------------------------------- the pusher's cart

// The wheel centres in the image's frame, which runs downward.
constexpr std::array<Vec2, 2> kWheelCentres{Vec2{kPusherWheelOffsets[0].x, -kPusherWheelOffsets[0].y},
                                            Vec2{kPusherWheelOffsets[1].x, -kPusherWheelOffsets[1].y}};

float WheelDistance(Vec2 p, Vec2 centre) { return CircleDistance(p - centre, kPusherWheelRadius); }

Rgba CartAt(Vec2 p, float pixel, Rgba metal) {
  constexpr Vec2 kHalf{0.46f, 0.66f};
  float body = RoundedBoxDistance(p - Vec2{0, 0.06f}, kHalf, 0.16f);
  float bumper = RoundedBoxDistance(p - Vec2{0, -0.7f}, {0.46f, 0.09f}, 0.07f);
  float shape = std::min(body, bumper);
  float coverage = Cover(shape, pixel);
  if (coverage <= 0) return {};
  // A brushed sheet lit from the left, rivets at the corners, a dark seam around the rim.
  Rgba c = Lit(metal, 1.18f - 0.5f * Clamp01((p.x + kHalf.x) / (2 * kHalf.x)));
  bool onBumper = bumper < body;
  if (onBumper) {
    bool stripe = std::fmod(p.x * 6 + 10 + p.y * 3, 2.0f) < 1;
    c = stripe ? Rgba{0.96f, 0.77f, 0.26f, 1} : Rgba{0.13f, 0.13f, 0.15f, 1};
  }
  for (Vec2 rivet : {Vec2{-0.3f, -0.42f}, Vec2{0.3f, -0.42f}, Vec2{-0.3f, 0.55f}, Vec2{0.3f, 0.55f}})
    c = Mix(c, Lit(metal, 1.45f), Cover(CircleDistance(p - rivet, 0.06f), pixel));
  float panel = RoundedBoxDistance(p - Vec2{0, 0.07f}, {0.22f, 0.3f}, 0.06f);
  c = Mix(c, Scaled(metal, 0.62f), Cover(std::abs(panel) - 0.025f, pixel));
  c = Mix(c, Scaled(metal, 0.3f), Smoothstep(-2.5f * pixel, -0.5f * pixel, shape));
  return WithAlpha(c, coverage);
}

// A spoked wheel filling its unit frame, seen from the side so that turning it shows.
Rgba WheelAt(Vec2 p, float pixel) {
  float r = Length(p);
  float coverage = Cover(r - (1 - 0.5f * pixel), pixel);
  if (coverage <= 0) return {};
  static const std::array<Vec2, 3> spokes{Vec2{1, 0}, Vec2{0.5f, 0.866f}, Vec2{-0.5f, 0.866f}};
  float spoke = 1;
  for (Vec2 d : spokes) spoke = std::min(spoke, SegmentDistance(p, d * -0.6f, d * 0.6f, 0.09f));
  constexpr Rgba kRim{0.78f, 0.8f, 0.84f, 1};
  Rgba c = Mix(Grey(0.16f + 0.08f * Clamp01(-p.y)), Scaled(kRim, 0.75f), Cover(r - 0.62f, pixel));
  c = Mix(c, kRim, Cover(spoke, pixel) * Cover(r - 0.6f, pixel));
  c = Mix(c, Lit(kRim, 1.3f), Cover(r - 0.2f, pixel));
  return WithAlpha(c, coverage);
}

// The wheels are the wheel sprite's own drawing, where the renderer may draw that sprite turning.
Rgba CartWheelsAt(Vec2 p, float pixel) {
  for (Vec2 centre : kWheelCentres)
    if (WheelDistance(p, centre) < pixel)
      return WheelAt((p - centre) * (1 / kPusherWheelRadius), pixel / kPusherWheelRadius);
  return {};
}

Image Cart(int pixels, Rgba metal) {
  return PaintLayers(pixels, pixels, CartWheelsAt, [metal](Vec2 p, float pixel) { return CartAt(p, pixel, metal); });
}

// ---------------------------------------------------------------- the looks by material

BodyStyle RimLit(Rgba rimLight, float outline) { return {.outline = outline, .rimLight = rimLight}; }

BallLook ColourBall(int pixels, Rgba base, int colour, bool symbols) {
  BallLook look{Body(pixels, base, {}), Transparent(pixels, pixels), Gloss(pixels, 1)};
  if (symbols) look.turning = Mark(pixels, [colour](Vec2 p) { return SymbolDistance(colour, p); });
  return look;
}

BallLook LookFor(Look kind, int colour, Rgba base, int pixels, bool symbols) {
  switch (kind) {
    case Look::Colour:
      return ColourBall(pixels, base, colour, symbols);
    case Look::Paint:
      return {Body(pixels, base, {}), Mark(pixels, PaintRingDistance), Gloss(pixels, 1)};
    case Look::Joker:
      return {Body(pixels, Grey(0.92f), {}), PaintLayers(pixels, pixels, JokerSectorAt, SparkleAt), Gloss(pixels, 1)};
    case Look::Bomb:
      return {Body(pixels, base, RimLit({0.95f, 0.55f, 0.2f, 0.25f}, 0.3f)), Transparent(pixels, pixels),
              Gloss(pixels, 0.7f)};
    case Look::Hidden:
      return {Body(pixels, base, {}), Mark(pixels, QuestionDistance), Gloss(pixels, 0.9f)};
    case Look::Black:
      return {Body(pixels, base, RimLit({0.45f, 0.72f, 1.0f, 0.75f}, 0.5f)), Transparent(pixels, pixels),
              Gloss(pixels, 1.2f)};
    case Look::Pusher:
      return {Transparent(pixels, pixels), Cart(pixels, base), Transparent(pixels, pixels)};
    case Look::Spark:
      return {SparkCore(pixels), SparkRays(pixels), Transparent(pixels, pixels)};
  }
  return {};
}

}  // namespace

Image PaintPusherWheelSprite(int width, int height, int) { return PaintLayers(width, height, WheelAt); }

JokerSectorPoint JokerSector(Vec2 p) {
  float turns = (std::atan2(p.y, p.x) + kPi) / (2 * kPi) * kColourCount;
  int sector = std::min(static_cast<int>(turns), kColourCount - 1);
  float seam = std::abs(turns - std::round(turns)) * (2 * kPi / kColourCount) * Length(p);
  return {FromColor(kBallColours[static_cast<std::size_t>(sector)]), seam};
}

std::optional<BallLook> PaintBall(std::string_view material, Color color, int pixels, bool symbols) {
  const MaterialEntry* entry = FindMaterial(material);
  if (!entry || pixels <= 0) return std::nullopt;
  Rgba base = WithAlpha(FromColor(color), 1);
  return LookFor(entry->look, entry->colour, base, pixels, symbols);
}

}  // namespace content::art
