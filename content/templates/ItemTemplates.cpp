/*
 * Registers the templates of the pick-up items, the rain's bomb and the flying coin, and points
 * the registry at them. The items share one builder and differ only in name, colour and component
 * class. Registering just stores the builders, while filling the registry also creates an object
 * in the world, the target the coins fly to.
 */
#include "content/templates/ItemTemplates.h"

#include <string>

#include "core/MonoUtils.h"
#include "core/Sphere.h"
#include "platform/engine/Render.h"
#include "platform/engine/Triggers.h"
#include "shooter/Coin.h"
#include "shooter/Item.h"
#include "shooter/ItemPlacement.h"

namespace content {
namespace {

constexpr eng::Vec3 kCoinTargetPosition{2.1f, 4.65f, 0};  // top right, across from the score

// The builder keeps `name` as a bare pointer, so it must outlive the registration, as the
// constants in `kItemTemplates` do. It names the template, the object and the sprite.
template <class Kind>
void RegisterItem(eng::World& world, const char* name, eng::Color color) {
  world.RegisterTemplate(name, [name, color](eng::World& w) -> eng::SceneObject& {
    eng::SceneObject& object = w.CreateObject(name);
    object.SetTag("Item");
    object.AddComponent<eng::TriggerVolume>().radius = Brivel::ItemPlacement::kItemRadius;
    auto& sprite = object.AddComponent<eng::SpriteRenderer>();
    sprite.sprite = name;
    sprite.color = color;
    // Twice the trigger's radius, so the picture is as wide as the area that can be hit.
    sprite.size = {2 * Brivel::ItemPlacement::kItemRadius, 2 * Brivel::ItemPlacement::kItemRadius};
    sprite.sortingOrder = 4;
    object.AddComponent<Kind>();
    return object;
  });
}

// A bomb that is in flight from the moment it exists, so that the chain treats it as a fired bomb.
eng::SceneObject& RainBombTemplate(eng::World& world) {
  // Runs at each instantiation, so "Bomb" must be registered by then and carry a `Sphere`.
  eng::SceneObject& object = world.Instantiate("Bomb");
  object.SetName(kRainBomb);
  object.GetComponent<Brivel::Sphere>()->status = Brivel::Sphere::Status::Flying;
  return object;
}

eng::SceneObject& CoinTemplate(eng::World& world) {
  eng::SceneObject& object = world.CreateObject(kCoin);
  auto& sprite = object.AddComponent<eng::SpriteRenderer>();
  sprite.sprite = "Coin";
  sprite.color = eng::Color::Rgb(0xF5C542);
  sprite.size = {0.3f, 0.3f};
  // In front of the items at 4 and the popup texts at 40 and 41.
  sprite.sortingOrder = 45;
  object.AddComponent<Brivel::Coin>();
  return object;
}

}  // namespace

void RegisterItemTemplates(eng::World& world) {
  // Each index must match the class beside it; reordering `kItemTemplates` means reordering these
  // lines.
  RegisterItem<Brivel::ItemBackward>(world, kItemTemplates[0], eng::Color::Rgb(0x5AC8FA));
  RegisterItem<Brivel::ItemBomb>(world, kItemTemplates[1], eng::Color::Rgb(0xFF9A33));
  RegisterItem<Brivel::ItemCoin>(world, kItemTemplates[2], eng::Color::Rgb(0xF5C542));
  RegisterItem<Brivel::ItemColor>(world, kItemTemplates[3], eng::Color::Rgb(0xE8453C));
  RegisterItem<Brivel::ItemMultiColor>(world, kItemTemplates[4], eng::Color::White());
  RegisterItem<Brivel::ItemPause>(world, kItemTemplates[5], eng::Color::Rgb(0x3FB950));
  RegisterItem<Brivel::ItemRainBomb>(world, kItemTemplates[6], eng::Color::Rgb(0xA35DDC));
  world.RegisterTemplate(kRainBomb, RainBombTemplate);
  world.RegisterTemplate(kCoin, CoinTemplate);
}

void FillItemRegistry(eng::World& world, Brivel::MonoUtils& registry) {
  registry.items.assign(std::begin(kItemTemplates), std::end(kItemTemplates));
  registry.rainBomb = kRainBomb;
  // Has no components: only its position counts.
  eng::SceneObject& target = world.CreateObject(kCoinTarget);
  target.transform().SetPosition(kCoinTargetPosition);
  registry.coinMoveTarget = &target;
}

}  // namespace content
