#pragma once
// A small game scene for the chain rules: the ball templates and their registry, the chain controllers
// of a level written by the test (a straight path by default), a scripted shared random source and a
// probe that records what the chain tells the match. The chain invariants are checked after every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/templates/BallTemplates.h"
#include "core/ChainAudit.h"
#include "core/GameState.h"
#include "core/Invariants.h"
#include "core/MatchDraws.h"
#include "core/MatchLink.h"
#include "core/MonoUtils.h"
#include "core/Paths.h"
#include "core/Sphere.h"
#include "core/SphereController.h"
#include "host/Installation.h"
#include "platform/engine/World.h"
#include "platform/tournament/TournamentPlatform.h"

namespace Brivel::chain {

using Type = Sphere::Type;
using Status = Sphere::Status;
using eng::Vec3;

inline constexpr float kDiameter = 2 * Sphere::RADIUS;
inline constexpr float kFrame = eng::kFixedStep;

// The shared random source: scripted values first, then `fallback`; counts every draw.
class ScriptedRandom final : public eng::TournamentPlatform {
 public:
  void LaunchPlatform(std::unique_ptr<eng::MatchDelegate>) override {}
  void ReportMatchScore(std::int32_t) override {}
  float RandomValue() override {
    ++draws;
    if (values.empty()) return fallback;
    float value = values.front();
    values.pop_front();
    return value;
  }
  // Makes the next draw R(min, max) give `result`.
  void Next(int result, int min, int max) {
    values.push_back((static_cast<float>(result - min) + 0.5f) / static_cast<float>(max - min));
  }

  std::deque<float> values;
  float fallback = 0;
  int draws = 0;
};

// What the chain told the match.
class ProbeLog final : public MatchProbe {
 public:
  void OnAddScore(int points) override {
    score += points;
    scores.push_back(points);
  }
  void OnFallingHole() override { ++falls; }
  void OnGroupCompliment(const Sphere::List& group) override { groups.push_back(group.size()); }
  void OnBonus(Vec3 position, int bonus) override { bonuses.emplace_back(position, bonus); }
  void OnCompleteTime(float time) override { completeTimes.push_back(time); }
  void OnCompletePath(int pathIndex) override { completedPaths.push_back(pathIndex); }

  int score = 0;
  std::vector<int> scores;
  int falls = 0;
  std::vector<std::size_t> groups;
  std::vector<std::pair<Vec3, int>> bonuses;
  std::vector<float> completeTimes;
  std::vector<int> completedPaths;
};

// Control points along x at height y: the waypoints of (0, y) to (length, y) lie every length / 20,
// the first one at length / 20, the last at length.
inline std::vector<Vec3> Line(float length, float y = 0) { return {{0, y, 0}, {length, y, 0}}; }

// A level without waves on one straight path of 20 units: waypoint k at x = k + 1.
inline Attacks StraightLevel(float speed = 0) {
  Attacks level;
  level.speed = speed;
  level.numPaths = 1;
  level.quad = "";
  level.paths = {"Straight", {Line(20)}};
  return level;
}

class ChainTest : public ::testing::Test {
 protected:
  // Builds the scene and runs its first frame, on which the controllers set up the level.
  void Build(const Attacks& level) {
    host::Installation::ResetLevelStatics();
    SphereController::attacks = level;
    SphereController::SetShuffleSeed(7);
    content::RegisterBallTemplates(world);
    content::FillBallRegistry(world.CreateObject("MonoUtils").AddComponent<MonoUtils>());
    eng::SceneObject& chains = world.CreateObject("SphereControllers");
    for (int path = 0; path < level.numPaths; ++path) {
      auto& controller = chains.AddComponent<SphereController>();
      controller.index = path;
      controller.leaderBeginSpeed = level.numPaths == 2 ? 3.0f : 4.0f;
      controllers.push_back(&controller);
    }
    Step();
  }

  SphereController& chain(int path = 0) { return *controllers.at(static_cast<std::size_t>(path)); }
  const std::vector<Vec3>& W(int path = 0) { return chain(path).Waypoints(); }

