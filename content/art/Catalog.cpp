/*
 * Looks names up in three constant tables and turns the matching row into pixels or particles. A
 * sprite row holds its painter and the variant to pass it, so painting takes one lookup and one
 * call through a pointer; an effect row holds a player, which is given a progress worked out from
 * the elapsed time. The art source at the end forwards the engine's virtual calls to the free
 * functions. Apart from the tables, the state kept is name lists built on first use and then left
 * alone, so no order of calls is needed.
 */
#include "content/art/Catalog.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content::art {
namespace {

constexpr int kLargestSide = 8192;  // pixels: anything larger is a caller's mistake, not a sprite

// Lets an Icon travel in the int variant column. That column also carries kJokerLook, which is -1,
// so an Icon with the value -1 could not be told apart from it.
constexpr int IconLook(Icon icon) { return static_cast<int>(icon); }

// Theme, ice-layer, compliment, booster and item numbers are the painters' own variants.
constexpr SpriteEntry kSprites[] = {
    {"FieldMeadow", false, PaintField, 0},
    {"FieldLagoon", false, PaintField, 1},
    {"FieldDune", false, PaintField, 2},
    {"FieldNight", false, PaintField, 3},
    {"FieldEmber", false, PaintField, 4},
    {"HoleVortex", true, PaintHoleVortex},
    {"AimDot", true, PaintAimDot},
    {"AimMark", true, PaintAimMark},
    {"BallShadow", true, PaintBallShadow},
    {"IceLayer1", true, PaintIceLayer, 1},
    {"IceLayer2", true, PaintIceLayer, 2},
    {"IceLayer3", true, PaintIceLayer, 3},
    {"IceLayer4", true, PaintIceLayer, 4},
    {"IceLayer5", true, PaintIceLayer, 5},
    {"IceLayer6", true, PaintIceLayer, 6},
    {"IceLayer7", true, PaintIceLayer, 7},
    {"IceLayer8", true, PaintIceLayer, 8},
    {"IceLayer9", true, PaintIceLayer, 9},
    {"BombFuse", true, PaintBombFuse},
    {"Cannon", false, PaintCannon},
    {"PusherWheel", false, PaintPusherWheelSprite},
    {"PointSpark", true, PaintPointSpark},
    {"Coin", false, PaintCoin},
    {"CountFallBadge", true, PaintCountFallBadge},
    {"ComplimentThreeHit", false, PaintCompliment, 0},
    {"ComplimentFourHit", false, PaintCompliment, 1},
    {"ComplimentGoodJob", false, PaintCompliment, 2},
    {"ComplimentGreat", false, PaintCompliment, 3},
    {"ComplimentWellDone", false, PaintCompliment, 4},
    {"ComplimentExcellent", false, PaintCompliment, 5},
    {"ComplimentAwesome", false, PaintCompliment, 6},
    {"RoundedPanel", true, PaintRoundedPanel},
    {"ToggleOn", false, PaintToggle, 1},
    {"ToggleOff", false, PaintToggle, 0},
    {"BarTrack", true, PaintBar, 0},
    {"BarFill", true, PaintBar, 1},
    {"Star", true, PaintStar},
    {"BoosterBomb", true, PaintBooster, IconLook(Icon::Bomb)},
    {"BoosterTime", true, PaintBooster, IconLook(Icon::Clock)},
    {"BoosterRain", true, PaintBooster, IconLook(Icon::Rain)},
    {"BoosterColor", true, PaintBooster, IconLook(Icon::Drop)},
    {"BoosterMulticolor", false, PaintBooster, kJokerLook},
    {"ItemBackward", true, PaintItem, IconLook(Icon::Rewind)},
    {"ItemBomb", true, PaintItem, IconLook(Icon::Bomb)},
    {"ItemCoin", true, PaintItem, IconLook(Icon::Coin)},
    {"ItemColor", true, PaintItem, IconLook(Icon::Drop)},
    {"ItemMultiColor", false, PaintItem, kJokerLook},
    {"ItemPause", true, PaintItem, IconLook(Icon::Pause)},
    {"ItemRainBomb", true, PaintItem, IconLook(Icon::Rain)},
};

// The number indexes kBallColours: BallGreen and PaintGreen both carry 2, which is 0x3FB950 there.
// Rows without a number keep -1, which is no valid index.
constexpr MaterialEntry kMaterials[] = {
    {"BallRed", Look::Colour, 0},    {"BallYellow", Look::Colour, 1}, {"BallGreen", Look::Colour, 2},
    {"BallBlue", Look::Colour, 3},   {"BallPurple", Look::Colour, 4}, {"PaintRed", Look::Paint, 0},
    {"PaintYellow", Look::Paint, 1}, {"PaintGreen", Look::Paint, 2},  {"PaintBlue", Look::Paint, 3},
    {"PaintPurple", Look::Paint, 4}, {"BallJoker", Look::Joker},      {"BallBomb", Look::Bomb},
    {"BallHidden", Look::Hidden},    {"BallBlack", Look::Black},      {"PusherCart", Look::Pusher},
    {"TraceSpark", Look::Spark},
};

// The flag decides what happens past one duration: true wraps the time, false appends nothing
// more. A looping player must look the same at progress 0 and near 1, as PlaySmoke does by
// wrapping its phases, or it would jump at each restart.
constexpr EffectEntry kEffects[] = {
    {"Burst", false, PlayBurst},         {"SplashRing", false, PlaySplashRing}, {"ShockRing", false, PlayShockRing},
    {"IceShards", false, PlayIceShards}, {"Sparkle", false, PlaySparkle},       {"Smoke", true, PlaySmoke},
};

// N is deduced from the array, so a new row needs no count changed. The match is exact, case
// included, and of two rows with one name the first wins.
template <class Entry, std::size_t N>
const Entry* Find(const Entry (&table)[N], std::string_view name) {
  auto found = std::find_if(std::begin(table), std::end(table), [name](const Entry& e) { return e.name == name; });
  return found == std::end(table) ? nullptr : found;
}

template <class Entry, std::size_t N>
std::vector<std::string_view> NamesOf(const Entry (&table)[N]) {
  // Table order is kept. The views point at string literals, so they outlive the vector that holds
  // them.
  std::vector<std::string_view> names;
  for (const Entry& entry : table) names.push_back(entry.name);
  return names;
}

}  // namespace

