#pragma once
// Draws a world as its scenes describe it: each camera's view of the render components, sorted by
// their order and then by creation, then the UI canvases bottom first.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/draw/Letterbox.h"
#include "platform/draw/Painter.h"
#include "platform/draw/PieceTap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/sdl/art/Art.h"

namespace eng::draw {

class SceneRenderer {
 public:
  SceneRenderer(Painter& painter, const Letterbox& letterbox)
      : painter_(painter), letterbox_(letterbox), tap_(painter), out_(&painter) {}

  // Draws the world as it stands, or, with `blend` below 1, the state `blend` of the way from the one
  // Remember kept to the one now: fixed steps then look even whatever the display's rate.
  void Draw(World& world, float blend = 1);
  // Keeps where every world drawable stands, before the step whose result is drawn next.
  void Remember(World& world);
  // With one camera, the pieces over the background that have looked the same for a while and that
  // nothing drawn afresh before them overlaps go into the background's cached layer, so that a frame fills
  // their pixels no more; the picture is the same. Off, every piece is drawn every frame.
  void SetComposing(bool on) { composing_ = on; }
  // How many pieces the last frame took from the cached layer.
  std::size_t composedPieces() const { return composedCount_; }

 private:
  struct Drawable {
    int order;
    std::uint64_t sequence;
    Component* component;
  };
  struct Placement {
    Vec3 position;
    float turn;  // degrees in the play plane
  };
  Placement Placed(const Component& component) const;
  struct TrailPoint {
    Vec2 position;
    double time;
  };
  struct Trail {
    std::deque<TrailPoint> points;
    int clearCount = 0;
    std::uint64_t lastFrame = 0;
  };

  void DrawWorld(World& world, const Camera& camera);
  std::size_t BackgroundCount() const;
  void DrawBackgroundPieces(World& world, const Camera& camera, std::size_t count);
  void DrawGroundDirect(World& world, const Camera& camera, std::size_t count);
  // One camera's frame with its settled pieces in the cached layer.
  void DrawComposed(World& world, const Camera& camera);
  // The world's drawables from `first` on, then the UI.
  void DrawForeground(World& world, const Camera& camera, std::size_t first);
  // Marks the measured pieces that go into the layer; the signature of those.
  std::uint64_t ChooseComposed(const std::vector<Piece>& pieces);
  // The background drawables, from the painter's layer while none of them has changed; false when it keeps
  // no layer.
  bool DrawBackground(World& world, const Camera& camera, std::size_t count);
  std::uint64_t BackgroundSignature(const Camera& camera, std::size_t count) const;
  void Collect(World& world);
  void DrawComponent(World& world, const Camera& camera, Component& component);
  void UpdateTrails(World& world);
  void DrawUi(World& world);
  void DrawUiObject(const SceneObject& object, const UiFrame& frame, float alpha);

  Vec2 ToWindow(const Camera& camera, Vec3 world) const;
  float PixelsPerUnit(const Camera& camera) const;
  PixelRect ToWindow(const ScreenRect& rect) const;
  // The whole window, bands and all.
  PixelRect WholeOutput() const;

  Painter& painter_;
  const Letterbox& letterbox_;
  PieceTap tap_;
  Painter* out_;  // where drawing goes now: the backend's painter, or the tap
  bool composing_ = true;
  struct Seen {
    std::uint64_t first, last;  // frames
  };
  std::unordered_map<std::uint64_t, Seen> seen_;  // by a piece's look
  std::vector<bool> composed_;                    // by the piece's place in the measured pass
  std::vector<PixelRect> fresh_;                  // the boxes of the pieces drawn afresh so far, kept between frames
  std::size_t composedCount_ = 0;
  std::vector<Drawable> drawables_;
  std::map<std::uint64_t, Trail> trails_;  // by the trail component's sequence
  std::vector<art::Particle> particles_;
  std::uint64_t frame_ = 0;
  float blend_ = 1;
  std::unordered_map<std::uint64_t, Placement> remembered_;  // by the drawable component's sequence
};

}  // namespace eng::draw
