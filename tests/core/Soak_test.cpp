// Whole matches on the shipped levels, played by a simple bot, with the chain invariants checked after
// every frame: shots of every kind whenever the motion states allow one, and now and then the backward
// effect (the booster asks for normal motion states too) and the pause effect, as the match
// controller runs them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "core/LevelLoader.h"
#include "platform/tournament/SplitMix64.h"
#include "tests/core/ChainFixture.h"

namespace Brivel::chain {
namespace {

constexpr Vec3 kCannon{0, -0.5f, 0};
constexpr float kMatchSeconds = 120;

class SoakTest : public ChainTest, public ::testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  void Play(int level, std::uint64_t seed) {
    eng::SplitMix64 bot(seed);
    random.values.clear();
    auto draw = [&bot](int below) { return static_cast<int>(bot.Next() % static_cast<std::uint64_t>(below)); };
    Build(LoadLevel(ORB_CONTENT_DIR, level));
    world.Instantiate("Bound");
    int backwardLeft = 0;
    int pauseLeft = 0;
    for (int frame = 0; frame < static_cast<int>(kMatchSeconds / kFrame) && !violation; ++frame) {
      // Drawn from the level's shared source as a match would; scripted values run out at once.
      random.fallback = static_cast<float>(bot.Next() >> 40) * 0x1p-24f;
      if (backwardLeft > 0 && --backwardLeft == 0) {
        for (SphereController* controller : controllers) controller->EndBackwarding();
        GameState::EndBackwarding();
      }
      // As the match controller's pause: its time, then until the motion states are normal again.
      if (pauseLeft > 0) --pauseLeft;
      if (GameState::pauseByItem && pauseLeft == 0 && GameState::IsNormal()) {
        GameState::pauseByItem = false;
        for (SphereController* controller : controllers) controller->Resume();
      }
      if (GameState::IsNormal() && draw(40) == 0) Shoot(draw);
      if (backwardLeft == 0 && GameState::IsNormal() && draw(900) == 0) {
        GameState::BeginBackwarding();
        for (SphereController* controller : controllers) controller->BeginBackwarding();
        backwardLeft = static_cast<int>(1.3f / kFrame);
      }
      // A shot hits the pause item as its flight ends, so the pause begins with normal motion states.
      if (!GameState::pauseByItem && GameState::IsNormal() && draw(900) == 0) {
        GameState::pauseByItem = true;
        for (SphereController* controller : controllers) controller->StopAll();
        pauseLeft = static_cast<int>(5 / kFrame);
      }
      Step();
    }
    if (violation) ADD_FAILURE() << "level " << level << ", seed " << seed;
  }

  // At a ball of one of the paths, with a ball of the colours on the board or, now and then, a special one.
  template <class Draw>
  void Shoot(Draw& draw) {
    SphereController& target = *controllers[static_cast<std::size_t>(draw(static_cast<int>(controllers.size())))];
    if (target.spheres.empty()) return;
    const Sphere& ball = *target.spheres[static_cast<std::size_t>(draw(static_cast<int>(target.spheres.size())))];
    static constexpr char kKinds[] = "RRRRRRRRRRRRRJOC";
    char kind = kKinds[draw(sizeof(kKinds) - 1)];
    Sphere& shot = SphereController::Spawn(kind == 'R' ? std::nullopt : KindOf(kind), MatchDraws::Cannon());
    shot.transform().SetPosition(kCannon);
    shot.flyingDirection = (ball.transform().position() - kCannon).Normalized();
    shot.Fly();
  }
};

TEST_P(SoakTest, AMatchOnAShippedLevelKeepsEveryChainInvariant) {
  auto [level, seed] = GetParam();
  Play(level, static_cast<std::uint64_t>(seed));
  EXPECT_FALSE(probe.groups.empty()) << "the bot made no run explode";
}

INSTANTIATE_TEST_SUITE_P(Levels, SoakTest,
                         ::testing::Combine(::testing::Range(1, 6), ::testing::Values(11, 12, 13, 14)),
                         [](const auto& info) {
                           return "Level_" + std::to_string(std::get<0>(info.param)) + "_seed_" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace Brivel::chain