  // One frame, then the invariants, unless a test breaks them on purpose.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      ExpectKnownHeadsHold();
      world.Step();
      if (!checkInvariants || violation) continue;
      violation = invariants.Check(world);
      if (violation) ADD_FAILURE() << violation->ToString();
    }
  }
  // The heads a chain's walk kept must hold every head of the list whenever it would use them.
  void ExpectKnownHeadsHold() {
    for (std::size_t path = 0; path < controllers.size(); ++path)
      if (!controllers[path]->KnownHeadsHoldEveryHead()) ADD_FAILURE() << "path " << path << ": a head not known";
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // A ball of the kind a letter names: R Y G B P the colours, J joker, H hidden (its colour next), K
  // black, U pusher, O bomb, C colour ball (painting its colour next).
  static std::optional<Type> KindOf(char letter) {
    static constexpr std::string_view kColours = "RYGBP";
    if (auto colour = kColours.find(letter); colour != std::string_view::npos) return static_cast<Type>(colour);
    switch (letter) {
      case 'J':
        return Type::MultiColor;
      case 'H':
        return Type::Hidden;
      case 'K':
        return Type::Black;
      case 'U':
        return Type::Pusher;
      case 'O':
        return Type::Bomb;
      case 'C':
        return Type::Color;
      default:
        ADD_FAILURE() << "no ball kind '" << letter << "'";
        return Type::Sphere1;
    }
  }
  static char LetterOf(const Sphere& ball) {
    static constexpr std::string_view kLetters = "RYGBPUJO.CHK";
    char letter = kLetters[static_cast<std::size_t>(ball.type)];
    return letter;
  }

  // Balls are held by reference: a destroyed ball reads as none once its destruction takes effect.
  // Lays a chain on a path from its description, front first, through the spawner's own step: "R R | B"
  // is a linked pair of reds at the front, then a gap of one diameter, then a blue. A token may carry
  // ice layers ("Ri2") and a hidden ball its colour ("HG"). Balls stand one diameter apart along the
  // path, the front one `front` along it from the path start; every head gets `speed`. Jokers are
  // listed as inserted ones are.
  Sphere::List Lay(std::string_view description, float front, float speed = 0, int path = 0) {
    SphereController& controller = chain(path);
    Sphere::List balls;
    std::istringstream tokens{std::string(description)};
    std::string token;
    float along = front;
    bool gap = true;
    while (tokens >> token) {
      if (token == "|") {
        along -= kDiameter;
        gap = true;
        continue;
      }
      std::optional<Type> kind = KindOf(token[0]);
      Sphere& ball = controller.Spawn(gap, kind);
      if (kind == Type::Hidden && token.size() > 1 && token[1] != 'i') {
        SphereController::RemoveFromListTypes(ball.hiddenType);
        ball.hiddenType = *KindOf(token[1]);
        SphereController::Add2ListTypes(ball.hiddenType);
      }
      if (auto ice = token.find('i'); ice != std::string::npos) ball.iceLayer = token[ice + 1] - '0';
      if (kind == Type::MultiColor) controller.listMultiColors.emplace_back(&ball);
      Place(ball, along, path);
      ball.speed = speed;
      if (gap) ball.OnHeadChanged();
      balls.emplace_back(&ball);
      along -= kDiameter;
      gap = false;
    }
    for (const auto& ball : balls)
      if (ball->IsHeader()) ball->OnHeadChanged();
    return balls;
  }

  // Puts a ball `along` units along the path from its start.
  void Place(Sphere& ball, float along, int path = 0) {
    const auto& w = W(path);
    int k = 0;
    float rest = along;
    while (k + 2 < static_cast<int>(w.size()) && rest >= eng::Distance(w[k + 1], w[k])) {
      rest -= eng::Distance(w[k + 1], w[k]);
      ++k;
    }
    ball.pathIndex = k;
    ball.transform().SetPosition(w[k] + (w[k + 1] - w[k]).Normalized() * rest);
  }

  // The point `along` units along the path from its start.
  Vec3 At(float along, int path = 0) {
    const auto& w = W(path);
    int k = 0;
    float rest = along;
    while (k + 2 < static_cast<int>(w.size()) && rest >= eng::Distance(w[k + 1], w[k])) {
      rest -= eng::Distance(w[k + 1], w[k]);
      ++k;
    }
    return w[k] + (w[k + 1] - w[k]).Normalized() * rest;
  }

  // A ball as the cannon fires it: at `from`, flying along `direction`.
  eng::Ref<Sphere> Fire(char kind, Vec3 from, Vec3 direction) {
    Sphere& ball = SphereController::Spawn(KindOf(kind), MatchDraws::Cannon());
    ball.transform().SetPosition(from);
    ball.flyingDirection = direction.Normalized();
    ball.Fly();
    return &ball;
  }

  // The chain of a path as letters, front first: "|" between segments, "*" after a joining ball.
  std::string Describe(int path = 0) {
    std::string text;
    const Sphere::List& list = chain(path).spheres;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Sphere& ball = *list[i];
      if (i > 0) text += ball.Leader() ? " " : " | ";
      text += LetterOf(ball);
      if (ball.status == Status::Joining) text += '*';
    }
    return text;
  }

  static float Along(const Sphere& ball) { return ball.transform().position().x; }

  eng::World world;
  ScriptedRandom random;
  ProbeLog probe;
  // Every draw, whichever stream it belongs to, comes from the script, in the order it is made.
  host::Installation installation{{.platform = &random, .probe = &probe, .scriptedDraws = &random}};
  std::vector<SphereController*> controllers;
  ChainInvariants invariants;
  std::optional<ChainViolation> violation;
  bool checkInvariants = true;
};

}  // namespace Brivel::chain
