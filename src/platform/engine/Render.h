#pragma once
// What is shown, as data on components; a backend draws it, the headless one ignores it. Nothing here
// says how: sprites, materials and effects are names the content's art paints for the backend.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace eng {

// Renderers at or below this order are the board's background (the play field, the paths' grooves): a
// backend may draw them once into a cached layer and again only when one of them changes.
inline constexpr int kBackgroundSortingOrder = -5;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(Color, Color) = default;
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // From a hex literal such as 0xE8453C (opaque).
  static constexpr Color Rgb(unsigned hex) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, 1};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

enum class TextAlignment { Left, Center, Right };

// Drawn when the component is enabled, `visible` is set and the object is active. Renderers draw in
// ascending sorting order; equal orders draw in creation order.
class SpriteRenderer : public Component {
 public:
  std::string sprite;  // a sprite by name, painted by the content's art
  Color color{};
  int sortingOrder = 0;
  Vec2 size{1, 1};  // world units before the transform's scale
  bool flipX = false;
  bool flipY = false;
  bool visible = true;
};

struct Material {
  std::string name;  // a material by name: the content's art knows how each one shades
  Color color{};
  friend bool operator==(const Material&, const Material&) = default;
};

// A ball-like body: drawn as the material's shaded disc, `diameter` world units across before the scale.
class MeshRenderer : public Component {
 public:
  Material material;
  float diameter = 1;
  int sortingOrder = 0;
  bool visible = true;
};

// One stripe of a line's look: the band between two offsets across the line, in halves of its width
// (1 is the left edge seen along the line, -1 the right), in its own colour.
struct LineStripe {
  float from = -1, to = 1;
  Color color{};
  friend bool operator==(const LineStripe&, const LineStripe&) = default;
};

// A polyline in the world (a path's groove, an aim line), drawn as its look fields say: with `dot`
// naming a sprite, that sprite `width` across, tinted by the material's colour, every `dotSpacing`
// widths along the line; else its stripes, each over the ones before; with none, one band of the
// material's colour across its width.
class LineRenderer : public Component {
 public:
  std::vector<Vec3> points;  // world space
  Material material;
  float width = 0.1f;  // world units
  int sortingOrder = 0;
  bool visible = true;
  std::vector<LineStripe> stripes;
  std::string dot;
  float dotSpacing = 2.5f;
};

// Text drawn in the world (popups, counters), as opposed to UiText on a canvas.
class TextMesh : public Component {
 public:
  std::string text;
  float fontSize = 0.5f;  // world units of a line's height
  Color color{};
  bool bold = false;
  TextAlignment alignment = TextAlignment::Center;
  int sortingOrder = 0;
  bool visible = true;
};

// A fading ribbon behind a moving object; the backend keeps the points it has passed.
class TrailRenderer : public Component {
 public:
  Color color{};
  float width = 0.2f;  // world units at the head
  float time = 0.25f;  // seconds a point lasts
  bool emitting = true;
  int sortingOrder = 0;
  // Asks the backend to forget the points so far (after a jump, so no streak is drawn across).
  void Clear() { ++clearCount_; }
  int clearCount() const { return clearCount_; }

 private:
  int clearCount_ = 0;
};

// A named effect (burst, ring, smoke ...) that plays for a duration of game time, or loops until stopped.
class Effect : public Component {
 public:
  std::string effect;
  Color color{};
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  int sortingOrder = 0;

  // Like the particle systems the content was made for: enabling the object restarts the effect.
  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const;
  // Game seconds since the last Play, 0 when stopped.
  float elapsed() const;
  int playCount() const { return playCount_; }

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  int playCount_ = 0;
};

}  // namespace eng
