#pragma once
// The aim guide: where a shot fired now toward a point would fly, and the chain ball it would meet
// first. It only reads the board: what it finds is drawn and changes no rule, draw or record.
#include <optional>

#include "platform/engine/Math.h"

namespace Brivel {

class BallShooter;
class Sphere;

struct AimPrediction {
  eng::Vec3 from{};          // the loaded ball's centre as it leaves the barrel
  eng::Vec3 to{};            // its centre where it first meets a chain ball or an item, or leaves the view
  Sphere* target = nullptr;  // the chain ball it would join or strike; none for an item or nothing
};

class AimGuide {
 public:
  // The flight frame by frame as the shot makes it, with the board held as it stands now; a ball it
  // meets only through a pusher is still found, since a shot passes a pusher.
  static AimPrediction Predict(const BallShooter& shooter, eng::Vec3 point);

  // Where the guide aims this frame: the pointer, while it is over the board and the shooter would take
  // a shot from it (a match being played, no dialog, not on the interface or the cannon); none otherwise.
  static std::optional<eng::Vec3> AimedPoint(const BallShooter& shooter);

  // The player's switch, on unless turned off. The revision counts the changes, so that a drawing
  // can keep the value and read it again only after one.
  static bool IsEnabled();
  static void SetEnabled(bool on);
  static int revision() { return revision_; }

 private:
  static inline int revision_ = 0;
};

}  // namespace Brivel
