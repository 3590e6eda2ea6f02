/*
 * Compares separate records of the same board with each other: motion states with what balls and
 * controllers are doing, colour records with a recount, chain lists with their links and with the
 * balls in the world. Check gathers a Board, runs the tests in a fixed order and returns the first
 * violation. Two tests span frames, one counting frames at rest and one remembering where each
 * path's balls stood, so one ChainInvariants object should be asked once per frame. The monitor
 * does this from Update until it holds a violation.
 */
#include "core/Invariants.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "core/ChainAudit.h"
#include "core/GameState.h"
#include "core/MatchLink.h"
#include "core/Sphere.h"
#include "core/SphereController.h"
#include "core/Trace.h"
#include "core/Utils.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Brivel {
namespace {

using Status = Sphere::Status;
using State = GameState::State;

std::string Describe(const Sphere& ball) {
  std::ostringstream text;
  text << "ball " << ball.gameObject().name() << " #" << ball.gameObject().sequence() << " (type "
       << static_cast<int>(ball.type) << ", status " << static_cast<int>(ball.status) << ")";
  return text.str();
}

// Prints the raw enum numbers in the order of the list: a single flight over the Normal entry
// reads [0, 1].
std::string DescribeStates() {
  std::ostringstream text;
  text << "[";
  for (std::size_t i = 0; i < GameState::states.size(); ++i)
    text << (i ? ", " : "") << static_cast<int>(GameState::states[i]);
  text << "]";
  return text.str();
}

int Entries(State state) {
  return static_cast<int>(std::count(GameState::states.begin(), GameState::states.end(), state));
}

// Either sign is enough, so a ball already marked Destroyed counts as gone even while its object
// is still alive.
bool IsGone(const Sphere& ball) { return !ball.IsAlive() || ball.status == Status::Destroyed; }

// What the board is doing, gathered once per check.
struct Board {
  std::vector<SphereController*> controllers;
  int flying = 0;
  int joining = 0;
  int pendingReversals = 0;
  int headsBackward = 0;

  // Flying and joining balls are counted over the whole world, since a ball in flight stands in no
  // list; heads rolling back are looked up in the controllers' lists.
  explicit Board(const eng::World& world) {
    for (SphereController* controller : SphereController::All()) controllers.push_back(controller);
    for (Sphere* ball : world.FindObjectsOfType<Sphere>()) {
      if (ball->status == Status::Flying) ++flying;
      if (ball->status == Status::Joining) ++joining;
    }
    for (SphereController* controller : controllers) {
      pendingReversals += controller->PendingReversals();
      for (const auto& ball : controller->spheres)
        if (ball && ball->IsHeader() && ball->status == Status::Moving && ball->direction == -1) ++headsBackward;
    }
  }

