#pragma once
// What is shown, as data on components; a backend draws it, the headless one ignores it.
#include <string>

#include "platform/engine/Component.h"

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(Color, Color) = default;
};

class SpriteRenderer : public Component {
 public:
  std::string sprite;  // a sprite by name, drawn by the backend's procedural art
  Color color{};
  int sortingOrder = 0;
};

class MeshRenderer : public Component {
 public:
  std::string material;  // a material by name
  int sortingOrder = 0;
};

}  // namespace eng
