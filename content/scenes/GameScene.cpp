// The game scene (build index 1): one match. Built from the templates registered by RegisterGameContent.
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "content/scenes/BoardView.h"
#include "content/scenes/BoosterBar.h"
#include "content/scenes/GameContent.h"
#include "content/scenes/ScreenLayout.h"
#include "content/templates/BallTemplates.h"
#include "content/templates/DialogTemplates.h"
#include "content/templates/ItemTemplates.h"
#include "content/templates/MatchTemplates.h"
#include "content/templates/UiBuild.h"
#include "core/MonoUtils.h"
#include "match/CProgress.h"
#include "match/Compliment.h"
#include "match/MainController.h"
#include "match/ScoreNumber.h"
#include "match/SpawnAndMoveObjects.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Render.h"
#include "platform/engine/Triggers.h"
#include "progress/Guide.h"
#include "shell/Buttons.h"
#include "shell/DialogController.h"
#include "shell/Music.h"
#include "shell/Sound.h"
#include "shooter/BallShooter.h"
#include "shooter/UIEvent.h"

namespace content {
namespace {

using eng::Vec2;
using eng::Vec3;

constexpr float kCannonRadius = 0.6f;  // a press inside it swaps the balls
// Both anchors are local to the cannon, whose children the slots are, so the waiting balls move
// and turn with it.
constexpr Vec3 kLoadedSlot{0, 0.42f, 0};
constexpr Vec3 kNextSlot{0, -0.14f, 0};
constexpr Vec3 kScoreTarget{-2.1f, 4.65f, 0};  // under the score label, top left
constexpr Vec3 kComplimentPosition{0, 1.6f, 0};
// Fractions of the full bar, used both as the progress targets and to place the stars, so the two
// cannot drift apart: on a bar 240 wide the stars stand at 72, 144 and 216.
constexpr std::array<float, 3> kStarThresholds{0.3f, 0.6f, 0.9f};
constexpr float kBarWidth = 240;
constexpr float kTipSeconds = 4;

// ---------------------------------------------------------------- players and managers

void AddCamera(eng::World& world) {
  eng::SceneObject& object = world.CreateObject("Main Camera");
  object.SetTag(eng::kMainCameraTag);
  object.transform().SetPosition({0, 0, -10});
  auto& camera = object.AddComponent<eng::Camera>();
  camera.orthographicSize = layout::kCameraSize;
  camera.backgroundColor = eng::Color::Rgb(0x101420);
}

void AddSound(eng::World& world) {
  eng::SceneObject& object = world.CreateObject("Sound");
  auto& sound = object.AddComponent<Brivel::Sound>();
  sound.audioSource = &object.AddComponent<eng::AudioSource>();
  sound.loopAudioSource = &object.AddComponent<eng::AudioSource>();
  sound.buttonClips = {"ButtonDefault"};
  sound.otherClips = {"Shoot",    "Hit",   "Explosion", "Match", "FireBall",
                      "MoveBack", "Pause", "Win",       "Fail",  "ChangeColor"};
}

void AddMusic(eng::World& world) {
  eng::SceneObject& object = world.CreateObject("Music");
  auto& music = object.AddComponent<Brivel::Music>();
  auto& source = object.AddComponent<eng::AudioSource>();
  source.loop = true;
  music.audioSource = &source;
  // The empty first entry keeps index 0 without a clip, so that MusicHome sits at index 1.
  // Removing it would shift all the others.
  music.musicClips = {"", "MusicHome", "MusicMain1", "MusicMain2", "MusicMain3"};
}

void AddDialogs(eng::World& world) {
  world.CreateObject("DialogController").AddComponent<Brivel::DialogController>().baseDialogs = BaseDialogs();
}

// The registry is returned because it is not complete yet: AddMatchController later gives it the
// score target and the bonus text.
Brivel::MonoUtils& AddRegistry(eng::World& world) {
  auto& registry = world.CreateObject("MonoUtils").AddComponent<Brivel::MonoUtils>();
  FillBallRegistry(registry);
  FillItemRegistry(world, registry);
  return registry;
}

// ---------------------------------------------------------------- the board

Brivel::BallShooter& AddCannon(eng::World& world) {
  eng::SceneObject& cannon = world.CreateObject("Cannon");
  auto& turret = cannon.AddComponent<eng::SpriteRenderer>();
  turret.sprite = "Cannon";
  turret.size = {1.2f, 1.2f};
  turret.sortingOrder = 3;
  cannon.AddComponent<eng::TriggerVolume>().radius = kCannonRadius;
  // The relay sits on the cannon itself, beside the trigger volume, while the shooter is on a
  // child object and reaches it through uiEvent.
  auto& relay = cannon.AddComponent<Brivel::UIEvent>();

  eng::SceneObject& shooterObject = world.CreateObject("Shooter", &cannon.transform());
  auto& shooter = shooterObject.AddComponent<Brivel::BallShooter>();
  shooter.uiEvent = &relay;
  int index = 0;
  // The order of this list sets the slot numbers: slot 0 is the loaded ball and slot 1 the next
  // one. The shooter's slots must already have room for both, as nothing is added here.
  for (Vec3 anchor : {kLoadedSlot, kNextSlot}) {
    eng::SceneObject& slot = world.CreateObject("Slot" + std::to_string(index), &cannon.transform());
    slot.transform().SetLocalPosition(anchor);
    shooter.slots[static_cast<std::size_t>(index++)].transform = &slot;
  }
  return shooter;
}

// The controller is built on the first call and shared after that, which works because it is
// const. The "show" trigger leads from Idle to Show, which runs for 1.1 and goes back to Idle by
// itself.
std::shared_ptr<const eng::AnimatorController> ComplimentAnimation() {
  static const auto animation = std::make_shared<const eng::AnimatorController>(eng::AnimatorController{
      .states = {{.name = "Idle", .transitions = {eng::AnimatorTransition::OnTrigger("show", "Show")}},
                 {.name = "Show", .length = 1.1f, .next = "Idle"}},
      .defaultState = "Idle",
  });
  return animation;
}

// The sign and its word show while its animation plays. Its parts and the idle state are looked up
// once, and the word is looked for only when the sign shows another one.
class ComplimentLook : public eng::Component {
 public:
  // The lookups are on this same object, so the component must be added to the one that carries
  // the Animator and the SpriteRenderer. Without an animator idle_ stays at -1.
  void Start() override {
    eng::Animator* animator = GetComponent<eng::Animator>();
    animator_ = animator;
    sprite_ = GetComponent<eng::SpriteRenderer>();
    if (animator) idle_ = animator->FindState("Idle");
    shownSprite_.reserve(kRoomForSpriteName);  // so that showing a word in play allocates nothing
  }
  void Update() override {
    eng::SpriteRenderer* sprite = sprite_.get();
    if (!sprite) return;
    const eng::Animator* animator = animator_.get();
    // Without an animator the sign is hidden. If there is one but it has no Idle state, idle_ is
    // negative and the sign stays visible, so renaming that state means changing the name in Start
    // as well.
    sprite->visible = animator && !(idle_ >= 0 && animator->currentState() == idle_);
    // The word is optional: without it only the sign is switched.
    if (!word) return;
    word->visible = sprite->visible;
    if (sprite->sprite == shownSprite_) return;
    shownSprite_ = sprite->sprite;
    // A sprite name that is not in the table leaves the previous word in place.
    for (const auto& [name, text] : kWords)
      if (sprite->sprite == name) word->text = text;
  }
  eng::Ref<eng::TextMesh> word;

