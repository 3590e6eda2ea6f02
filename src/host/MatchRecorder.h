#pragma once
// What one match on the local platform leaves to be checked, watched from the frame after the platform
// started it to its report: the report's counts, the state checksum and its checkpoints, every input by
// frame, and, once the score is reported to a platform that waits for evidence, the record written beside
// the ledger and the evidence handed to the platform. The headless session and the window's whole game
// both record their matches through it, so a match verifies the same whichever played it.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/InputEvent.h"
#include "host/MatchReport.h"

namespace eng {
class LocalPlatform;
struct MatchInfo;
class World;
}  // namespace eng

namespace host {

struct MatchSettings;

class MatchRecorder {
 public:
  // `settings` (its event lines, shuffle seed, time limit, ledger, invariant checks) outlives the recorder.
  // The recorder stands as the chain's probe while it lives.
  MatchRecorder(const MatchSettings& settings, const eng::World& world, eng::LocalPlatform& platform);
  ~MatchRecorder();
  MatchRecorder(const MatchRecorder&) = delete;
  MatchRecorder& operator=(const MatchRecorder&) = delete;

  // The match the platform has just started; the next step is its frame 1.
  void Begin(const eng::MatchInfo& match);
  // The frame about to be stepped.
  std::uint64_t nextFrame() const;
  // Where the inputs handed to that frame are kept, as the record keeps them.
  std::vector<InputEvent>& inputs();
  // After each step: false once the match has ended (reported, left, time limit, broken invariant).
  bool AfterStep();
  bool ended() const;
  bool reported() const;
  std::uint64_t frame() const;  // frames played so far
  // The report as things stand, and what a replay needs.
  MatchRun Result() const;
  // The same, taking the record's inputs and checkpoints instead of copying them.
  MatchRun TakeResult();
  // Ends the match here, as a time limit the caller keeps does.
  void End();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace host
