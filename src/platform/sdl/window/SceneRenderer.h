#pragma once
// The window draws the world with the scene renderer every backend shares (draw/SceneRenderer.h).
#include "platform/draw/SceneRenderer.h"
#include "platform/sdl/window/Painter.h"
#include "platform/sdl/window/Window.h"

namespace eng::sdl {
using draw::SceneRenderer;
}  // namespace eng::sdl
