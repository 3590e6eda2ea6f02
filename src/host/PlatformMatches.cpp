/*
 * Runs platform matches one step at a time in a world that is kept between them. Request only
 * stores what to play; the next Step enters it, feeds that frame's input, steps the driver and
 * lets the recorder and the room look at the result. The recorder's presence marks a match as
 * playing and decides whether input goes to the match or to the screen.
 */
#include "host/PlatformMatches.h"

#include <stdexcept>

#include "content/scenes/GameContent.h"
#include "host/Inputs.h"
#include "host/Installation.h"
#include "match/MatchEntry.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/tournament/LocalPlatform.h"

namespace host {

void EnterAfresh(eng::HeadlessDriver& driver) {
  Installation::ResetLevelStatics();
  // The rules read a float clock: at another distance from zero its sums round otherwise.
  driver.world().RestartGameClock();
  driver.LoadScene(content::kReturnScene);
}

PlatformMatches::PlatformMatches(eng::LocalPlatform& platform, eng::HeadlessDriver& driver, BotKind bot)
    : platform_(platform), driver_(driver), botKind_(bot), room_(driver.world()) {}

PlatformMatches::~PlatformMatches() = default;

void PlatformMatches::Request(std::map<std::string, std::string> gameParams, std::uint64_t seed) {
  if (!platform_.IsLaunched())
    throw eng::TournamentError("tournament: cannot start a match before the platform is launched");
  // Read only for the exception a bad value raises, so that the caller of Request hears of it and
  // not just the log at entry.
  for (const char* name : {"minLevel", "maxLevel", "boosters"}) (void)Brivel::ReadGameParameter(gameParams, name);
  requested_ = MatchRequest{std::move(gameParams), seed};
}

void PlatformMatches::Enter(const MatchRequest& request) {
  room_.Entered();
  EnterAfresh(driver_);
  try {
    eng::MatchInfo match = platform_.StartMatch(request.gameParams, request.seed);
    recorder_ = std::make_unique<MatchRecorder>(settings_, driver_.world(), platform_);
    recorder_->Begin(match);
  } catch (const std::exception& refused) {  // a parameter, or the platform's state
    eng::Log::Error(std::string("the match was refused: ") + refused.what());
    return;
  }
  if (botKind_ != BotKind::None) {
    bot_ = MakeBot(botKind_, request.seed);
    watcher_ = std::make_unique<BoardWatcher>();
  }
}

void PlatformMatches::Step(Inputs& inputs) {
  // The request is emptied before Enter runs, so it is entered once even if the match is refused.
  if (requested_) Enter(*std::exchange(requested_, std::nullopt));
  if (recorder_) {
    std::uint64_t frame = recorder_->nextFrame();
    if (bot_) {
      // With a bot playing, whatever the user put in is dropped, and the frame holds the bot's
      // acts alone.
      inputs.Clear();
      acts_.clear();
      bot_->Act(watcher_->Observe(driver_.world()), frame, acts_);
      for (const InputEvent& event : acts_) inputs.Add(event);
    }
    inputs.DeliverToMatch(driver_, frame, recorder_->inputs());
  } else {
    inputs.DeliverToScreen(driver_);
  }
  driver_.Step();
  if (recorder_) {
    bool more = recorder_->AfterStep();
    room_.AfterStep();
    if (!more) EndMatch();
  }
  // A score reported past the recorder's time limit goes to the ledger without evidence.
  if (!recorder_ && platform_.ReportWaiting()) platform_.CompleteReport(std::nullopt);
}

void PlatformMatches::EndMatch() {
  // The result is taken out before the recorder that holds it is destroyed.
  last_ = recorder_->TakeResult();
  recorder_.reset();
  bot_.reset();
  watcher_.reset();
}

}  // namespace host
