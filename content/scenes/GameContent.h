#pragma once
// Everything the game's world needs registered before a scene loads: templates, the scenes by build
// index (0 the first scene, 1 the game scene, 2 the return scene, 3 the level map, 4 the home screen)
// and the folder the level assets are found in.
#include <filesystem>

#include "platform/engine/World.h"

namespace content {

struct GameContentSettings {
  // Where "Level_<n>.json" files are looked up; empty adds no folder.
  std::filesystem::path levelFolder;
};

void RegisterGameContent(eng::World& world, const GameContentSettings& settings);

inline constexpr int kFirstScene = 0;
inline constexpr int kGameScene = 1;
inline constexpr int kReturnScene = 2;
inline constexpr int kMapScene = 3;
inline constexpr int kHomeScene = 4;

// The scene builders, for tests that build a scene apart from the registry.
void BuildGameScene(eng::World& world);
void BuildReturnScene(eng::World& world);
void BuildFirstScene(eng::World& world);
void BuildMapScene(eng::World& world);
void BuildHomeScene(eng::World& world);

}  // namespace content
