/*
 * Checks the particle effects as functions of their arguments: effect, colour, elapsed time,
 * duration and seed. At collects the particles of one moment, and the tests compare such moments
 * with Same or weigh them with TotalAlpha. One table of effects and durations feeds the general
 * tests, and EffectLoops separates the one-shot effects from the looping one. The last test looks
 * at the shape images.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/GameArt.h"
#include "content/art/ImageChecks.h"

namespace content::art {
namespace {

constexpr Color kBlue = Color::Rgb(0x3A7BEF);

struct Play {
  std::string_view effect;
  float duration;  // as the content plays it
};
constexpr Play kPlays[] = {{"Burst", 0.6f},     {"SplashRing", 0.8f}, {"ShockRing", 0.8f},
                           {"IceShards", 0.6f}, {"Sparkle", 0.6f},    {"Smoke", 1.5f}};

// Starts from an empty vector, so the result holds this moment's particles alone.
std::vector<Particle> At(std::string_view effect, float elapsed, float duration, std::uint32_t seed = 1) {
  std::vector<Particle> out;
  EXPECT_TRUE(EffectParticles(effect, kBlue, elapsed, duration, seed, out)) << effect;
  return out;
}

// Red, green and blue are left out, since At paints everything in the same blue. With the default
// tolerance of 0 the values must match exactly.
bool Same(const Particle& a, const Particle& b, float tolerance = 0) {
  auto near = [tolerance](float x, float y) { return std::abs(x - y) <= tolerance; };
  return near(a.offset.x, b.offset.x) && near(a.offset.y, b.offset.y) && near(a.radius, b.radius) &&
         near(a.rotation, b.rotation) && near(a.color.a, b.color.a) && a.shape == b.shape;
}

// Particles are compared by position in the list, so a change of order counts as a difference.
bool Same(const std::vector<Particle>& a, const std::vector<Particle>& b, float tolerance = 0) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i], tolerance)) return false;
  return true;
}

float TotalAlpha(const std::vector<Particle>& particles) {
  float sum = 0;
  for (const Particle& p : particles) sum += p.color.a;
  return sum;
}

TEST(EffectTest, EveryEffectPlaysSaneParticlesThatDependOnlyOnItsArguments) {
  for (const Play& play : kPlays) {
    SCOPED_TRACE(std::string(play.effect));
    std::vector<Particle> mid = At(play.effect, play.duration * 0.4f, play.duration);
    ASSERT_FALSE(mid.empty());
    for (const Particle& p : mid) {
      EXPECT_GE(p.radius, 0);
      EXPECT_LT(p.radius, 3);
      EXPECT_LT(p.offset.Length(), 3);
      EXPECT_GE(p.color.a, 0);
      EXPECT_LE(p.color.a, 1);
    }
    // Equal arguments must give equal particles to the last bit; another seed or another moment
    // must not. At twice the duration the same share of the play has passed, for Burst 0.24 of 0.6
    // and 0.48 of 1.2, with a small tolerance for rounding.
    EXPECT_TRUE(Same(mid, At(play.effect, play.duration * 0.4f, play.duration)));
    EXPECT_FALSE(Same(mid, At(play.effect, play.duration * 0.4f, play.duration, 2)));
    EXPECT_FALSE(Same(mid, At(play.effect, play.duration * 0.6f, play.duration)));
    // A longer play is the same play, slower.
    EXPECT_TRUE(Same(mid, At(play.effect, play.duration * 0.8f, play.duration * 2), 1e-4f));
  }
}

TEST(EffectTest, OneShotEffectsFadeAndAreGoneAfterTheirDuration) {
  for (const Play& play : kPlays) {
    if (EffectLoops(play.effect)) continue;
    SCOPED_TRACE(std::string(play.effect));
    // Summing alpha lets an effect fade through fainter particles or through fewer of them.
    EXPECT_GT(TotalAlpha(At(play.effect, play.duration * 0.1f, play.duration)),
              2 * TotalAlpha(At(play.effect, play.duration * 0.95f, play.duration)));
    // The end is exclusive: at exactly the full duration nothing is left.
    EXPECT_TRUE(At(play.effect, play.duration, play.duration).empty());
    EXPECT_TRUE(At(play.effect, play.duration * 3, play.duration).empty());
  }
}

TEST(EffectTest, SmokeLoopsRepeatingItselfEveryDuration) {
  ASSERT_TRUE(EffectLoops("Smoke"));
  // Time 0 is included, so the loop may not begin with an empty moment.
  for (float elapsed : {0.0f, 0.3f, 1.1f}) {
    std::vector<Particle> first = At("Smoke", elapsed, 1.5f);
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(Same(first, At("Smoke", elapsed + 1.5f, 1.5f), 1e-3f)) << elapsed;
    // Ten whole loops later. The tolerance is ten times wider because floats lose precision as the
    // elapsed time grows.
    EXPECT_TRUE(Same(first, At("Smoke", elapsed + 15.0f, 1.5f), 1e-2f)) << elapsed;
  }
  // Two moments of one loop must differ, or smoke that stands still would pass the checks above.
  EXPECT_FALSE(Same(At("Smoke", 0.3f, 1.5f), At("Smoke", 0.9f, 1.5f)));
}

TEST(EffectTest, ParticlesAreAppendedAndTakeTheEffectColour) {
  // Three default particles stand in front. The first must keep its radius of 0, and index 3 is
  // the first one the effect adds.
  std::vector<Particle> out(3);
  ASSERT_TRUE(EffectParticles("SplashRing", kBlue, 0.2f, 0.8f, 1, out));
  ASSERT_GT(out.size(), 3u);
  EXPECT_EQ(out[0].radius, 0);
  EXPECT_EQ(out[3].color.r, kBlue.r);
  EXPECT_EQ(out[3].color.b, kBlue.b);
}

TEST(EffectTest, UnknownEffectsAppendNothingAndSayNo) {
  std::vector<Particle> out;
  EXPECT_FALSE(EffectParticles("Confetti", kBlue, 0.1f, 1, 1, out));
  EXPECT_FALSE(EffectParticles("", kBlue, 0.1f, 1, 1, out));
  // Both refused calls shared this vector, so neither may have added anything.
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(EffectLoops("Confetti"));
}

TEST(EffectTest, ShapesAreWhiteSquaresAndDifferFromEachOther) {
  constexpr Shape kShapes[] = {Shape::Disc, Shape::Ring, Shape::Shard, Shape::Puff, Shape::Spark};
  std::vector<Image> images;
  for (Shape shape : kShapes) {
    Image image = PaintShape(shape, 32);
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    EXPECT_GT(testing::OpaquePixels(image), 10);
    // Counts visible pixels that are not pure white. Fully transparent pixels may hold any colour.
    EXPECT_EQ(testing::CountPixels(image, [](const std::uint8_t* p, int,
                                             int) { return p[3] != 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255); }),
              0);
    // Compared with the earlier shapes before it joins them, so each pair is checked once and no
    // image meets itself.
    for (const Image& other : images) EXPECT_GT(testing::AlphaDifferences(image, other), 20);
    images.push_back(std::move(image));
  }
  EXPECT_EQ(PaintShape(Shape::Disc, 0).width, 0);
}

}  // namespace
}  // namespace content::art
