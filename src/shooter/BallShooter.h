#pragma once
// The cannon: two ball slots (loaded and next), aiming at the held pointer, firing, sliding the next
// ball forward, swapping on a press on the cannon, and the special balls boosters and items load.
#include <array>
#include <functional>
#include <optional>

#include "core/LevelData.h"
#include "core/Sphere.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ui.h"

namespace eng {
class Transform;
}

namespace Brivel {

class UIEvent;

class BallShooter : public eng::Component {
 public:
  using ApplyUpdate = void (BallShooter::*)();

  static constexpr float kSlideSeconds = 0.2f;

  struct Slot {
    eng::Ref<eng::SceneObject> transform;  // the slot's anchor in the cannon
    eng::Ref<Sphere> sphere;
  };

  static BallShooter* instance;

  bool isCannonPointerDown = false;
  bool isReplacing = false;
  bool isExchanging = false;
  int shotsFired = 0;
  ApplyUpdate applyUpdate = nullptr;
  eng::Ref<UIEvent> uiEvent;
  std::array<Slot, 2> slots;
  eng::Vec3 currentDirection{0, 1, 0};

  // Runs after each swap of the two balls (the scene marks the swap tutorial done with it).
  eng::Event<> onBallsExchanged;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetUp(const Attacks& attacks);
  void SpawnBalls(std::optional<Sphere::Type> type = std::nullopt, std::optional<int> count = std::nullopt);
  void ReplaceBall();
  void OnReplaceBallComplete();
  void UpdateBalls();
  void ExchangeBalls();
  void CreateMultiColors();
  void CreateBomb();
  void CreateColor();
  void OnCannonPointerDown();
  void OnCannonPointerUp();
  void Shoot(eng::Vec3 touchPoint);

 private:
  eng::Transform& Cannon() const;
  bool MayFire() const;
  void CreateSpecial(ApplyUpdate self, Sphere::Type type, std::optional<int> count);
  void RunPendingAction();
};

}  // namespace Brivel
