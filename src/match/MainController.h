#pragma once
// The game scene's controller: starts the level, counts cleared paths and fallen balls, keeps the
// streak and its compliments, runs the backward and pause effects, and ends the match.
#include <vector>

#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/Sphere.h"
#include "platform/engine/Math.h"
#include "shell/BaseController.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class CProgress;
class Compliment;
class SphereController;

class MainController : public BaseController {
 public:
  enum class Status { Playing = 0, Completed = 1 };
  static constexpr int kFallLimit = 5;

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

 private:
  int numBallFallHoles_ = 0;
};

}  // namespace Brivel
