#pragma once
// The shell's templates and scene parts: the keep-alive group (screen fader, toast, event hub,
// tutorial container), the how-to-play tutorial resource, and the players and managers every
// screen of the shell carries.
#include <string>

#include "platform/engine/World.h"

namespace content {

inline constexpr const char* kKeepAlive = "KeepAlive";
inline constexpr const char* kTutorial = "Tutorial";  // the resource the tutorial container builds
inline constexpr float kLogoSeconds = 2;

void RegisterShellTemplates(eng::World& world);

// Camera, dialog manager, music and sound player, as every shell scene has them.
void AddSceneBasics(eng::World& world, unsigned background);
// A full-screen canvas to put a screen's widgets on.
eng::SceneObject& AddCanvas(eng::World& world, const std::string& name, int sortingOrder = 0);

}  // namespace content
