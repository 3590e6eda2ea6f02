#pragma once
// The board as a player sees it: the balls on each path with their colours, places and motion, the
// cannon with its loaded and next ball, and whether the cannon would fire now.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/Sphere.h"
#include "platform/engine/Math.h"

namespace eng {
class World;
}

namespace host {

struct BallView {
  Brivel::Sphere::Type type = Brivel::Sphere::Type::Sphere1;  // a hidden ball shows as Hidden
  eng::Vec3 position{};
  eng::Vec3 velocity{};       // units per second since the previous frame; zero for a new ball
  float distanceToStart = 0;  // straight distance from the path's start
  bool touchesFront = false;  // in contact with the ball in front of it
};

struct PathView {
  std::vector<BallView> balls;  // from the front (nearest the hole) to the rear
};

// A booster button the player can tap now: its booster id and the world point of its face.
struct BoosterView {
  int id = 0;
  eng::Vec3 at{};
};

struct BoardView {
  bool playing = false;  // a match is on and its cannon stands
  bool ready = false;    // the cannon would fire at a held pointer now
  // The balls' motion is known: the board was looked at on the frame before as well. The balls are
  // only looked at while the cannon is ready, which is all a bot needs.
  bool motionKnown = false;
  eng::Vec3 cannon{};
  std::optional<Brivel::Sphere::Type> loaded, next;
  std::vector<PathView> paths;
  std::vector<BoosterView> boosters;  // offered and not yet used, by id; looked at while the cannon is ready
  // Whether a press at this world point would land on a button or other part of the interface, which
  // takes the pointer from the board. Valid for the frame it was looked at.
  std::function<bool(eng::Vec3)> overInterface = [](eng::Vec3) { return false; };
};

// Watches the board frame after frame; motion comes from the change since the previous look. The view
// is kept and filled again on each look, so that looking every frame allocates nothing once it has grown.
class BoardWatcher {
 public:
  // With room for a board of kBoardRoom balls on each of two paths, so that a match's looks allocate
  // nothing unless its chains grow beyond that.
  BoardWatcher();

  // Valid until the next look.
  const BoardView& Observe(const eng::World& world);

 private:
  struct Seen {
    std::uint64_t id;     // the ball's object id (slot and generation)
    std::uint32_t order;  // of the look
    eng::Vec3 position;
  };
  void LookAtBalls(const eng::World& world);
  void SetPathsAside();
  const eng::Vec3* PreviousPosition(std::uint64_t id) const;

  BoardView view_;
  std::vector<PathView> sparePaths_;   // emptied paths that keep their lists' capacity
  std::vector<Seen> previous_, seen_;  // sorted by id
};

inline constexpr float kContactDistance = 2 * Brivel::Sphere::RADIUS;
// Balls on a path that a board view, and a bot weighing its shots, has room for before it grows; the
// shipped levels stay well below.
inline constexpr std::size_t kBoardRoom = 256;
inline constexpr std::size_t kBoardPaths = 2;

}  // namespace host
