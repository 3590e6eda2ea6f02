#include "shooter/BallShooter.h"

namespace Brivel {

BallShooter* BallShooter::instance = nullptr;

void BallShooter::Awake() { instance = this; }
void BallShooter::Start() {}
void BallShooter::Update() {}
void BallShooter::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BallShooter::SetUp(const Attacks&) {}
void BallShooter::SpawnBalls(std::optional<Sphere::Type>, std::optional<int>) {}
void BallShooter::ReplaceBall() {}
void BallShooter::OnReplaceBallComplete() {}
void BallShooter::UpdateBalls() {}
void BallShooter::ExchangeBalls() {}
void BallShooter::CreateMultiColors() {}
void BallShooter::CreateBomb() {}
void BallShooter::CreateColor() {}
void BallShooter::OnCannonPointerDown() { isCannonPointerDown = true; }
void BallShooter::OnCannonPointerUp() { isCannonPointerDown = false; }
void BallShooter::Shoot(eng::Vec3) {}

}  // namespace Brivel
