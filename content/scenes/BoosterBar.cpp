/*
 * Lays out a centred row of booster buttons on a canvas of its own, one for each entry of a table.
 * A button has a dark panel at the back, a coloured face with its caption, and a count in the
 * corner; a FooterBooster on the button is given the face and the count, and receives the clicks.
 */
#include "content/scenes/BoosterBar.h"

#include <array>
#include <string>

#include "content/scenes/ScreenLayout.h"
#include "content/templates/UiBuild.h"
#include "shooter/BoosterNumber.h"
#include "shooter/FooterBooster.h"

namespace content {
namespace {

using Type = Brivel::FooterBooster::BoosterType;

struct BoosterLook {
  Type type;
  const char* name;
  const char* caption;
  eng::Color color;
};

// The table's order is the order on screen, left to right. Each name also forms the button's
// object name and its sprite name, so renaming an entry needs a sprite to match.
constexpr std::array<BoosterLook, layout::kBoosterCount> kBoosters{{
    {Type::Bomb, "Bomb", "B", eng::Color::Rgb(0xFF9A33)},
    {Type::Time, "Time", "T", eng::Color::Rgb(0x5AC8FA)},
    {Type::Rain, "Rain", "R", eng::Color::Rgb(0xA35DDC)},
    {Type::Color, "Color", "C", eng::Color::Rgb(0xE8453C)},
    {Type::Multicolor, "Multicolor", "M", eng::Color::White()},
}};

// Small buttons low on the screen (content::layout), so that the balls of the lowest chain rows stay in
// reach of a shot.

void AddButton(eng::World& world, eng::SceneObject& canvas, const BoosterLook& look, float x) {
  eng::SceneObject& object = ui::Rect(world, std::string("Booster") + look.name, canvas, {0.5f, 0},
                                      layout::kBoosterButtonSize, {x, layout::kBoosterBarBottom});
  ui::Image(object, "RoundedPanel", eng::Color{0.1f, 0.12f, 0.2f, 0.6f}, true);  // the spent look
  auto& button = object.AddComponent<eng::UiButton>();

  // The caption is a child of the face, so hiding the face hides the letter too and leaves the
  // panel behind it.
  eng::SceneObject& face = ui::Fill(world, "Image", object);
  ui::Image(face, std::string("Booster") + look.name, look.color, true);
  ui::Label(ui::Fill(world, "Caption", face), look.caption, 28, true).color = eng::Color::Black();

  eng::SceneObject& count = ui::Rect(world, "Count", object, {1, 1}, {26, 26});
  ui::Image(count, "RoundedPanel", eng::Color{0.1f, 0.12f, 0.2f, 0.85f}, false);  // readable on the white joker
  auto& label = ui::Label(count, "", 20, true);
  label.color = eng::Color::White();
  auto& number = count.AddComponent<Brivel::BoosterNumber>();
  number.boosterID = static_cast<int>(look.type);

  auto& booster = object.AddComponent<Brivel::FooterBooster>();
  booster.boosterID = look.type;
  booster.image = &face;
  booster.boosterNumber = &number;
  // The listener holds a Ref and tests it on each click, so it does not rely on the component
  // still being there.
  eng::Ref<Brivel::FooterBooster> target(&booster);
  button.onClick.AddListener([target] {
    if (target) target->OnClick();
  });
}

}  // namespace

void AddBoosterBar(eng::World& world) {
  eng::SceneObject& canvas = world.CreateObject("Boosters");
  canvas.AddComponent<eng::UiCanvas>().sortingOrder = 2;
  // Half the row's width to the left: five buttons stand at -2, -1, 0, 1 and 2 steps.
  float x = -layout::kBoosterButtonStep * (kBoosters.size() - 1) / 2.0f;
  for (const BoosterLook& look : kBoosters) {
    AddButton(world, canvas, look, x);
    x += layout::kBoosterButtonStep;
  }
}

}  // namespace content
