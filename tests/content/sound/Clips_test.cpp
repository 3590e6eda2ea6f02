/*
 * Measures the samples that Make returns: length, peak level, edges, pitch and repeatability. Two
 * tables hold the clip names with their permitted lengths, and each feeds one parameterised suite,
 * so a new row is tested without further code. The same tables are compared with EffectNames() and
 * MusicNames(), so a clip added on one side alone fails. The sample helpers count in frames, each
 * a left and a right sample side by side.
 */
#include "content/sound/Clips.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace content::sound {
namespace {

using eng::sdl::synth::kChannels;
using eng::sdl::synth::kSampleRate;

constexpr double kFullScale = 32767;

// Half of full scale is about -6 dB. Silence gives minus infinity, which fails the lower level
// limits below.
double Dbfs(int sample) { return 20 * std::log10(std::abs(sample) / kFullScale); }

// Samples are widened to int so that -32768 has a representable absolute value.
int Peak(const Pcm& pcm) {
  int peak = 0;
  for (std::int16_t sample : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  return peak;
}

int LeftSample(const Pcm& pcm, std::size_t frame) { return pcm.samples[2 * frame]; }
int RightSample(const Pcm& pcm, std::size_t frame) { return pcm.samples[2 * frame + 1]; }

struct ClipCase {
  std::string_view name;
  double minSeconds, maxSeconds;
};

// GoogleTest finds this through the namespace of ClipCase, so it has to stay beside the type;
// failures then show the clip's name.
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

// Every clip the game asks for, with the length it should have.
const std::vector<ClipCase> kEffects = {
    {"Shoot", 0.07, 0.1},        {"Hit", 0.04, 0.1},        {"Explosion", 0.4, 1.0},       {"Match", 0.3, 0.8},
    {"FireBall", 0.4, 0.9},      {"MoveBack", 0.25, 0.6},   {"Pause", 0.6, 1.5},           {"Win", 0.9, 2.0},
    {"Fail", 0.9, 2.0},          {"ChangeColor", 0.2, 0.6}, {"ButtonDefault", 0.02, 0.08}, {"ButtonGratz", 0.06, 0.2},
    {"CoinCollected", 0.2, 0.7}, {"LogoClip", 1.8, 2.0},
};
const std::vector<ClipCase> kMusic = {
    {"MusicHome", 10, 40}, {"MusicMain1", 10, 40}, {"MusicMain2", 10, 40}, {"MusicMain3", 10, 40}};

// Far below anything audible as a click: 0.5 % of full scale.
constexpr int kNearZero = 164;

// The two fixtures are empty but distinct types, so each suite can be instantiated with its own
// table.
class EffectClip : public ::testing::TestWithParam<ClipCase> {};
class MusicClip : public ::testing::TestWithParam<ClipCase> {};

// Needs at least one frame, since `last` is unsigned and would wrap round for an empty clip.
void ExpectCleanEdges(const Pcm& pcm) {
  const std::size_t last = pcm.frames() - 1;
  EXPECT_LE(std::abs(LeftSample(pcm, 0)), kNearZero);
  EXPECT_LE(std::abs(RightSample(pcm, 0)), kNearZero);
  EXPECT_LE(std::abs(LeftSample(pcm, last)), kNearZero);
  EXPECT_LE(std::abs(RightSample(pcm, last)), kNearZero);
}

TEST_P(EffectClip, HasItsLengthAClearPeakBelowFullScaleAndNoClickAtEitherEnd) {
  const ClipCase& clip = GetParam();
  std::optional<Pcm> pcm = Make(clip.name);
  ASSERT_TRUE(pcm);
  ASSERT_FALSE(pcm->samples.empty());
  EXPECT_EQ(pcm->samples.size() % kChannels, 0u);
  EXPECT_GE(pcm->seconds(), clip.minSeconds);
  EXPECT_LE(pcm->seconds(), clip.maxSeconds);
  // The length reported by name may differ from the synthesised one by at most one frame.
  EXPECT_NEAR(*ClipSeconds(clip.name), pcm->seconds(), 1.0 / kSampleRate);
  // Together with the next check this puts the peak between about 8231 and 29203.
  EXPECT_LT(Dbfs(Peak(*pcm)), -1.0) << "headroom under full scale";
  EXPECT_GT(Dbfs(Peak(*pcm)), -12.0) << "an effect must be heard over the music";
  ExpectCleanEdges(*pcm);
  EXPECT_FALSE(IsMusic(clip.name));
}

// Two separate calls are compared sample by sample, so state carried from one call into the next
// would show.
TEST_P(EffectClip, IsTheSameOnEveryRun) { EXPECT_EQ(Make(GetParam().name)->samples, Make(GetParam().name)->samples); }

// The clip name becomes part of the test name, so names in the table must be unique and made of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Synth, EffectClip, ::testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(MusicClip, SitsAroundMinusTwelveDbfsAndLoopsWithoutASeam) {
  const ClipCase& clip = GetParam();
  std::optional<Pcm> pcm = Make(clip.name);
  ASSERT_TRUE(pcm);
  EXPECT_GE(pcm->seconds(), clip.minSeconds);
  EXPECT_LE(pcm->seconds(), clip.maxSeconds);
  EXPECT_NEAR(Dbfs(Peak(*pcm)), -12.0, 1.0);
  ExpectCleanEdges(*pcm);
  const std::size_t last = pcm->frames() - 1;
  // Stricter than the edge checks alone: ends at +164 and -164 would pass those yet jump by 328 at
  // the loop point.
  EXPECT_LE(std::abs(LeftSample(*pcm, last) - LeftSample(*pcm, 0)), kNearZero) << "the last frame flows into the first";
  EXPECT_LE(std::abs(RightSample(*pcm, last) - RightSample(*pcm, 0)), kNearZero);
  EXPECT_TRUE(IsMusic(clip.name));
  EXPECT_EQ(Make(clip.name)->samples, pcm->samples) << "the same on every run";
}

INSTANTIATE_TEST_SUITE_P(Synth, MusicClip, ::testing::ValuesIn(kMusic),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Synth, MakesExactlyTheClipsTheGameAsksFor) {
  std::vector<std::string_view> effects, music;
  for (const ClipCase& clip : kEffects) effects.push_back(clip.name);
  for (const ClipCase& clip : kMusic) music.push_back(clip.name);
  // Order is ignored, but a missing, extra or repeated name fails.
  EXPECT_THAT(EffectNames(), ::testing::UnorderedElementsAreArray(effects));
  EXPECT_THAT(MusicNames(), ::testing::UnorderedElementsAreArray(music));
  EXPECT_FALSE(Make("NoSuchClip"));
  EXPECT_FALSE(ClipSeconds(""));
}

// Counts sign changes in the left channel over frames `from` up to but not including `to`. Zero
// counts as positive, so 5, 0, -3, 2 has two crossings.
int ZeroCrossings(const Pcm& pcm, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t frame = from + 1; frame < to; ++frame)
    if ((LeftSample(pcm, frame - 1) < 0) != (LeftSample(pcm, frame) < 0)) ++crossings;
  return crossings;
}

TEST(Synth, TheShotsPitchFalls) {
  const Pcm shoot = *Make("Shoot");
  // Both windows have the same length, so their crossing counts compare directly as pitch.
  const std::size_t quarter = shoot.frames() / 4;
  const int early = ZeroCrossings(shoot, 0, quarter);
  const int late = ZeroCrossings(shoot, shoot.frames() - quarter, shoot.frames());
  // The first quarter needs more than one and a half times the crossings of the last. The division
  // rounds down: 41 late crossings give a limit of 61, so 62 early ones pass.
  EXPECT_GT(early, late * 3 / 2) << early << " crossings in the first quarter, " << late << " in the last";
}

}  // namespace
}  // namespace content::sound
