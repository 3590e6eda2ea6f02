#include "core/GameState.h"

#include <algorithm>
#include <stdexcept>

#include "core/ChainAudit.h"

namespace Brivel {

// A match that ended during the pause effect must not hold the next match's waves.
void GameState::Init() {
  states = {State::Normal};
  states.reserve(kStatesRoom);  // once per process, so that a first flight or reversal finds its place
  pauseByItem = false;
  ChainAudit::Reset();
}

void GameState::Begin(State state) { states.push_back(state); }

void GameState::End(State state) {
  auto first = std::find(states.begin(), states.end(), state);
  if (first != states.end()) states.erase(first);
}

bool GameState::Has(State state) { return std::find(states.begin(), states.end(), state) != states.end(); }

bool GameState::IsNormal() { return states.size() == 1 && states.front() == State::Normal; }

GameState::State GameState::GetLastState() {
  if (states.empty())
    throw std::logic_error("GameState::GetLastState: no state recorded (GameState::Init has not run)");
  return states.back();
}

}  // namespace Brivel