  // The backward effect is read from the motion states because none of the counts above covers it.
  bool AtRest() const {
    return flying == 0 && joining == 0 && pendingReversals == 0 && headsBackward == 0 && !GameState::IsBackwarding();
  }
};

using Found = std::optional<std::pair<std::string, std::string>>;

Found Violation(std::string invariant, std::string detail) {
  return std::pair{std::move(invariant), std::move(detail)};
}

Found CheckAudit() {
  if (ChainAudit::repeatedDestroys > 0)
    return Violation("destroyed-twice", std::to_string(ChainAudit::repeatedDestroys) + " repeated destruction(s)");
  return std::nullopt;
}

// `settledFrames` belongs to the caller and carries the count of consecutive restful frames from
// one check to the next.
Found CheckStates(const Board& board, int& settledFrames) {
  if (GameState::states.empty() || GameState::states.front() != State::Normal || Entries(State::Normal) != 1)
    return Violation("normal-entry", "states " + DescribeStates());
  // Each pending reversal or head rolling back can account for one Reversing entry. With one of
  // each, two entries pass and a third is a violation; fewer entries than owners are accepted
  // here.
  int owners = board.pendingReversals + board.headsBackward;
  if (Entries(State::Reversing) > owners)
    return Violation("reversing-unowned", std::to_string(Entries(State::Reversing)) + " Reversing entries, " +
                                              std::to_string(board.pendingReversals) + " pending reversal(s), " +
                                              std::to_string(board.headsBackward) + " head(s) rolling back");
  // One frame with movement starts the count again. With kSettleFrames at 15, leftover states are
  // reported on the 16th restful frame in a row.
  settledFrames = board.AtRest() ? settledFrames + 1 : 0;
  if (settledFrames > ChainInvariants::kSettleFrames && !GameState::IsNormal())
    return Violation("states-settled", "nothing moves, states " + DescribeStates());
  return std::nullopt;
}

Found CheckColourCounts(const Board& board) {
  std::map<int, int> recount;
  for (SphereController* controller : board.controllers)
    for (const auto& ball : controller->spheres) {
      if (!ball) continue;
      // A hidden ball counts under the colour it conceals; balls that are neither normal nor
      // hidden stay out of the recount.
      if (Utils::IsNormalBall(*ball))
        ++recount[static_cast<int>(ball->type)];
      else if (ball->type == Sphere::Type::Hidden)
        ++recount[static_cast<int>(ball->hiddenType)];
    }
  std::map<int, int> counted;
  for (const SphereType& record : SphereController::currentTypes) {
    // A colour that has left the board must have no record at all: the recount has no zero
    // entries, so a record with number 0 could not match. A second record for a colour is refused
    // before it could overwrite the first.
    if (record.number < 1 || counted.count(static_cast<int>(record.type)))
      return Violation("colour-counts", "record of colour " + std::to_string(static_cast<int>(record.type)) +
                                            " with number " + std::to_string(record.number));
    counted[static_cast<int>(record.type)] = record.number;
  }
  if (counted == recount) return std::nullopt;
  std::ostringstream text;
  text << "counted";
  for (auto [type, number] : counted) text << " " << type << ":" << number;
  text << ", on the board";
  for (auto [type, number] : recount) text << " " << type << ":" << number;
  return Violation("colour-counts", text.str());
}

Found CheckLists(const Board& board) {
  // Shared across the paths, so one map finds a ball repeated within a list as well as one
  // standing in two lists.
  std::map<const Sphere*, int> seen;
  for (SphereController* controller : board.controllers) {
    const Sphere::List& list = controller->spheres;
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The entry is looked at even when its ball is gone, since that is one of the faults sought;
      // null is reported as reclaimed.
      Sphere* ball = list[i].Peek();
      if (!ball || IsGone(*ball) || (ball->status != Status::Moving && ball->status != Status::Joining))
        return Violation("list-entry", "path " + std::to_string(controller->index) + " index " + std::to_string(i) +
                                           (ball ? ": " + Describe(*ball) : ": reclaimed"));
      if (++seen[ball] > 1) return Violation("two-lists", Describe(*ball));
      const Sphere* front = i > 0 ? list[i - 1].get() : nullptr;
      const Sphere* back = i + 1 < list.size() ? list[i + 1].get() : nullptr;
      // A missing link is allowed, as neighbours in a list need not be connected. A link that
      // exists must point to the direct neighbour, index i - 1 for the leader and i + 1 for the
      // follower, and be returned by it. A joining ball must have neither.
      bool linksHold = (!ball->Leader() || (ball->Leader() == front && front->follower == ball)) &&
                       (!ball->follower || (ball->follower == back && back->Leader() == ball)) &&
                       (ball->status != Status::Joining || (!ball->Leader() && !ball->follower));
      if (!linksHold)
        return Violation("links", "path " + std::to_string(controller->index) + " index " + std::to_string(i) + ": " +
                                      Describe(*ball));
    }
  }
  return std::nullopt;
}

bool InSomeList(const Board& board, const Sphere& ball) {
  for (SphereController* controller : board.controllers)
    for (const auto& entry : controller->spheres)
      if (entry.Peek() == &ball) return true;
  return false;
}

Found CheckAccounted(const eng::World& world, const Board& board) {
  for (Sphere* ball : world.FindObjectsOfType<Sphere>()) {
    // Trace objects are found as spheres too but are exempt from this accounting.
    if (dynamic_cast<Trace*>(ball)) continue;
    bool listed = InSomeList(board, *ball);
    // Stays false for a status outside the cases below, so such a ball is reported. Moving and
    // joining balls must be listed; the other statuses must not be.
    bool placed = false;
    switch (ball->status) {
      case Status::Moving:
      case Status::Joining:
        placed = listed;
        break;
      case Status::Flying:
      case Status::Preparing:
      case Status::Exploding:
      case Status::Destroyed:
        placed = !listed;
        break;
    }
    if (!placed) return Violation("ball-lost", Describe(*ball) + (listed ? " in a list" : " in no list"));
  }
  return std::nullopt;
}

