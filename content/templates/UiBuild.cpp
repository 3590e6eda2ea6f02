/*
 * Builds UI objects in three steps: make a child object under a parent, give it a UiRect, then add
 * what it shows or reacts to. Rect and Fill do the first two, Image and Label add one component to
 * an object that exists already, and Button chains them all. Each builder returns a reference to
 * what it made, so a caller can go on to adjust it.
 */
#include "content/templates/UiBuild.h"

#include <utility>

namespace content::ui {

namespace {
constexpr eng::Color kButton = eng::Color::Rgb(0x3A7BEF);
}

eng::SceneObject& Rect(eng::World& world, const std::string& name, eng::SceneObject& parent, eng::Vec2 anchor,
                       eng::Vec2 size, eng::Vec2 position) {
  eng::SceneObject& object = world.CreateObject(name, &parent.transform());
  object.AddComponent<eng::UiRect>().Place(anchor, size, position);
  return object;
}

eng::SceneObject& Fill(eng::World& world, const std::string& name, eng::SceneObject& parent) {
  eng::SceneObject& object = world.CreateObject(name, &parent.transform());
  object.AddComponent<eng::UiRect>().Stretch();
  return object;
}

eng::UiImage& Image(eng::SceneObject& object, const std::string& sprite, eng::Color color, bool takesPointer) {
  auto& image = object.AddComponent<eng::UiImage>();
  image.sprite = sprite;
  image.color = color;
  image.raycastTarget = takesPointer;
  return image;
}

eng::UiText& Label(eng::SceneObject& object, const std::string& text, float fontSize, bool bold) {
  auto& label = object.AddComponent<eng::UiText>();
  label.text = text;
  label.fontSize = fontSize;
  label.bold = bold;
  return label;
}

eng::UiButton& Button(eng::World& world, const std::string& name, eng::SceneObject& parent, eng::Vec2 anchor,
                      eng::Vec2 size, eng::Vec2 position, const std::string& caption, std::function<void()> onClick) {
  eng::SceneObject& object = Rect(world, name, parent, anchor, size, position);
  Image(object, "RoundedPanel", kButton, true);
  auto& button = object.AddComponent<eng::UiButton>();
  button.onClick.AddListener(std::move(onClick));
  // The caption sits on its own child stretched over the button, so it follows the button's size.
  Label(Fill(world, "Caption", object), caption, 30, true);
  return button;
}

}  // namespace content::ui
