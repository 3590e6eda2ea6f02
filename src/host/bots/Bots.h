#pragma once
// Players that play through the pointer only: hold it at a point, release it, press on the cannon to
// swap the balls. Each looks at the board once per frame and says what its finger does next frame.
// The greedy bot aims where the fired ball would make the longest run (and a closing gap a second
// one), swaps when only the next ball would explode, taps the rain or time booster when neither ball would,
// sends a special ball at the ball nearest the hole and an ordinary one that would make no pair off
// the board. The random bot aims anywhere and now and then swaps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/InputEvent.h"
#include "host/bots/Board.h"
#include "platform/tournament/SplitMix64.h"

namespace host {

enum class BotKind { Greedy, Random, None };

std::optional<BotKind> BotFromName(std::string_view name);

class Bot {
 public:
  virtual ~Bot() = default;
  // Appends the inputs for `frame`, decided on the board as it stood after the frame before.
  virtual void Act(const BoardView& board, std::uint64_t frame, std::vector<InputEvent>& out) = 0;
};

// None makes no bot: nobody shoots.
std::unique_ptr<Bot> MakeBot(BotKind kind, std::uint64_t seed);

// Where a fired ball would go and what it would make there; exposed for tests.
struct ShotPlan {
  eng::Vec3 aim{};      // the point to hold the pointer at
  float value = -1e9f;  // higher is better; a run of three or more scores at least kExplodes
  int path = -1, ball = -1;
  bool ahead = false;  // inserted in front of the ball it touches
  int run = 0;         // balls of the fired colour in the run it would join, itself included
};
inline constexpr float kExplodes = 100;

// The best shot for a ball of this type on this board, or none when no shot reaches a chain ball.
std::optional<ShotPlan> BestShot(const BoardView& board, Brivel::Sphere::Type type);
// The same with a caller's buffer for the plans weighed, so that a shot every frame allocates nothing.
std::optional<ShotPlan> BestShot(const BoardView& board, Brivel::Sphere::Type type, std::vector<ShotPlan>& plans);

// The finger: turns "hold here" and "let go" into presses, moves and releases.
class Finger {
 public:
  void Hold(eng::Vec3 point, std::uint64_t frame, std::vector<InputEvent>& out);
  void Release(std::uint64_t frame, std::vector<InputEvent>& out);
  bool held() const { return held_; }

 private:
  bool held_ = false;
  eng::Vec3 at_{};
};

class GreedyBot final : public Bot {
 public:
  GreedyBot();
  void Act(const BoardView& board, std::uint64_t frame, std::vector<InputEvent>& out) override;

 private:
  bool WantsSwap(const BoardView& board, const std::optional<ShotPlan>& shot);
  void PressCannon(const BoardView& board, std::uint64_t frame, std::vector<InputEvent>& out);
  // Taps a booster button (press now, release on the next frame); false when none is worth it.
  bool TapBooster(const BoardView& board, const std::optional<ShotPlan>& shot, std::uint64_t frame,
                  std::vector<InputEvent>& out);

  Finger finger_;
  std::vector<ShotPlan> plans_;
  bool swappedSinceShot_ = false;
  bool onCannon_ = false;
  bool onButton_ = false;
};

class RandomBot final : public Bot {
 public:
  explicit RandomBot(std::uint64_t seed) : random_(seed) {}
  void Act(const BoardView& board, std::uint64_t frame, std::vector<InputEvent>& out) override;

 private:
  eng::SplitMix64 random_;
  Finger finger_;
  bool onCannon_ = false;
};

}  // namespace host