 private:
  static constexpr std::size_t kRoomForSpriteName = 32;
  eng::Ref<eng::Animator> animator_;
  eng::Ref<eng::SpriteRenderer> sprite_;
  int idle_ = -1;
  std::string shownSprite_;
  // The names must match those given to Compliment::sprites in AddCompliment letter for letter,
  // since the word is found by comparing them.
  static constexpr std::pair<const char*, const char*> kWords[] = {
      {"ComplimentThreeHit", "Three hit!"}, {"ComplimentFourHit", "Four hit!"},   {"ComplimentGoodJob", "Good job!"},
      {"ComplimentGreat", "Great!"},        {"ComplimentWellDone", "Well done!"}, {"ComplimentExcellent", "Excellent!"},
      {"ComplimentAwesome", "Awesome!"}};
};

Brivel::Compliment& AddCompliment(eng::World& world) {
  eng::SceneObject& object = world.CreateObject("Compliment");
  object.transform().SetPosition(kComplimentPosition);
  auto& sign = object.AddComponent<eng::SpriteRenderer>();
  sign.size = {3.6f, 1.2f};
  sign.sortingOrder = 30;
  // Sign and word both start hidden; from then on ComplimentLook sets their visibility on each
  // update from the animator's state.
  sign.visible = false;
  auto& animator = object.AddComponent<eng::Animator>();
  animator.SetController(ComplimentAnimation());
  auto& compliment = object.AddComponent<Brivel::Compliment>();
  compliment.anim = &animator;
  compliment.sRenderer = &sign;
  compliment.sprites = {"ComplimentThreeHit", "ComplimentFourHit",   "ComplimentGoodJob", "ComplimentGreat",
                        "ComplimentWellDone", "ComplimentExcellent", "ComplimentAwesome"};
  eng::SceneObject& wordObject = world.CreateObject("Word", &object.transform());
  auto& word = wordObject.AddComponent<eng::TextMesh>();
  word.fontSize = 0.62f;
  word.bold = true;
  // One above the sign's 30, so that the word is drawn over it.
  word.sortingOrder = 31;
  word.visible = false;
  object.AddComponent<ComplimentLook>().word = &word;
  return compliment;
}

// ---------------------------------------------------------------- the top bar

struct Hud {
  // Plain pointers to components that live in the world, handed from AddHud to AddMatchController
  // while the scene is being built.
  Brivel::ScoreNumber* score;
  Brivel::CProgress* progress;
};

// Nothing in the bar takes the pointer: shots aimed at the top of the board pass.
Hud AddHud(eng::World& world) {
  eng::SceneObject& canvas = world.CreateObject("Hud");
  canvas.AddComponent<eng::UiCanvas>();
  eng::SceneObject& bar = world.CreateObject("TopBar", &canvas.transform());
  auto& barRect = bar.AddComponent<eng::UiRect>();
  // The anchors span the canvas's whole top edge, so a width of 0 in sizeDelta means no difference
  // from the full width. With the pivot at the top, the bar hangs down from that edge by its
  // height.
  barRect.anchorMin = {0, 1};
  barRect.anchorMax = {1, 1};
  barRect.pivot = {0.5f, 1};
  barRect.sizeDelta = {0, layout::kTopBarHeight};
  ui::Image(bar, "", eng::Color{0, 0, 0, 0.35f}, false);

  eng::SceneObject& scoreLabel = ui::Rect(world, "Score", bar, {0, 0.5f}, {130, 50}, {75, 0});
  ui::Label(scoreLabel, "0", 36, true).raycastTarget = false;
  auto& score = scoreLabel.AddComponent<Brivel::ScoreNumber>();

  eng::SceneObject& track = ui::Rect(world, "StarBar", bar, {0.5f, 0.5f}, {kBarWidth, 22}, {40, 0});
  ui::Image(track, "BarTrack", eng::Color::Rgb(0x2B3147), false);
  eng::SceneObject& fill = world.CreateObject("Fill", &track.transform());
  auto& fillRect = fill.AddComponent<eng::UiRect>();
  // Anchored and pivoted at the left end, so a change of width moves only the right end and the
  // bar fills from left to right.
  fillRect.anchorMin = fillRect.anchorMax = fillRect.pivot = {0, 0.5f};
  fillRect.sizeDelta = {kBarWidth, 22};
  ui::Image(fill, "BarFill", eng::Color::Rgb(0xF5C542), false);
  auto& progress = fill.AddComponent<Brivel::CProgress>();
  progress.rectransform = &fillRect;
  progress.targetsPercent.assign(kStarThresholds.begin(), kStarThresholds.end());
  for (std::size_t i = 0; i < kStarThresholds.size(); ++i) {
    // The stars are children of the track and not of the fill, so they keep their places while the
    // fill changes width.
    eng::SceneObject& star = ui::Rect(world, "Star" + std::to_string(i + 1), track, {0, 0.5f}, {30, 30},
                                      {kStarThresholds[i] * kBarWidth, 0});
    ui::Image(star, "Star", eng::Color::Rgb(0xFFD54A), false);
    // Each star starts switched off and is handed to the progress component in threshold order, so
    // stars[i] belongs to targetsPercent[i].
    star.SetActive(false);
    progress.stars.emplace_back(&star);
  }
  score.progress = &progress;
  // The pause button, top right: the one part of the bar that takes the pointer.
  ui::Button(world, "Pause", bar, {1, 0.5f}, {56, 56}, {-40, 0}, "II", [] {})
      .gameObject()
      .AddComponent<Brivel::ButtonPause>();
  return {&score, &progress};
}

// ---------------------------------------------------------------- tips

struct Tip {
  Brivel::Guide::Type type;
  const char* text;
  float autoHide;
  bool showOnStart;
};

// Tip panels show in the strip under the top bar, which no path runs under, so they never hide the chain;
// they never take the pointer, so they never block a shot.
void AddTips(eng::World& world) {
  world.CreateObject("GuideController").AddComponent<Brivel::GuideController>();
  eng::SceneObject& canvas = world.CreateObject("Tips");
  canvas.AddComponent<eng::UiCanvas>().sortingOrder = 5;
  auto& group = canvas.AddComponent<eng::UiCanvasGroup>();
  group.blocksRaycasts = false;
  group.interactable = false;
  using Type = Brivel::Guide::Type;
  constexpr std::array<Tip, 3> kTips{{
      {Type::SwitchBalls, "Tap the cannon to swap your two balls", -1, true},
      {Type::TipSkipBall, "Don't need this colour? Swap it for the next ball", kTipSeconds, false},
      {Type::TipSwitchBalls, "Tap the cannon to switch balls", kTipSeconds, false},
  }};
  for (const Tip& tip : kTips) {
    // The Guide sits on the holder, which stays active, and only the panel inside it is switched
    // off. With the component on the panel itself, hiding the tip would switch off the guide too.
    eng::SceneObject& holder =
        ui::Fill(world, std::string("Guide_") + std::string(Brivel::Guide::TypeName(tip.type)), canvas);
    // Hung from the top centre and moved down by the height of the top bar, so the tip begins just
    // where the bar ends.
    eng::SceneObject& panel = ui::Rect(world, "Panel", holder, {0.5f, 1}, {layout::kTipWidth, layout::kTipStripHeight},
                                       {0, -layout::kTopBarHeight});
    ui::Image(panel, "RoundedPanel", eng::Color{0.1f, 0.12f, 0.2f, 0.85f}, false);
    ui::Label(ui::Fill(world, "Text", panel), tip.text, 22);
    panel.SetActive(false);
    auto& guide = holder.AddComponent<Brivel::Guide>();
    guide.type = tip.type;
    guide.content = &panel;
    guide.autoHideAfterTime = tip.autoHide;
    guide.showOnStartUntilDone = tip.showOnStart;
  }
}

// ---------------------------------------------------------------- the match controller

void AddMatchController(eng::World& world, const Hud& hud, Brivel::Compliment& compliment,
                        Brivel::MonoUtils& registry) {
  // An empty object that the match is given through sphereControllersObject; nothing is put under
  // it here.
  eng::SceneObject& chains = world.CreateObject("SphereControllers");
  eng::SceneObject& target = world.CreateObject("ScoreTarget");
  target.transform().SetPosition(kScoreTarget);

  eng::SceneObject& object = world.CreateObject("GameController");
  object.SetTag("GameController");
  auto& match = object.AddComponent<Brivel::MainController>();
  match.sceneName = "GameScene";
  match.sphereControllersObject = &chains;
  match.progress = hud.progress;
  match.compliment = &compliment;
  // Completes the registry made in AddRegistry, which could not do this itself because the target
  // object did not exist then.
  registry.scoreMoveTarget = &target;
  registry.bonusText = kBonusText;
  match.matchClock = kMatchClock;
  auto& flight = object.AddComponent<Brivel::SpawnAndMoveObjects>();
  flight.objectTemplate = kFlightPoint;
  flight.quality = 3;
  flight.gapTime = 0.08f;
  flight.tweenArgs = {.speed = 12, .easeType = eng::Ease::InOutSine};
}

}  // namespace

// The order of the calls matters. The match controller needs the registry, the HUD and the
// compliment, so these come first; the booster bar follows the match controller, whose start
// resets the counts that the labels read. The cannon has to exist before the swap listener and the
// aim line can be tied to it.
void BuildGameScene(eng::World& world) {
  AddCamera(world);
  Brivel::MonoUtils& registry = AddRegistry(world);
  AddSound(world);
  AddMusic(world);
  AddDialogs(world);
  Hud hud = AddHud(world);
  Brivel::Compliment& compliment = AddCompliment(world);
  AddMatchController(world, hud, compliment, registry);
  AddBoosterBar(world);
  Brivel::BallShooter& shooter = AddCannon(world);
  AddTips(world);
  // The swap tutorial is done the first time the player swaps the balls.
  shooter.onBallsExchanged.AddListener([] {
    // The controller is looked up when the balls are swapped and not captured now, so a swap while
    // there is none does nothing.
    if (Brivel::GuideController::instance) Brivel::GuideController::instance->Done(Brivel::Guide::Type::SwitchBalls);
  });
  // The play area: a shot that leaves it is gone.
  world.Instantiate("Bound");
  // This may be created before any path has been laid: PathGrooves tries again on each update
  // until all the controllers have their waypoints.
  world.CreateObject("Grooves").AddComponent<PathGrooves>();
  // The aim line needs the cannon, whose position and turn it follows, and not the shooter. It is
  // reached as the shooter's parent, so this relies on AddCannon putting the shooter directly
  // under the cannon.
  world.CreateObject("AimLine").AddComponent<AimLine>().cannon = &shooter.transform().parent()->gameObject();
}

}  // namespace content
