/*
 * Sends copies of a template along a list of waypoints, gapTime apart. SetWaypoints fills the list
 * ahead of a flight, and DoTask copies it and calls Launch for each copy. Launch leaves the
 * movement to the tweens, whose completion reaches the copy's receivers.
 */
#include "match/SpawnAndMoveObjects.h"

#include "platform/engine/KeptBuffer.h"
#include "platform/engine/World.h"

namespace Brivel {

namespace {
void DeliverMoveComplete(eng::SceneObject& copy) {
  // Walks by index and rereads the size, so a receiver that changes the component list invalidates
  // no iterator.
  for (std::size_t i = 0; i < copy.components().size(); ++i) {
    eng::Component* component = copy.components()[i].get();
    if (!component->IsAlive()) continue;
    if (auto* receiver = dynamic_cast<MoveCompleteReceiver*>(component)) receiver->OnMoveComplete();
  }
}
}  // namespace

void SpawnAndMoveObjects::Awake() { waypointsRoom_.reserve(kWaypointsRoom); }

void SpawnAndMoveObjects::SetWaypoints(std::initializer_list<eng::Vec3> points) {
  // The first call takes over the buffer reserved in Awake; later calls reuse it, so up to four
  // points need no allocation.
  if (!waypoints) waypoints.emplace(std::move(waypointsRoom_));
  waypoints->assign(points);
}

eng::Routine SpawnAndMoveObjects::DoTask() {
  // path is read only when no waypoints are set, and the positions found then serve later flights
  // too.
  if (!waypoints) {
    waypoints.emplace();
    for (const auto& point : path)
      if (point) waypoints->push_back(point->transform().position());
  }
  // A snapshot: the next flight may set other waypoints while this one still sends copies off.
  eng::KeptBuffer<eng::Vec3, struct FlightPoints> kept(waypoints->size());
  std::vector<eng::Vec3>& points = kept.items;
  points.assign(waypoints->begin(), waypoints->end());
  for (int i = 0; i < quality; ++i) {
    if (!points.empty()) Launch(points);
    co_await eng::WaitSeconds(gapTime);
  }
}

void SpawnAndMoveObjects::Launch(const std::vector<eng::Vec3>& points) {
  eng::SceneObject& copy = world().Instantiate(objectTemplate, points.front());
  eng::Ref<eng::SceneObject> flying(&copy);
  world().tweens().MoveAlong(
      copy, points,
      {.speed = tweenArgs.speed, .ease = tweenArgs.easeType, .loop = tweenArgs.loopType, .onComplete = [flying] {
         if (flying) DeliverMoveComplete(*flying);
       }});
}

}  // namespace Brivel
