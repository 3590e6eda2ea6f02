#include "content/templates/MatchTemplates.h"

#include <memory>

#include "content/scenes/ScreenLayout.h"
#include "content/templates/UiBuild.h"
#include "match/AnimCountFall.h"
#include "match/BonusText.h"
#include "match/SpawnAndMoveObjects.h"
#include "match/TimerText.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Render.h"
#include "ui/TextLayout.h"

namespace content {
namespace {

constexpr float kPopupSeconds = 1.2f;  // the bonus popup's life, longer than its 0.7 s + 0.3 s fade
constexpr float kPopupRise = 0.8f;
constexpr float kPopupFontSize = 0.5f;

// Moves a box of `size` (world units), which will rise by `rise`, to where all of it shows while it
// does: on the board and clear of the top bar, however near an edge it was made.
void KeepOnBoard(eng::Transform& transform, eng::Vec2 size, float rise) {
  const Brivel::BoardArea board{-layout::kBoardHalfWidth, layout::kBoardHalfWidth, -layout::kCameraSize,
                                layout::kTopBandBottom};
  transform.SetPosition(Brivel::KeepPopupInside(transform.position(), size, rise, board));
}

// The popup drifts upwards while it lives, from a place where all of its text shows.
class FloatUp : public eng::Component {
 public:
  void Start() override {
    const auto* popup = GetComponent<Brivel::BonusText>();
    std::size_t characters = popup ? popup->text.size() : 0;
    KeepOnBoard(transform(),
                {static_cast<float>(characters) * Brivel::ui::kBoldAdvance * kPopupFontSize, kPopupFontSize},
                kPopupRise);
    world().tweens().MoveAxis(gameObject(), eng::Axis::Y, transform().position().y + kPopupRise,
                              {.time = kPopupSeconds, .ease = eng::Ease::OutQuad});
  }
};

// The fall counter with its caption shows whole as it rises from a hole by an edge or under the top bar;
// it must start before the counter, which rises from where it is.
class CountFallOnBoard : public eng::Component {
 public:
  static constexpr eng::Vec2 kSize{1.5f, 1.2f};  // the badge and the caption under it
  void Start() override { KeepOnBoard(transform(), kSize, Brivel::AnimCountFall::kRise); }
};

// A point flying to the score goes when it arrives.
class FlightPoint : public eng::Component, public Brivel::MoveCompleteReceiver {
 public:
  void OnMoveComplete() override { world().Destroy(gameObject()); }
};

std::shared_ptr<const eng::AnimatorController> PopupAnimation() {
  static const auto animation = std::make_shared<const eng::AnimatorController>(eng::AnimatorController{
      .states = {{.name = "Float",
                  .length = kPopupSeconds,
                  .onEnd =
                      [](eng::Animator& animator) {
                        if (auto* popup = animator.GetComponent<Brivel::BonusText>()) popup->OnAnimationComplete();
                      }}},
  });
  return animation;
}

eng::TextMesh& PopupText(eng::SceneObject& object, eng::Color color, int sortingOrder) {
  auto& text = object.AddComponent<eng::TextMesh>();
  text.fontSize = kPopupFontSize;
  text.bold = true;
  text.color = color;
  text.sortingOrder = sortingOrder;
  return text;
}

eng::SceneObject& BonusTextTemplate(eng::World& world) {
  eng::SceneObject& root = world.CreateObject(kBonusText);
  PopupText(root, eng::Color::Rgb(0xE07A1F), 40);  // the outline, drawn under the face
  eng::SceneObject& face = world.CreateObject("Face", &root.transform());
  PopupText(face, eng::Color::White(), 41);
  root.AddComponent<Brivel::BonusText>();
  root.AddComponent<eng::Animator>().SetController(PopupAnimation());
  root.AddComponent<FloatUp>();
  return root;
}

eng::SceneObject& CountFallTemplate(eng::World& world) {
  eng::SceneObject& root = world.CreateObject(kCountFall);
  auto& badge = root.AddComponent<eng::SpriteRenderer>();
  badge.sprite = "CountFallBadge";
  badge.color = eng::Color::Rgb(0xD93A3A).WithAlpha(0);
  badge.size = {0.6f, 0.6f};
  badge.sortingOrder = 40;
  PopupText(root, eng::Color::White().WithAlpha(0), 41);
  root.AddComponent<eng::UiCanvasGroup>().alpha = 0;
  root.AddComponent<CountFallOnBoard>();
  // What the number counts, under the badge: the player learns it at the first ball that falls.
  eng::SceneObject& caption = world.CreateObject("Caption", &root.transform());
  caption.transform().SetLocalPosition({0, -0.45f, 0});
  auto& words = PopupText(caption, eng::Color::White().WithAlpha(0), 41);
  words.fontSize = 0.24f;
  root.AddComponent<Brivel::AnimCountFall>().caption = &words;
  return root;
}

eng::SceneObject& FlightPointTemplate(eng::World& world) {
  eng::SceneObject& root = world.CreateObject(kFlightPoint);
  auto& spark = root.AddComponent<eng::SpriteRenderer>();
  spark.sprite = "PointSpark";
  spark.color = eng::Color::Rgb(0xFFE27A);
  spark.size = {0.25f, 0.25f};
  spark.sortingOrder = 45;
  root.AddComponent<FlightPoint>();
  return root;
}

// A count-down clock in the strip under the top bar; the match controller sets it up when a level asks.
eng::SceneObject& MatchClockTemplate(eng::World& world) {
  constexpr eng::Vec2 kClockSize{160, 48};
  eng::SceneObject& root = world.CreateObject(kMatchClock);
  root.AddComponent<eng::UiCanvas>().sortingOrder = 1;
  eng::SceneObject& clock = ui::Rect(world, "Clock", root, {0.5f, 1}, kClockSize,
                                     {0, -layout::kTopBarHeight - (layout::kTipStripHeight - kClockSize.y) / 2});
  ui::Label(clock, "", 34, true);
  clock.AddComponent<Brivel::TimerText>();
  return root;
}

}  // namespace

void RegisterMatchTemplates(eng::World& world) {
  world.RegisterTemplate(kBonusText, BonusTextTemplate);
  world.RegisterTemplate(kCountFall, CountFallTemplate);
  world.RegisterTemplate(kFlightPoint, FlightPointTemplate);
  world.RegisterTemplate(kMatchClock, MatchClockTemplate);
}

}  // namespace content
