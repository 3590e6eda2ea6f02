#pragma once
// Room for play is made twice at a match's load, so that its frames of play allocate nothing: as it is
// entered, for the lists the level's controllers take as it is built, and on its first frame in play, with
// what its building used. Whoever plays a match (a headless session, the platform's matches in a window's
// world) tells this piece when the match is entered and after each of its frames.

namespace eng {
class World;
}  // namespace eng

namespace host {

class RoomForPlay {
 public:
  explicit RoomForPlay(eng::World& world) : world_(world) {}

  // Before the match's entry: room for its building, and its frames counted from none.
  void Entered();
  // After each frame of the match: the first frame it is in play makes room for the rest.
  void AfterStep();
  // The level has set up (the match controller's first frame makes a chain controller per path, which
  // build their paths on the next) and it is being played.
  bool inPlay() const;

 private:
  eng::World& world_;
  int levelFrames_ = 0;  // frames run since the match controller's first
  bool kept_ = false;
};

}  // namespace host
