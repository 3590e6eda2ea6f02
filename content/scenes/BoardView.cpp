#include "content/scenes/BoardView.h"

#include <cmath>
#include <vector>

#include "core/Sphere.h"
#include "core/SphereController.h"
#include "platform/engine/World.h"
#include "shooter/AimGuide.h"
#include "shooter/BallShooter.h"

namespace content {
namespace {

constexpr int kGrooveOrder = eng::kBackgroundSortingOrder;  // above the play field, under the shadows and balls
constexpr int kHoleOrder = -4;
constexpr float kGrooveWidth = 2.5f * Brivel::Sphere::RADIUS;
constexpr float kHoleSize = 3.2f * Brivel::Sphere::RADIUS;
constexpr eng::Color kHoleColor{0.10f, 0.10f, 0.14f, 1};
constexpr eng::Color kDangerColor{0.85f, 0.12f, 0.10f, 1};
constexpr float kAimFrom = 0.75f, kAimTo = 3.4f;  // along the barrel, world units
constexpr float kStubAlpha = 0.35f, kGuideAlpha = 0.6f;
constexpr float kMarkSize = 3.1f * Brivel::Sphere::RADIUS;  // a ring just outside the marked ball

// A carved groove: a dark band, darker inside, with a lighter inner edge on both sides.
std::vector<eng::LineStripe> GrooveStripes() {
  return {{-1, 1, eng::Color::Black().WithAlpha(0.42f)},
          {-0.72f, 0.72f, eng::Color::Black().WithAlpha(0.22f)},
          {0.72f, 0.84f, eng::Color::White().WithAlpha(0.10f)},
          {-0.84f, -0.72f, eng::Color::White().WithAlpha(0.10f)}};
}

eng::Color Mix(eng::Color a, eng::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void PathGrooves::Build() {
  for (const Brivel::SphereController* controller : Brivel::SphereController::All()) {
    const std::vector<eng::Vec3>& points = controller->Waypoints();
    if (points.size() < 2) return;  // not laid yet: try again next frame
  }
  for (const Brivel::SphereController* controller : Brivel::SphereController::All()) {
    const std::vector<eng::Vec3>& points = controller->Waypoints();
    eng::SceneObject& groove = world().CreateObject("Groove", &transform());
    auto& line = groove.AddComponent<eng::LineRenderer>();
    line.points = points;
    line.material = {"Groove", eng::Color::Black()};
    line.width = kGrooveWidth;
    line.stripes = GrooveStripes();
    line.sortingOrder = kGrooveOrder;

    eng::SceneObject& hole = world().CreateObject("Hole", &transform());
    hole.transform().SetPosition(points.back());
    auto& sprite = hole.AddComponent<eng::SpriteRenderer>();
    sprite.sprite = "HoleVortex";
    sprite.color = kHoleColor;
    sprite.size = {kHoleSize, kHoleSize};
    sprite.sortingOrder = kHoleOrder;
    grooves_.push_back({&sprite, controller->index});
  }
  built_ = !grooves_.empty();
}

void PathGrooves::Update() {
  if (!built_) Build();
  auto controllers = Brivel::SphereController::All();
  float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(world().time()) * 6.0f);
  for (Groove& groove : grooves_) {
    if (!groove.hole) continue;
    bool smoking = false;
    for (const Brivel::SphereController* controller : controllers)
      if (controller->index == groove.path && controller->smokeHole) smoking = true;
    groove.hole->color = smoking ? Mix(kHoleColor, kDangerColor, pulse) : kHoleColor;
  }
}

void AimLine::Awake() {
  line_ = &gameObject().AddComponent<eng::LineRenderer>();
  line_->material = {"AimLine", eng::Color::White().WithAlpha(kStubAlpha)};
  line_->width = 0.09f;
  line_->dot = "AimDot";  // a dot every two and a half widths
  line_->dotSpacing = 2.5f;
  line_->sortingOrder = 2;
  line_->points.resize(2);  // the line keeps its two points' room: no allocation a frame
  mark_ = &gameObject().AddComponent<eng::SpriteRenderer>();
  mark_->sprite = "AimMark";
  mark_->color = eng::Color::White().WithAlpha(0.9f);
  mark_->size = {kMarkSize, kMarkSize};
  mark_->sortingOrder = 3;  // over the balls
  mark_->visible = false;
}

bool AimLine::GuideOn() {
  if (revision_ != Brivel::AimGuide::revision()) {
    enabled_ = Brivel::AimGuide::IsEnabled();
    revision_ = Brivel::AimGuide::revision();
  }
  return enabled_;
}

// Laid again only when the cannon has moved or turned: a stub at rest costs two comparisons a frame.
void AimLine::ShowStub() {
  const eng::Transform& turret = cannon->transform();
  eng::Vec3 from = turret.position();
  eng::Quat turn = turret.rotation();
  if (stubShown_ && from == stubFrom_ && turn == stubTurn_) return;
  eng::Vec3 along = turn * eng::Vec3{0, 1, 0};
  line_->points[0] = from + along * kAimFrom;
  line_->points[1] = from + along * kAimTo;
  line_->material.color.a = kStubAlpha;
  mark_->visible = false;
  stubShown_ = true;
  stubFrom_ = from;
  stubTurn_ = turn;
}

void AimLine::Update() {
  if (!line_ || !mark_ || !cannon) return;
  const Brivel::BallShooter* shooter = Brivel::BallShooter::instance;
  // The pointer is checked first: without one over the board (headless, a touch screen at rest) this
  // costs nothing.
  std::optional<eng::Vec3> aimed = shooter ? Brivel::AimGuide::AimedPoint(*shooter) : std::nullopt;
  if (!aimed || !GuideOn()) {
    ShowStub();
    return;
  }
  Brivel::AimPrediction shot = Brivel::AimGuide::Predict(*shooter, *aimed);
  stubShown_ = false;
  line_->points[0] = shot.from;
  line_->points[1] = shot.to;
  line_->material.color.a = kGuideAlpha;
  mark_->visible = shot.target != nullptr;
  if (shot.target) transform().SetPosition(shot.target->transform().position());
}

}  // namespace content
