/*
 * Reserves the world's room at a match's entry and once more when play begins, telling the two
 * apart by counting frames since the match controller had a state.
 */
#include "host/RoomForPlay.h"

#include "match/MainController.h"
#include "platform/engine/World.h"

namespace host {

void RoomForPlay::Entered() {
  world_.KeepRoomForPlay();
  levelFrames_ = 0;
  kept_ = false;
}

void RoomForPlay::AfterStep() {
  const Brivel::MainController* match = Brivel::MainController::instance;
  if (match && match->state) ++levelFrames_;
  // kept_ limits this to one reservation per match, even if play stops and starts again.
  if (!kept_ && inPlay()) {
    world_.KeepRoomForPlay();
    kept_ = true;
  }
}

bool RoomForPlay::inPlay() const {
  const Brivel::MainController* match = Brivel::MainController::instance;
  return levelFrames_ >= 2 && match && match->status == Brivel::MainController::Status::Playing;
}

}  // namespace host
