// Every picture the scenes ask for is one the art paints: the menu screens, and matches on levels with
// every kind of ball, item and effect, looked at as they play.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/ContentFolders.h"
#include "content/art/GameArt.h"
#include "content/scenes/GameContent.h"
#include "host/Installation.h"
#include "host/MatchSession.h"
#include "platform/engine/Render.h"
#include "platform/engine/Ui.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/store/MemoryStore.h"
#include "progress/CProtectedPrefs.h"

namespace {

// Gathers the names of sprites, materials and effects that objects in running scenes refer to, and
// looks each up in the list of names the art knows. The menu scenes and then the matches run
// without a window and add to the same three sets. Names that are not in a list are joined into
// one text and compared with an empty one, so a failure prints them.
struct Names {
  std::set<std::string> sprites, materials, effects;

  // Sees only what is in the world at the moment of the call, so it is called again as scenes
  // change. Renderers and images without a sprite name are left out.
  void Collect(const eng::World& world) {
    for (auto* sprite : world.FindObjectsOfType<eng::SpriteRenderer>())
      if (!sprite->sprite.empty()) sprites.insert(sprite->sprite);
    for (auto* image : world.FindObjectsOfType<eng::UiImage>())
      if (!image->sprite.empty()) sprites.insert(image->sprite);
    for (auto* mesh : world.FindObjectsOfType<eng::MeshRenderer>()) materials.insert(mesh->material.name);
    for (auto* effect : world.FindObjectsOfType<eng::Effect>()) effects.insert(effect->effect);
  }
};

std::set<std::string> Unknown(const std::set<std::string>& used, std::span<const std::string_view> known) {
  std::set<std::string> missing;
  for (const std::string& name : used)
    if (std::find(known.begin(), known.end(), name) == known.end()) missing.insert(name);
  return missing;
}

// A comma goes before every name but the first, so "a" and "b" give "a, b" and an empty set gives
// an empty text.
std::string Join(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

TEST(ArtCoverage, EverySpriteMaterialAndEffectTheScenesShowIsPainted) {
  Names names;
  eng::MemoryStore store;
  {
    // The block ends this installation and driver before the matches make drivers of their own;
    // the store outlives both.
    host::Installation installation({.store = &store});
    eng::HeadlessDriver driver;
    content::RegisterGameContent(driver.world(), {.levelFolder = content::DefaultLevelFolder()});
    for (int scene : {content::kFirstScene, content::kHomeScene, content::kMapScene, content::kReturnScene}) {
      driver.LoadScene(scene);
      driver.Step(30);
      names.Collect(driver.world());
    }
    driver.world().LoadScene(content::kMapScene);
    driver.Step();
  }
  // Hidden, black and iced balls, pushers, items and boosters show up in these levels' matches.
  for (int level : {3, 5, 10, 13, 15}) {
    host::MatchSettings settings = host::LevelMatchSettings(level, 3, 4, store);
    eng::HeadlessDriver driver;
    host::MatchSession session(settings, driver);
    // Every 20th frame is enough to meet objects that stay a while, and saves searching the whole
    // world at each step.
    while (session.Step())
      if (session.frame() % 20 == 0) names.Collect(driver.world());
  }
  // Empty sets would pass the three checks below, so this makes sure that the scenes really showed
  // something.
  EXPECT_GE(names.materials.size(), 10u) << Join(names.materials);
  EXPECT_EQ(Join(Unknown(names.sprites, content::art::KnownSpriteNames())), "");
  EXPECT_EQ(Join(Unknown(names.materials, content::art::KnownMaterialNames())), "");
  EXPECT_EQ(Join(Unknown(names.effects, content::art::KnownEffectNames())), "");
}

}  // namespace
