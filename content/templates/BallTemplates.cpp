#include "content/templates/BallTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "core/Bound.h"
#include "core/MonoUtils.h"
#include "core/PlayFields.h"
#include "core/Pusher.h"
#include "core/Sphere.h"
#include "core/Trace.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Render.h"
#include "platform/engine/Triggers.h"
#include "platform/engine/TurnMemo.h"

namespace content {
namespace {

using Brivel::BallType;
using Brivel::Sphere;

constexpr int kIceLayers = 9;  // explicit level tokens allow up to nine layers
constexpr int kPathCounts = 2;
constexpr float kTraceSpeed = 10.0f;
constexpr float kBoundRadius = 6.0f;  // reaches past the corners of the portrait board
// The board is 6.4 units of it across; the rest lies under the side bands of a window wider than the
// board (up to about 16:9), so that those show the field rather than black.
constexpr float kFieldWidth = 18.0f;

struct Colour {
  const char* name;
  eng::Color color;
};

// By type value, `Sphere1` to `Sphere5`.
constexpr std::array<Colour, Brivel::kColorCount> kColours = {{
    {"Red", eng::Color::Rgb(0xE8453C)},
    {"Yellow", eng::Color::Rgb(0xF5C542)},
    {"Green", eng::Color::Rgb(0x3FB950)},
    {"Blue", eng::Color::Rgb(0x3A7BEF)},
    {"Purple", eng::Color::Rgb(0xA35DDC)},
}};

constexpr eng::Color kIce = eng::Color::Rgb(0xBFF2FF);
constexpr eng::Color kFuse = eng::Color::Rgb(0xFF9A33);

// Removes an effect once it has played; for effects nobody else removes.
class DestroyWhenPlayed : public eng::Component {
 public:
  void Start() override { world().Destroy(gameObject(), GetComponent<eng::Effect>()->duration); }
};

std::string Numbered(const char* prefix, int number) { return prefix + std::to_string(number); }

std::string BallTemplate(int colour) { return Numbered("Sphere", colour + 1); }
std::string ColorBallTemplate(int colour) { return Numbered("Color", colour + 1); }
eng::Material BallMaterial(int colour) { return {std::string("Ball") + kColours[colour].name, kColours[colour].color}; }
eng::Material PaintMaterial(int colour) {
  return {std::string("Paint") + kColours[colour].name, kColours[colour].color};
}
std::string ExplosionTemplate(int colour) { return Numbered("Explosion", colour + 1); }
std::string ColorExplosionTemplate(int colour) { return Numbered("ColorSplash", colour + 1); }
std::string IceSprite(int layers) { return Numbered("IceLayer", layers); }
std::string BreakIceTemplate(int layersLeft) { return Numbered("BreakIce", layersLeft); }
std::string TraceTemplate(int paths) { return Numbered("Trace", paths); }

// The parts every chain ball shares: the tag, a trigger volume of the ball's size and its material.
template <class Kind = Sphere>
Kind& MakeBall(eng::World& world, const std::string& name, BallType type, const eng::Material& material) {
  eng::SceneObject& object = world.CreateObject(name);
  object.SetTag("Sphere");
  object.AddComponent<eng::TriggerVolume>().radius = Sphere::RADIUS;
  auto& mesh = object.AddComponent<eng::MeshRenderer>();
  mesh.material = material;
  mesh.diameter = 2 * Sphere::RADIUS;
  Kind& ball = object.AddComponent<Kind>();
  ball.type = type;
  return ball;
}

eng::SceneObject& MakeSprite(eng::World& world, const std::string& name, const std::string& sprite, eng::Color color,
                             int sortingOrder) {
  eng::SceneObject& object = world.CreateObject(name);
  auto& renderer = object.AddComponent<eng::SpriteRenderer>();
  renderer.sprite = sprite;
  renderer.color = color;
  renderer.sortingOrder = sortingOrder;
  return object;
}

eng::SceneObject& MakeEffect(eng::World& world, const std::string& name, const char* effectName, eng::Color color,
                             float duration) {
  eng::SceneObject& object = world.CreateObject(name);
  auto& effect = object.AddComponent<eng::Effect>();
  effect.effect = effectName;
  effect.color = color;
  effect.duration = duration;
  effect.sortingOrder = 2;
  return object;
}

eng::SceneObject& MakeSelfRemovingEffect(eng::World& world, const std::string& name, const char* effectName,
                                         eng::Color color, float duration) {
  eng::SceneObject& object = MakeEffect(world, name, effectName, color, duration);
  object.AddComponent<DestroyWhenPlayed>();
  return object;
}

// A wheel spins on in the direction its last trigger named; the pusher scales the spin by its speed.
std::shared_ptr<const eng::AnimatorController> WheelAnimation() {
  constexpr float kTurnSeconds = 0.5f;
  static const auto wheel = std::make_shared<const eng::AnimatorController>(eng::AnimatorController{
      .states = {{.name = "Forward", .length = kTurnSeconds, .next = "Forward"},
                 {.name = "Backward", .length = kTurnSeconds, .next = "Backward"}},
      .defaultState = "Forward",
      .anyState = {eng::AnimatorTransition::OnTrigger("forward", "Forward"),
                   eng::AnimatorTransition::OnTrigger("backward", "Backward")},
  });
  return wheel;
}

// A wheel's sprite turns with its animation: a full turn per state, backwards in the Backward state.
// Each wheel goes through the same few dozen angles cycle after cycle (none while its cart stands), so
// their turns are remembered rather than worked out again each frame.
class WheelSpin : public eng::Component {
 public:
  // The animator is looked for once: a search each frame cast every component of the wheel. Its
  // controller, set as the wheel is made, names the states once for all frames.
  void Start() override {
    eng::Animator* animator = GetComponent<eng::Animator>();
    animator_ = animator;
    if (animator) backward_ = animator->FindState("Backward");
  }
  void Update() override {
    eng::Animator* animator = animator_.get();
    if (!animator) return;
    float turn = animator->normalizedTime() * 360.0f;
    bool backward = backward_ >= 0 && animator->currentState() == backward_;
    transform().SetLocalRotation(Turns().Euler({0, 0, backward ? turn : -turn}));
  }

