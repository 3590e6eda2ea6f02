#pragma once
// The flight effect: sends a few copies of a small object one after another along a curved path from
// a place on the board to a target; each copy hears "OnMoveComplete" when it arrives.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

// Implemented by a flying copy's component that answers its arrival (a coin removes itself).
class MoveCompleteReceiver {
 public:
  virtual ~MoveCompleteReceiver() = default;
  virtual void OnMoveComplete() = 0;
};

struct TweenArgs {
  float speed = 10;
  eng::LoopType loopType = eng::LoopType::None;
  eng::Ease easeType = eng::Ease::Linear;
};

class SpawnAndMoveObjects : public eng::Component {
 public:
  std::string objectTemplate;
  int quality = 1;       // how many copies fly
  float gapTime = 0.1f;  // seconds of game time between two copies
  TweenArgs tweenArgs;
  std::vector<eng::Ref<eng::SceneObject>> path;  // default waypoints
  std::optional<std::vector<eng::Vec3>> waypoints;

  void Awake() override;
  // Sets the waypoints in the storage they had, as a flight is sent off at every bonus.
  void SetWaypoints(std::initializer_list<eng::Vec3> points);
  eng::Routine DoTask();

 private:
  void Launch(const std::vector<eng::Vec3>& points);

  // Room for the first waypoints set, made as the scene is built: a flight's points are a few.
  static constexpr std::size_t kWaypointsRoom = 4;
  std::vector<eng::Vec3> waypointsRoom_;
};

}  // namespace Brivel
