/*
 * Checks the record of running activities, a static list that holds Normal plus one entry for each
 * activity begun and not yet ended. A table of step sequences is replayed after Init; the list is
 * compared whole, and the query functions are then held to that same expected list. The list and
 * the pause flag outlive a test, so each test calls Init or sets what it relies on.
 */
#include "core/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Brivel {
namespace {

using State = GameState::State;

struct StatesCase {
  const char* name;
  std::vector<void (*)()> steps;  // run after Init
  std::vector<State> states;
};

// Activities may overlap, repeat and end in another order than they began.
// EndRemovesTheFirstOfItsKind pins which entry goes: Normal, Reversing, Joining, Reversing loses
// the earlier Reversing, whereas dropping the later one would leave Reversing before Joining.
const StatesCase kStatesCases[] = {
    {"InitAlone", {}, {State::Normal}},
    {"TwoFlightsOneEnded",
     {GameState::BeginFlying, GameState::BeginFlying, GameState::EndFlying},
     {State::Normal, State::Flying}},
    {"EndWithoutBeginIsIgnored", {GameState::EndJoining}, {State::Normal}},
    {"ReversingThenFlying",
     {GameState::BeginReversing, GameState::BeginFlying},
     {State::Normal, State::Reversing, State::Flying}},
    {"BackwardEndsUnderAFlight",
     {GameState::BeginBackwarding, GameState::BeginFlying, GameState::EndBackwarding},
     {State::Normal, State::Flying}},
    {"EndRemovesTheFirstOfItsKind",
     {GameState::BeginReversing, GameState::BeginJoining, GameState::BeginReversing, GameState::EndReversing},
     {State::Normal, State::Joining, State::Reversing}},
    {"EveryActivityBegunAndEnded",
     {GameState::BeginFlying, GameState::BeginJoining, GameState::BeginReversing, GameState::BeginBackwarding,
      GameState::EndBackwarding, GameState::EndFlying, GameState::EndReversing, GameState::EndJoining},
     {State::Normal}},
};

class GameStateSequence : public testing::TestWithParam<StatesCase> {};

bool Holds(const std::vector<State>& states, State state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

TEST_P(GameStateSequence, ListAndQueriesFollowTheActivities) {
  const auto& c = GetParam();
  GameState::Init();
  for (auto step : c.steps) step();

  EXPECT_EQ(GameState::states, c.states);
  // Normal stays listed while activities run, so IsNormal has to mean that it is the sole entry,
  // not merely present.
  EXPECT_EQ(GameState::IsNormal(), c.states == std::vector<State>{State::Normal});
  EXPECT_EQ(GameState::IsFlying(), Holds(c.states, State::Flying));
  EXPECT_EQ(GameState::IsJoining(), Holds(c.states, State::Joining));
  EXPECT_EQ(GameState::IsReversing(), Holds(c.states, State::Reversing));
  EXPECT_EQ(GameState::IsBackwarding(), Holds(c.states, State::Backwarding));
  // The last entry is the latest begun activity still running, or Normal when none is.
  EXPECT_EQ(GameState::GetLastState(), c.states.back());
}

INSTANTIATE_TEST_SUITE_P(GameState, GameStateSequence, testing::ValuesIn(kStatesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameState, InitInTheMiddleOfActivityLeavesNormalAlone) {
  GameState::Init();
  GameState::BeginFlying();
  GameState::BeginReversing();
  GameState::Init();
  EXPECT_EQ(GameState::states, std::vector<State>{State::Normal});
  EXPECT_TRUE(GameState::IsNormal());
}

TEST(GameState, PauseItemFlagDoesNotMakeTheStateAbnormal) {
  GameState::Init();
  GameState::pauseByItem = true;
  EXPECT_TRUE(GameState::IsNormal());
  // The flag is static and would stay set after this test.
  GameState::pauseByItem = false;
}

// A match that ends while the pause item holds the chains must not hold the next match's waves.
TEST(GameState, InitEndsAPauseLeftOverFromTheLastMatch) {
  GameState::pauseByItem = true;
  GameState::Init();
  EXPECT_FALSE(GameState::pauseByItem);
}

TEST(GameState, LastStateOfAnEmptyListIsAnError) {
  // Init leaves Normal in the list, so the test has to empty it by hand to reach this case.
  GameState::states.clear();
  EXPECT_THROW(GameState::GetLastState(), std::logic_error);
  EXPECT_FALSE(GameState::IsNormal());
  // Puts Normal back, as the emptied list would outlive the test.
  GameState::Init();
}

}  // namespace
}  // namespace Brivel