// The pointer leads into the constant table and is never to be freed; null means that no row has
// the name.
const SpriteEntry* FindSprite(std::string_view name) { return Find(kSprites, name); }
const MaterialEntry* FindMaterial(std::string_view name) { return Find(kMaterials, name); }
const EffectEntry* FindEffect(std::string_view name) { return Find(kEffects, name); }

std::span<const std::string_view> KnownSpriteNames() {
  // Static because the returned span only borrows the vector's storage: a local vector would leave
  // it dangling.
  static const std::vector<std::string_view> names = NamesOf(kSprites);
  return names;
}
std::span<const std::string_view> KnownMaterialNames() {
  static const std::vector<std::string_view> names = NamesOf(kMaterials);
  return names;
}
std::span<const std::string_view> KnownEffectNames() {
  static const std::vector<std::string_view> names = NamesOf(kEffects);
  return names;
}

std::optional<Sprite> PaintSprite(std::string_view name, int width, int height) {
  const SpriteEntry* entry = FindSprite(name);
  // Both sides must be 1 to 8192 inclusive, so 8192 passes while 0 and 8193 give no sprite. The
  // test comes before the painter is called with the size.
  if (!entry || width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return std::nullopt;
  // For "IceLayer3" this calls PaintIceLayer with variant 3 and returns the image marked as
  // tinted.
  return Sprite{entry->paint(width, height, entry->variant), entry->tinted};
}

// An unknown name gives false, just like an effect that ends.
bool EffectLoops(std::string_view effect) {
  const EffectEntry* entry = FindEffect(effect);
  return entry && entry->loops;
}

// True means that the name is known, not that particles were added. Existing contents of `out`
// stay, so several effects can share one vector.
bool EffectParticles(std::string_view effect, Color color, float elapsed, float duration, std::uint32_t seed,
                     std::vector<Particle>& out) {
  const EffectEntry* entry = FindEffect(effect);
  if (!entry) return false;
  // Written as negations so that NaN is turned away too. It must precede the division, which a
  // zero duration would spoil.
  if (!(duration > 0) || !(elapsed >= 0)) return true;
  float progress = elapsed / duration;
  if (entry->loops) {
    // Keeps the fraction of the current round: 5 seconds into a 2-second loop is 2.5, so progress
    // is 0.5. An effect that ends stops as soon as elapsed equals duration.
    progress -= std::floor(progress);
  } else if (progress >= 1) {
    return true;
  }
  entry->play({color, progress, seed}, out);
  return true;
}

namespace {

class GameArtSource final : public eng::ArtSource {
 public:
  std::optional<Sprite> PaintSprite(std::string_view name, int width, int height) const override {
    // The art:: qualifier is needed here and below: without it the name would find this member and
    // call itself forever.
    return art::PaintSprite(name, width, height);
  }
  std::optional<BallLook> PaintBall(std::string_view material, Color color, int pixels, bool symbols) const override {
    return art::PaintBall(material, color, pixels, symbols);
  }
  bool EffectParticles(std::string_view effect, Color color, float elapsed, float duration, std::uint32_t seed,
                       std::vector<Particle>& out) const override {
    return art::EffectParticles(effect, color, elapsed, duration, seed, out);
  }
};

}  // namespace

const eng::ArtSource& GameArt() {
  // Built on the first call and shared by every caller; it has no fields of its own.
  static const GameArtSource source;
  return source;
}

}  // namespace content::art
