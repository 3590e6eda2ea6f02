#pragma once
// The level asset and its parts: waves, item tuning, the per-colour counter and the ball-token tables.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BallKinds.h"
#include "platform/engine/Math.h"

namespace Brivel {

// One wave: an explicit list of ball tokens, or (with `listBalls` empty) a random composition.
struct Attack {
  std::string listBalls;
  int ballFrom = 0;
  int ballTo = 0;   // inclusive
  float delay = 0;  // seconds of game time a path waits before it starts the wave
  int numHidden = 0;
  int numBlack = 0;
  int numIce = 0;

  bool IsRandom() const { return listBalls.empty(); }
};

// Item tuning stored with every level; read only when the level asks for items (`spawnItems`).
struct ItemConfig {
  int maxItems = 5;
  float randomCoef = 30;
  int minExplodeBalls = 4;
  float gapTime = 11;
};

// The path object of a level: one list of control points per path, from which the waypoints are built.
struct PathData {
  std::string name;
  std::vector<std::vector<eng::Vec3>> controlPoints;
};

// A level, with the values a newly created level holds before it is edited.
struct Attacks {
  float speed = 0.5f;
  int numPaths = 1;
  int maxSameBalls = 0;
  int sameBallCoef = 200;
  ItemConfig itemConfig;
  std::vector<Attack> attacks;
  std::optional<eng::Vec3> cannonPosition;  // none: the shooter stays where the scene put it
  std::string quad;                         // the play-field template's name; empty for none
  PathData paths;
  int score = 2000;
  int countDownTime = 0;    // seconds on a count-down match clock; 0: the level has no clock
  bool spawnItems = false;  // pick-up items appear by the placement policy, tuned by itemConfig
};

// Balls of one colour on the board.
struct SphereType {
  BallType type = BallType::Sphere1;
  int number = 0;
};

struct Const {
  Const() = delete;

  // Parallel tables: a token whose first character is ballTypeStrings[i] makes a ball of ballTypes[i].
  static constexpr std::array<std::string_view, 8> ballTypeStrings = {"1", "2", "3", "4", "5", "h", "b", "p"};
  static constexpr std::array<BallType, 8> ballTypes = {
      BallType::Sphere1, BallType::Sphere2, BallType::Sphere3, BallType::Sphere4,
      BallType::Sphere5, BallType::Hidden,  BallType::Black,   BallType::Pusher,
  };

  static constexpr float PAUSE_TIME = 5.0f;     // seconds the pause effect holds the chains
  static constexpr float BACKWARD_TIME = 1.3f;  // seconds the backward effect lasts
};

}  // namespace Brivel
