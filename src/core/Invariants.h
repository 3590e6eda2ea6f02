#pragma once
// Checks of the chain's bookkeeping that must hold between any two frames. Tests and the simulator
// switch them on for every frame; the first violation names the invariant, the frame and what was seen.
// An End of a motion state with no entry to remove is not one: the registry ignores it by design, and
// the rules make it happen (a reversing head that first joins the segment in front ends the reversal
// there, and the joined run's later meeting ends it again; a cannon swap closes a flight that may be
// over already). Every Begin still needs its one End, which reversing-unowned and states-settled check.
//
//   destroyed-twice    a ball was destroyed a second time
//   normal-entry       the motion states do not start with their one Normal entry
//   reversing-unowned  more Reversing entries than reversals that can still end them
//   states-settled     nothing moves (no flight, join, reversal or backward effect) yet the motion
//                      states are not back to [Normal]
//   colour-counts      the shared colour counts differ from a recount of the board
//   two-lists          a ball stands in two lists, or twice in one
//   list-entry         a list entry that is gone, or neither moving nor joining
//   links              a link that does not join list neighbours both ways, or a joining ball with links
//   ball-lost          a ball that is on no path, not in flight, not in the cannon and not destroyed
//   no-progress        for kStillSeconds of game time, in a match still playing, no ball of a path has
//                      moved, come or gone while either the motion states stood unchanged and not
//                      [Normal] (or the pause item held the chains), or every ball of the path lay within
//                      the start guard, where no shot can reach it. A board at rest in [Normal] waits
//                      for the player and is no stall; each activity and the pause item end by themselves
//                      within a few seconds, and a segment by the path start is driven on.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {
class World;
}

namespace Brivel {

class Sphere;

struct ChainViolation {
  std::string invariant;
  std::uint64_t frame = 0;
  std::string detail;

  std::string ToString() const;
};

class ChainInvariants {
 public:
  // Frames that nothing may move for before the motion states must be [Normal] again: a flight that
  // ends on an item is closed by the cannon's next step, which waits for a slide or swap of 0.2 s.
  static constexpr int kSettleFrames = 15;
  // Game seconds a path's balls may stand still while the game itself, not the player, is to move them.
  static constexpr double kStillSeconds = 30;

  // The first invariant the board breaks now, or none. Keeps what it needs from frame to frame.
  std::optional<ChainViolation> Check(const eng::World& world);

  // Where a path's balls stood when they were last seen to move, and since when.
  struct StillPath {
    std::vector<std::pair<const Sphere*, eng::Vec3>> balls;
    std::vector<GameState::State> states;
    double since = 0;
  };

 private:
  int settledFrames_ = 0;
  std::vector<StillPath> stillPaths_;
};

// Runs the checks at every frame from its own step; the first violation is kept and logged once.
class ChainInvariantsMonitor : public eng::Component {
 public:
  std::optional<ChainViolation> violation;

  void Update() override;

 private:
  ChainInvariants invariants_;
};

}  // namespace Brivel