 private:
  static eng::TurnMemo& Turns() {
    static eng::TurnMemo turns;  // shared by every wheel
    return turns;
  }
  eng::Ref<eng::Animator> animator_;
  int backward_ = -1;
};

// Where the cart's painted wheels sit, in ball radii in the cart's own frame, and how big they are.
constexpr eng::Vec2 kWheelOffsets[2] = {{-0.62f, -0.12f}, {0.62f, -0.12f}};
constexpr float kWheelRadius = 0.28f;

eng::Animator& MakeWheel(eng::World& world, eng::SceneObject& cart, const char* name, int side) {
  eng::SceneObject& wheel = world.CreateObject(name, &cart.transform());
  wheel.transform().SetLocalPosition(
      {kWheelOffsets[side].x * Sphere::RADIUS, kWheelOffsets[side].y * Sphere::RADIUS, 0});
  auto& sprite = wheel.AddComponent<eng::SpriteRenderer>();
  sprite.sprite = "PusherWheel";
  sprite.size = {2 * kWheelRadius * Sphere::RADIUS, 2 * kWheelRadius * Sphere::RADIUS};
  sprite.sortingOrder = 1;
  auto& animator = wheel.AddComponent<eng::Animator>();
  animator.SetController(WheelAnimation());
  wheel.AddComponent<WheelSpin>();
  return animator;
}

void RegisterBalls(eng::World& world) {
  for (int colour = 0; colour < Brivel::kColorCount; ++colour) {
    world.RegisterTemplate(BallTemplate(colour), [colour](eng::World& w) -> eng::SceneObject& {
      return MakeBall(w, BallTemplate(colour), static_cast<BallType>(colour), BallMaterial(colour)).gameObject();
    });
    world.RegisterTemplate(ColorBallTemplate(colour), [colour](eng::World& w) -> eng::SceneObject& {
      Sphere& ball = MakeBall(w, ColorBallTemplate(colour), BallType::Color, PaintMaterial(colour));
      ball.colorIndex = colour;
      return ball.gameObject();
    });
  }
  world.RegisterTemplate("MultiColor", [](eng::World& w) -> eng::SceneObject& {
    return MakeBall(w, "MultiColor", BallType::MultiColor, {"BallJoker", eng::Color::White()}).gameObject();
  });
  world.RegisterTemplate("Bomb", [](eng::World& w) -> eng::SceneObject& {
    eng::SceneObject& object =
        MakeBall(w, "Bomb", BallType::Bomb, {"BallBomb", eng::Color::Rgb(0x26262B)}).gameObject();
    auto& fuse = object.AddComponent<eng::SpriteRenderer>();
    fuse.sprite = "BombFuse";
    fuse.color = kFuse;
    return object;
  });
  world.RegisterTemplate("Hidden", [](eng::World& w) -> eng::SceneObject& {
    return MakeBall(w, "Hidden", BallType::Hidden, {"BallHidden", eng::Color::Rgb(0x6B7280)}).gameObject();
  });
  world.RegisterTemplate("Black", [](eng::World& w) -> eng::SceneObject& {
    return MakeBall(w, "Black", BallType::Black, {"BallBlack", eng::Color::Rgb(0x111114)}).gameObject();
  });
  world.RegisterTemplate("Pusher", [](eng::World& w) -> eng::SceneObject& {
    auto& pusher = MakeBall<Brivel::Pusher>(w, "Pusher", BallType::Pusher, {"PusherCart", eng::Color::Rgb(0x9AA3AD)});
    pusher.anim1 = &MakeWheel(w, pusher.gameObject(), "Wheel1", 0);
    pusher.anim2 = &MakeWheel(w, pusher.gameObject(), "Wheel2", 1);
    return pusher.gameObject();
  });
}

// The runner has no trigger volume: a shot passes through it, since it belongs to no chain.
void RegisterTraces(eng::World& world) {
  for (int paths = 1; paths <= kPathCounts; ++paths) {
    world.RegisterTemplate(TraceTemplate(paths), [paths](eng::World& w) -> eng::SceneObject& {
      eng::SceneObject& object = w.CreateObject(TraceTemplate(paths));
      object.SetTag("Sphere");
      auto& spark = object.AddComponent<eng::MeshRenderer>();
      spark.material = {"TraceSpark", eng::Color::White()};
      spark.diameter = 2 * Sphere::RADIUS;
      auto& trace = object.AddComponent<Brivel::Trace>();
      trace.type = BallType::Trace;
      trace.speed = kTraceSpeed;
      eng::SceneObject& trail = w.CreateObject("Trail", &object.transform());
      auto& ribbon = trail.AddComponent<eng::TrailRenderer>();
      ribbon.color = eng::Color::White().WithAlpha(0.8f);
      ribbon.width = 2 * Sphere::RADIUS;
      ribbon.time = 0.4f;
      trace.trail = &trail;
      return object;
    });
  }
}

void RegisterBallVisuals(eng::World& world) {
  world.RegisterTemplate("BallShadow", [](eng::World& w) -> eng::SceneObject& {
    eng::SceneObject& shadow = MakeSprite(w, "BallShadow", "BallShadow", eng::Color::Black().WithAlpha(0.35f), -1);
    shadow.GetComponent<eng::SpriteRenderer>()->size = {2.2f * Sphere::RADIUS, 2.2f * Sphere::RADIUS};
    return shadow;
  });
  world.RegisterTemplate("IceCover", [](eng::World& w) -> eng::SceneObject& {
    eng::SceneObject& ice = MakeSprite(w, "IceCover", IceSprite(1), kIce.WithAlpha(0.6f), 1);
    ice.GetComponent<eng::SpriteRenderer>()->size = {2.3f * Sphere::RADIUS, 2.3f * Sphere::RADIUS};
    return ice;
  });
  for (int layersLeft = 0; layersLeft < kIceLayers; ++layersLeft)
    world.RegisterTemplate(BreakIceTemplate(layersLeft), [layersLeft](eng::World& w) -> eng::SceneObject& {
      return MakeEffect(w, BreakIceTemplate(layersLeft), "IceShards", kIce, 0.6f);
    });
}

void RegisterExplosions(eng::World& world) {
  for (int colour = 0; colour < Brivel::kColorCount; ++colour) {
    eng::Color color = kColours[colour].color;
    world.RegisterTemplate(ExplosionTemplate(colour), [colour, color](eng::World& w) -> eng::SceneObject& {
      return MakeSelfRemovingEffect(w, ExplosionTemplate(colour), "Burst", color, 0.6f);
    });
    world.RegisterTemplate(ColorExplosionTemplate(colour), [colour, color](eng::World& w) -> eng::SceneObject& {
      return MakeEffect(w, ColorExplosionTemplate(colour), "SplashRing", color, 0.8f);
    });
  }
  world.RegisterTemplate("ExplosionOther", [](eng::World& w) -> eng::SceneObject& {
    return MakeSelfRemovingEffect(w, "ExplosionOther", "Burst", eng::Color::White(), 0.6f);
  });
  world.RegisterTemplate("BombExplosion", [](eng::World& w) -> eng::SceneObject& {
    return MakeSelfRemovingEffect(w, "BombExplosion", "ShockRing", kFuse, 0.8f);
  });
}

struct PlayField {
  const char* name;  // what a level's "quad" names: one of the loader's Brivel::PlayFields
  const char* sprite;
  eng::Color base;  // dark, so that every ball colour stands out on it
};

constexpr std::array<PlayField, 5> kPlayFields = {{
    {Brivel::PlayFields::kMeadow, "FieldMeadow", eng::Color::Rgb(0x2F5D3A)},
    {Brivel::PlayFields::kLagoon, "FieldLagoon", eng::Color::Rgb(0x1E4A5C)},
    {Brivel::PlayFields::kDune, "FieldDune", eng::Color::Rgb(0x5A4630)},
    {Brivel::PlayFields::kNight, "FieldNight", eng::Color::Rgb(0x1A1F3A)},
    {Brivel::PlayFields::kEmber, "FieldEmber", eng::Color::Rgb(0x4A1F1A)},
}};
static_assert(kPlayFields.size() == Brivel::PlayFields::kNames.size(), "a template for every play field");

// The field covers the whole portrait board, behind everything else.
void RegisterPlayField(eng::World& world, const PlayField& playField) {
  world.RegisterTemplate(playField.name, [playField](eng::World& w) -> eng::SceneObject& {
    eng::SceneObject& field = MakeSprite(w, playField.name, playField.sprite, playField.base, -10);
    field.GetComponent<eng::SpriteRenderer>()->size = {kFieldWidth, 11.4f};
    field.transform().SetPosition({0, 0, 1});
    field.SetTag("Quad");
    return field;
  });
}

// What the chains show besides their balls, and where they play: the reveal of a hidden ball, the
// smoke at a hole, the play fields the levels name and the bound of the play area.
void RegisterBoard(eng::World& world) {
  world.RegisterTemplate("HiddenReveal", [](eng::World& w) -> eng::SceneObject& {
    return MakeSelfRemovingEffect(w, "HiddenReveal", "Sparkle", eng::Color::White(), 0.6f);
  });
  world.RegisterTemplate("SmokeHole", [](eng::World& w) -> eng::SceneObject& {
    eng::SceneObject& object = MakeEffect(w, "SmokeHole", "Smoke", eng::Color::Rgb(0x8A8F99).WithAlpha(0.7f), 1.5f);
    object.GetComponent<eng::Effect>()->loop = true;
    return object;
  });
  for (const PlayField& playField : kPlayFields) RegisterPlayField(world, playField);
  world.RegisterTemplate("Bound", [](eng::World& w) -> eng::SceneObject& {
    eng::SceneObject& bound = w.CreateObject("Bound");
    bound.AddComponent<eng::TriggerVolume>().radius = kBoundRadius;
    bound.AddComponent<Brivel::Bound>();
    return bound;
  });
}

}  // namespace

void RegisterBallTemplates(eng::World& world) {
  RegisterBalls(world);
  RegisterTraces(world);
  RegisterBallVisuals(world);
  RegisterExplosions(world);
  RegisterBoard(world);
}

std::vector<std::string> PlayFieldNames() {
  std::vector<std::string> names;
  names.reserve(std::size(kPlayFields));
  for (const PlayField& playField : kPlayFields) names.emplace_back(playField.name);
  return names;
}

void FillBallRegistry(Brivel::MonoUtils& registry) {
  registry.spheres.clear();
  registry.sphereColors.clear();
  registry.sphereExplosions.clear();
  registry.colorExplosions.clear();
  registry.sphereMaterials.clear();
  for (int colour = 0; colour < Brivel::kColorCount; ++colour) {
    registry.spheres.push_back(BallTemplate(colour));
    registry.sphereColors.push_back(ColorBallTemplate(colour));
    registry.sphereExplosions.push_back(ExplosionTemplate(colour));
    registry.colorExplosions.push_back(ColorExplosionTemplate(colour));
    registry.sphereMaterials.push_back(BallMaterial(colour));
  }
  registry.pusher = "Pusher";
  registry.multiColor = "MultiColor";
  registry.bomb = "Bomb";
  registry.hidden = "Hidden";
  registry.black = "Black";
  registry.trace = {TraceTemplate(1), TraceTemplate(2)};
  registry.ballShadow = "BallShadow";
  registry.iceCover = "IceCover";
  registry.iceCoverSprites.clear();
  registry.breakIceFx.clear();
  for (int layers = 1; layers <= kIceLayers; ++layers) registry.iceCoverSprites.push_back(IceSprite(layers));
  for (int layersLeft = 0; layersLeft < kIceLayers; ++layersLeft)
    registry.breakIceFx.push_back(BreakIceTemplate(layersLeft));
  registry.otherSphereExplosion = "ExplosionOther";
  registry.bombExplosion = "BombExplosion";
  registry.hiddenExplosion = "HiddenReveal";
  registry.smokeHole = "SmokeHole";
}

}  // namespace content
