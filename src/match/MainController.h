#pragma once
// The game scene's controller: starts the level, counts cleared paths and fallen balls, keeps the
// streak and its compliments, runs the backward and pause effects, and ends the match.
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/Sphere.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "shell/BaseController.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class CProgress;
class Compliment;
class SphereController;
class TimerText;

class MainController : public BaseController {
 public:
  enum class Status { Playing = 0, Completed = 1 };
  static constexpr int kFallLimit = 5;
  static constexpr float kMusicDelaySeconds = 1.0f;
  static constexpr float kBonusFadeDelay = 0.7f;
  static constexpr float kBonusFadeSeconds = 0.3f;

  static MainController* instance;

  eng::Ref<eng::SceneObject> sphereControllersObject;
  eng::Ref<CProgress> progress;
  eng::Ref<Compliment> compliment;
  std::vector<eng::Ref<SphereController>> sphereControllers;
  int numPaths = 0;
  bool isWin = false;
  float lastShootTime = -1;
  float lastSuccessShootTime = -2;
  Status status = Status::Playing;
  Attacks attacks;
  const std::vector<GameState::State>* state = nullptr;
  int numCompletePaths = 0;
  int numContinuousExplode = 0;
  int level = 0;
  float completeTime = 0;

  // Where bonus points fly to and the popup that shows them; scene data.
  // The match clock a level may ask for, made from this template when it does; scene data.
  std::string matchClock;
  eng::Ref<TimerText> timerText;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  int NumBallFallHoles() const { return numBallFallHoles_; }
  void SetNumBallFallHoles(int value) { numBallFallHoles_ = value; }

  void OnCompletePath(int pathIndex);
  void SetCompleteTime(float time);
  void OnComplete();
  void IncreaseFallingHole();
  void GiveCompliment(const Sphere::List& group);
  void GiveCompliment(eng::Vec3 position, int bonus);
  void OnCannonShoot();
  void Backward();
  void PauseByItem();
  int GetTotalBalls() const;
  void SpawnRandomItem(const Sphere::List& group);
  // The bend of a flight from one point to another (bonus points, coins): the midpoint moved half a
  // unit across the line, to the side nearer the world origin.
  static eng::Vec3 FlightControlPoint(eng::Vec3 from, eng::Vec3 to);

  // A clock counting down from the given seconds; reaching zero ends the match.
  void StartCountDown(int seconds);

 private:
  std::optional<Attacks> LoadLevelAsset();
  void StartLevel();
  void ShowTip();
  eng::Routine PauseRoutine();
  int numBallFallHoles_ = 0;
};

}  // namespace Brivel