// The path's balls, where they stand; nothing has moved while each is within a radius of its mark.
bool StandStill(const Sphere::List& list, const ChainInvariants::StillPath& still) {
  // Equal sizes make the shared index below valid for both lists.
  if (list.size() != still.balls.size()) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Sphere* ball = list[i].Peek();
    // The remembered pointer is compared but not dereferenced, as its ball may be gone by now.
    // Distance is measured from the mark rather than from the last frame, so slow movement adds up
    // until it exceeds a radius.
    if (ball != still.balls[i].first ||
        eng::Distance(ball->transform().position(), still.balls[i].second) > Sphere::RADIUS)
      return false;
  }
  return true;
}

// True for an empty list; CheckProgress tests for that case separately.
bool WithinStartGuard(const Sphere::List& list) {
  return std::all_of(list.begin(), list.end(), [](const eng::Ref<Sphere>& ball) {
    return ball.Peek() && ball.Peek()->GetDistanceToBegin() <= Sphere::START_GUARD;
  });
}

Found CheckProgress(const eng::World& world, const Board& board, std::vector<ChainInvariants::StillPath>& paths) {
  const double now = world.time();
  const bool held = !GameState::IsNormal() || GameState::pauseByItem;
  // Marks are matched to paths by position in the controller list. A new mark holds no balls, so a
  // path with balls fails StandStill first and gets its real start time before `since` is used.
  paths.resize(board.controllers.size());
  for (std::size_t p = 0; p < board.controllers.size(); ++p) {
    const Sphere::List& list = board.controllers[p]->spheres;
    ChainInvariants::StillPath& still = paths[p];
    // Being held counts only while the states equal those at the mark, so an activity that begins
    // or ends restarts the wait. The start guard case needs no such match.
    bool waitsOnTheGame = (held && GameState::states == still.states) || WithinStartGuard(list);
    if (list.empty() || MatchLink::MatchIsOver() || !waitsOnTheGame || !StandStill(list, still)) {
      // Renews the mark: balls, positions, states and time are replaced together, so that the wait
      // is measured from one consistent moment.
      still.balls.clear();
      for (const eng::Ref<Sphere>& ball : list) still.balls.emplace_back(ball.Peek(), ball->transform().position());
      still.states = GameState::states;
      still.since = now;
      continue;
    }
    // A mark set at 12 s of game time is reported from 42 s on.
    if (now - still.since >= ChainInvariants::kStillSeconds) {
      std::ostringstream text;
      text << "path " << board.controllers[p]->index << ": " << list.size() << " ball(s) still for "
           << now - still.since << " s, states " << DescribeStates() << (GameState::pauseByItem ? ", paused" : "")
           << ", front " << Describe(*list.front());
      return Violation("no-progress", text.str());
    }
  }
  return std::nullopt;
}

}  // namespace

std::string ChainViolation::ToString() const {
  return invariant + " at frame " + std::to_string(frame) + ": " + detail;
}

std::optional<ChainViolation> ChainInvariants::Check(const eng::World& world) {
  Board board(world);
  Found found = CheckAudit();
  // The order matters: CheckProgress dereferences list entries without a null test, which holds
  // because CheckLists has passed by then. A violation found earlier also leaves the later checks'
  // memory untouched for that frame.
  if (!found) found = CheckStates(board, settledFrames_);
  if (!found) found = CheckColourCounts(board);
  if (!found) found = CheckLists(board);
  if (!found) found = CheckAccounted(world, board);
  if (!found) found = CheckProgress(world, board, stillPaths_);
  if (!found) return std::nullopt;
  return ChainViolation{found->first, world.frameCount(), found->second};
}

void ChainInvariantsMonitor::Update() {
  // Clearing `violation` from outside resumes the checks, with the frame count and marks kept from
  // before.
  if (violation) return;
  violation = invariants_.Check(world());
  if (violation) eng::Log::Error("chain invariant broken: " + violation->ToString());
}

}  // namespace Brivel
