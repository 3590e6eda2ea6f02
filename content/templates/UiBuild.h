#pragma once
// Small builders for UI objects in templates and scenes: a rectangle, an image, a label, a button.
#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Render.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace content::ui {

// A UI object under the parent, placed by anchor, size and offset (canvas units).
eng::SceneObject& Rect(eng::World& world, const std::string& name, eng::SceneObject& parent, eng::Vec2 anchor,
                       eng::Vec2 size, eng::Vec2 position = {});
// A rectangle filling the parent.
eng::SceneObject& Fill(eng::World& world, const std::string& name, eng::SceneObject& parent);
eng::UiImage& Image(eng::SceneObject& object, const std::string& sprite, eng::Color color, bool takesPointer);
eng::UiText& Label(eng::SceneObject& object, const std::string& text, float fontSize, bool bold = false);
// A button with a centred caption; the click runs `onClick`.
eng::UiButton& Button(eng::World& world, const std::string& name, eng::SceneObject& parent, eng::Vec2 anchor,
                      eng::Vec2 size, eng::Vec2 position, const std::string& caption, std::function<void()> onClick);

}  // namespace content::ui
