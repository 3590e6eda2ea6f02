/*
 * Draws one frame of a world through a painter. Draw gathers the live drawables into one list
 * sorted by order, brings the trails up to date, then either composes the view of a single camera
 * or draws each camera in turn with the UI once on top. Drawing code sends its output to out_,
 * which is switched between the painter and a tap that numbers the pieces. Composing runs the same
 * foreground code several times in a frame, so that code has to issue the same pieces in the same
 * order on each pass. Remember is called before a step, so that Draw can place things between the
 * old and the new positions.
 */
#include "platform/draw/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Camera.h"
#include "platform/engine/Render.h"
#include "platform/engine/Ui.h"

namespace eng::draw {
namespace {

enum class Kind { None, Sprite, Mesh, Text, Trail, Effect, Line };

// Components are sorted into kinds by their dynamic type once per type, not with a cast per frame.
Kind KindOf(Component& component) {
  // The map lives as long as the program and has no lock, so this is for one thread at a time.
  // Types that match nothing are stored as None too, which spares them the row of casts the next
  // time.
  static std::unordered_map<std::type_index, Kind> kinds;
  std::type_index type(typeid(component));
  if (auto found = kinds.find(type); found != kinds.end()) return found->second;
  // The first match wins, so a class derived from one of these gets the kind of its base.
  Kind kind = dynamic_cast<SpriteRenderer*>(&component)  ? Kind::Sprite
              : dynamic_cast<MeshRenderer*>(&component)  ? Kind::Mesh
              : dynamic_cast<TextMesh*>(&component)      ? Kind::Text
              : dynamic_cast<TrailRenderer*>(&component) ? Kind::Trail
              : dynamic_cast<Effect*>(&component)        ? Kind::Effect
              : dynamic_cast<LineRenderer*>(&component)  ? Kind::Line
                                                         : Kind::None;
  kinds.emplace(type, kind);
  return kind;
}

// The casts are unchecked: kind has to be what KindOf gave for this same component.
int OrderOf(Component& component, Kind kind) {
  switch (kind) {
    case Kind::Sprite:
      return static_cast<SpriteRenderer&>(component).sortingOrder;
    case Kind::Mesh:
      return static_cast<MeshRenderer&>(component).sortingOrder;
    case Kind::Text:
      return static_cast<TextMesh&>(component).sortingOrder;
    case Kind::Trail:
      return static_cast<TrailRenderer&>(component).sortingOrder;
    case Kind::Effect:
      return static_cast<Effect&>(component).sortingOrder;
    case Kind::Line:
      return static_cast<LineRenderer&>(component).sortingOrder;
    case Kind::None:
      break;
  }
  return 0;
}

float TurnOf(const Transform& transform) { return transform.eulerAngles().z; }

// Multiplies the alpha instead of replacing it: a colour at 0.5 under a group at 0.5 comes out at
// 0.25.
Color Scaled(Color color, float alpha) { return color.WithAlpha(color.a * alpha); }

// A piece joins the cached layer once its look has stayed this many frames: what changes often is not
// worth drawing the layer again for.
constexpr std::uint64_t kSettleFrames = 30;

}  // namespace

Vec2 SceneRenderer::ToWindow(const Camera& camera, Vec3 world) const {
  Vec3 screen = camera.WorldToScreenPoint(world);
  return letterbox_.ToWindow({screen.x, screen.y});
}

// orthographicSize is half the height of the view in world units and must not be zero. A screen
// 1000 high with size 5 shows 10 units, 100 pixels each; a letterbox scale of 0.5 makes that 50
// window pixels.
float SceneRenderer::PixelsPerUnit(const Camera& camera) const {
  return camera.screenSize().y / (2 * camera.orthographicSize) * letterbox_.scale;
}

PixelRect SceneRenderer::ToWindow(const ScreenRect& rect) const {
  // Screen y grows upward and window y downward, so the upper edge of the rect, y + height,
  // becomes the top in the window.
  Vec2 topLeft = letterbox_.ToWindow({rect.x, rect.y + rect.height});
  return {topLeft.x, topLeft.y, rect.width * letterbox_.scale, rect.height * letterbox_.scale};
}

void SceneRenderer::Remember(World& world) {
  // This refills drawables_, the list Draw uses, which is harmless because Draw collects again
  // before it reads it. What is disabled now is not remembered, so if it is enabled by the next
  // draw it appears at its current place.
  Collect(world);
  remembered_.clear();
  for (const Drawable& drawable : drawables_) {
    const Transform& transform = drawable.component->transform();
    remembered_[drawable.sequence] = {transform.position(), TurnOf(transform)};
  }
}

// Between the remembered place and the current one; a drawable made since is where it is now, and a turn
// goes the short way round.
SceneRenderer::Placement SceneRenderer::Placed(const Component& component) const {
  const Transform& transform = component.transform();
  Placement now{transform.position(), TurnOf(transform)};
  if (blend_ >= 1) return now;
  auto found = remembered_.find(component.sequence());
  if (found == remembered_.end()) return now;
  const Placement& before = found->second;
  // Adding 540, a half turn and a full one, keeps the dividend positive, since fmod takes the sign
  // of its dividend; taking 180 off again leaves a turn from -180 up to 180. From 350 to 10
  // degrees: -340 + 540 = 200, less 180 is 20, so halfway is 360 and not 180.
  float turn = std::fmod(now.turn - before.turn + 540.0f, 360.0f) - 180.0f;
  return {before.position + (now.position - before.position) * blend_, before.turn + turn * blend_};
}

void SceneRenderer::Draw(World& world, float blend) {
  // The count goes up before anything else because trails and settled looks are stamped with it
  // and compared against it later in the frame.
  ++frame_;
  // Clamped so that a drawable is never placed beyond its two known positions.
  blend_ = std::clamp(blend, 0.0f, 1.0f);
  Collect(world);
  // Needs the list Collect has just made, and runs once per frame however many cameras there are.
  UpdateTrails(world);
  std::vector<Camera*> cameras = world.display().cameras();
  // The stable sort keeps cameras of equal depth in the order the display lists them.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  std::erase_if(cameras, [](Camera* camera) { return !camera->isActiveAndEnabled(); });
  composedCount_ = 0;
  // Composing handles exactly one camera. With none, the other branch still draws the UI.
  if (composing_ && cameras.size() == 1) {
    DrawComposed(world, *cameras.front());
  } else {
    for (Camera* camera : cameras) DrawWorld(world, *camera);
    DrawUi(world);
  }
  painter_.EndFrame();
}

// The list holds bare pointers to components the world owns, so it is good only until the world
// changes; that is why Draw and Remember each collect anew.
void SceneRenderer::Collect(World& world) {
  drawables_.clear();
  for (const auto& object : world.objects()) {
    if (!object->IsAlive() || !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (!component->IsAlive() || !component->enabled()) continue;
      Kind kind = KindOf(*component);
      if (kind != Kind::None) drawables_.push_back({OrderOf(*component, kind), component->sequence(), component.get()});
    }
  }
  // The sequence breaks ties, so pieces of equal order keep their places from frame to frame. The
  // background count and the numbering of pieces both rest on this sorting.
  std::sort(drawables_.begin(), drawables_.end(), [](const Drawable& a, const Drawable& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
}

std::uint64_t SceneRenderer::BackgroundSignature(const Camera& camera, std::size_t count) const {
  Signature signature;
  signature.Add(camera.backgroundColor);
  signature.Add(camera.orthographicSize);
  signature.Add(camera.transform().position());
  signature.Add(letterbox_.scale);
  signature.Add(letterbox_.offset);
  for (std::size_t i = 0; i < count; ++i) {
    Component& component = *drawables_[i].component;
    // With the sequence in the value, a piece that joins, leaves or is replaced by another at the
    // same place changes the signature.
    signature.Add(component.sequence());
    signature.Add(component.transform().position());
    signature.Add(component.transform().rotation());
    signature.Add(component.transform().lossyScale());
    if (auto* sprite = dynamic_cast<SpriteRenderer*>(&component)) {
      signature.Add(sprite->sprite.data(), sprite->sprite.size());
      signature.Add(sprite->color);
      signature.Add(sprite->size);
      signature.Add(sprite->visible);
    } else if (auto* line = dynamic_cast<LineRenderer*>(&component)) {
      // Arrays are added as raw bytes, so their element types have to stay plain values, with no
      // pointers and no padding in them.
      signature.Add(line->points.data(), line->points.size() * sizeof(Vec3));
      signature.Add(line->material.name.data(), line->material.name.size());
      signature.Add(line->material.color);
      signature.Add(line->width);
      signature.Add(line->visible);
      signature.Add(line->stripes.data(), line->stripes.size() * sizeof(LineStripe));
      signature.Add(line->dot.data(), line->dot.size());
      signature.Add(line->dotSpacing);
    } else {
      signature.Add(frame_);  // anything else in the background is drawn afresh every frame
    }
  }
  return signature.value;
}

void SceneRenderer::DrawBackgroundPieces(World& world, const Camera& camera, std::size_t count) {
  // The camera's colour fills the bands beside the board too, so that a window of another shape
  // shows the scene's own ground around it, not black.
  out_->Fill(WholeOutput(), camera.backgroundColor.WithAlpha(1));
  for (std::size_t i = 0; i < count; ++i) DrawComponent(world, camera, *drawables_[i].component);
}

// Where no layer can be kept: the board filled with the camera's colour, the background pieces over it.
void SceneRenderer::DrawGroundDirect(World& world, const Camera& camera, std::size_t count) {
  Vec2 board = camera.screenSize();
  out_->Fill(ToWindow(ScreenRect{0, 0, board.x, board.y}), camera.backgroundColor.WithAlpha(1));
  for (std::size_t i = 0; i < count; ++i) DrawComponent(world, camera, *drawables_[i].component);
}

bool SceneRenderer::DrawBackground(World& world, const Camera& camera, std::size_t count) {
  return out_->DrawCachedLayer(BackgroundSignature(camera, count), [&] { DrawBackgroundPieces(world, camera, count); });
}

// The list is sorted by order, so the background is a run at its start and the first higher order
// ends the count. The result is both the length of the background and the index of the first
// foreground piece.
std::size_t SceneRenderer::BackgroundCount() const {
  std::size_t background = 0;
  while (background < drawables_.size() && drawables_[background].order <= kBackgroundSortingOrder) ++background;
  return background;
}

// DrawComposed calls this for measuring, for the layer and for the fresh pieces. Nothing in here
// may change state that alters what the next call issues, or the piece numbers no longer match
// composed_.
void SceneRenderer::DrawForeground(World& world, const Camera& camera, std::size_t first) {
  for (std::size_t i = first; i < drawables_.size(); ++i) DrawComponent(world, camera, *drawables_[i].component);
  DrawUi(world);
}

// Pieces drawn afresh go in order; a settled piece may go before them into the layer only where none of
// those before it overlaps it, so the layer and the fresh pieces over it show what drawing all in order
// would.
std::uint64_t SceneRenderer::ChooseComposed(const std::vector<Piece>& pieces) {
  composed_.assign(pieces.size(), false);
  fresh_.clear();
  Signature signature;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    // Entries go by look, not by component, so two pieces with an equal look share one history.
    auto [at, added] = seen_.try_emplace(piece.look, Seen{frame_, frame_});
    Seen& seen = at->second;
    // Looks missing from a composed frame are erased below, so a gap shows up here after frames
    // drawn without composing: those raise frame_ but do not reach this method.
    if (seen.last + 1 < frame_) seen.first = frame_;  // gone for a frame or more: it settles again
    seen.last = frame_;
    // A look first seen at frame 100 is settled from frame 130 on.
    bool settled = frame_ - seen.first >= kSettleFrames;
    if (settled &&
        std::none_of(fresh_.begin(), fresh_.end(), [&](const PixelRect& box) { return Overlap(box, piece.box); })) {
      composed_[i] = true;
      signature.Add(piece.look);
      ++composedCount_;
    } else {
      // A settled piece held back by an overlap counts as fresh too. If B is fresh, settled C
      // overlaps B and settled D overlaps only C, then D is drawn afresh as well; in the layer it
      // would end up under C.
      fresh_.push_back(piece.box);
    }
  }
  // Keeps the map no larger than the set of looks in the current frame.
  std::erase_if(seen_, [this](const auto& entry) { return entry.second.last != frame_; });
  return signature.value;
}

// Measures the foreground, chooses the pieces for the layer, has the layer drawn if needed, then
// draws the remaining pieces over it. out_ has to be right before each step, since the drawing
// methods send their output wherever it points.
void SceneRenderer::DrawComposed(World& world, const Camera& camera) {
  std::size_t background = BackgroundCount();
  out_ = &tap_;
  tap_.Measure();
  DrawForeground(world, camera, background);
  // The ground has a signature of its own besides being part of the layer's, so a change in the
  // set of settled pieces does not by itself call for a new background.
  std::uint64_t ground = BackgroundSignature(camera, background);
  Signature signature;
  signature.Add(ground);
  signature.Add(ChooseComposed(tap_.pieces()));
  out_ = &painter_;
  bool layered = painter_.DrawCachedLayer(signature.value, [&] {
    // The callback moves out_ to the tap for the settled pieces and has to hand it back to the
    // painter before it returns.
    out_ = &painter_;
    if (!painter_.DrawCachedBackground(ground, [&] { DrawBackgroundPieces(world, camera, background); }))
      DrawBackgroundPieces(world, camera, background);
    out_ = &tap_;
    // The tap passes the number of the piece in the pass, which is the index ChooseComposed used
    // for composed_.
    tap_.Pass([this](std::size_t i) { return composed_[i]; });
    DrawForeground(world, camera, background);
    out_ = &painter_;
  });
  // Without a layer nothing has been drawn yet, so the choice is cleared: the pass below then lets
  // every piece through onto a ground drawn directly.
  if (!layered) {
    composed_.assign(composed_.size(), false);
    composedCount_ = 0;
    DrawGroundDirect(world, camera, background);
  }
  out_ = &tap_;
  // The opposite test to the one for the layer, so a piece is drawn in one of the two and not in
  // both.
  tap_.Pass([this](std::size_t i) { return !composed_[i]; });
  DrawForeground(world, camera, background);
  // The next frame may take the path through DrawWorld, which does not set out_ itself.
  out_ = &painter_;
}

// Leaves out the UI, which Draw adds once after the last camera.
void SceneRenderer::DrawWorld(World& world, const Camera& camera) {
  std::size_t background = BackgroundCount();
  if (!DrawBackground(world, camera, background)) DrawGroundDirect(world, camera, background);
  for (std::size_t i = background; i < drawables_.size(); ++i) DrawComponent(world, camera, *drawables_[i].component);
}

void SceneRenderer::DrawComponent(World& world, const Camera& camera, Component& component) {
  const Transform& transform = component.transform();
  float ppu = PixelsPerUnit(camera);
  Vec3 scale = transform.lossyScale();
  // Position and turn come from the blended placement, while the scale is the current one.
  const Placement placed = Placed(component);
  Vec2 center = ToWindow(camera, placed.position);
  switch (KindOf(component)) {
    case Kind::Sprite: {
      auto& sprite = static_cast<SpriteRenderer&>(component);
      if (!sprite.visible || sprite.sprite.empty()) return;
      // A negative scale gives a size, not a mirror image; mirroring is left to flipX and flipY. A
      // size of 2 at scale -1.5 and 50 pixels per unit is 150 pixels.
      Vec2 size{std::abs(sprite.size.x * scale.x) * ppu, std::abs(sprite.size.y * scale.y) * ppu};
      if (const Texture* texture = out_->Sprite(sprite.sprite, size.x, size.y))
        out_->Draw(*texture, center, size, placed.turn, sprite.color, sprite.flipX, sprite.flipY);
      else
        out_->Fill({center.x - size.x / 2, center.y - size.y / 2, size.x, size.y}, sprite.color);
      return;
    }
    case Kind::Mesh: {
      auto& mesh = static_cast<MeshRenderer&>(component);
      if (!mesh.visible) return;
      // Only the x scale counts, so the ball stays round under an uneven scale.
      float pixels = mesh.diameter * std::abs(scale.x) * ppu;
      const BallTextures* ball = out_->Ball(mesh.material, pixels);
      if (!ball) {
        out_->Fill({center.x - pixels / 2, center.y - pixels / 2, pixels, pixels}, mesh.material.color);
        return;
      }
      Vec2 size{pixels, pixels};
      // The body is drawn at angle 0 and only the second texture follows the turn, so whatever is
      // painted on the body keeps its direction while the ball rolls.
      out_->Draw(ball->body, center, size, 0, Color::White());
      out_->Draw(ball->turning, center, size, placed.turn, Color::White());
      return;
    }
    case Kind::Text: {
      auto& text = static_cast<TextMesh&>(component);
      if (!text.visible) return;
      const Texture* texture = out_->Text(text.text, text.fontSize * std::abs(scale.y) * ppu, text.bold);
      if (!texture) return;
      // Text is drawn at the size of its texture, because the scale already went into the font
      // size it was asked for.
      Vec2 size{static_cast<float>(texture->width), static_cast<float>(texture->height)};
      // Draw places a texture by its centre, so the shift puts the chosen edge on the object's
      // position: left-aligned text 100 pixels wide moves 50 to the right.
      float shift = text.alignment == TextAlignment::Left    ? size.x / 2
                    : text.alignment == TextAlignment::Right ? -size.x / 2
                                                             : 0;
      // A dark copy under the text keeps it readable over the balls.
      out_->Draw(*texture, {center.x + shift + 2, center.y + 2}, size, 0,
                 Color::Black().WithAlpha(0.6f * text.color.a));
      out_->Draw(*texture, {center.x + shift, center.y}, size, 0, text.color);
      return;
    }
    case Kind::Trail: {
      auto& trail = static_cast<TrailRenderer&>(component);
      auto found = trails_.find(trail.sequence());
      // A ribbon needs two points at least. A trail that is new or was just cleared has fewer and
      // draws nothing.
      if (found == trails_.end() || found->second.points.size() < 2) return;
      std::vector<Vec2> points;
      points.reserve(found->second.points.size());
      // The points are kept in world units and projected on each draw, so the trail stays right
      // when the camera moves or the window changes size.
      for (const TrailPoint& point : found->second.points)
        points.push_back(ToWindow(camera, {point.position.x, point.position.y, 0}));
      out_->Ribbon(points, trail.width * ppu / 2, trail.color);
      return;
    }
    case Kind::Effect: {
      auto& effect = static_cast<Effect&>(component);
      if (!effect.isPlaying()) return;
      // The buffer is a member to save an allocation per effect; it has to be emptied first, or
      // the particles of the effect before would be drawn again here.
      particles_.clear();
      // No particle is kept between frames: all follow from the elapsed time and a seed. The seed
      // is fixed by the component and its play count, so each pass and frame of one play agrees,
      // while another play gets a different seed.
      out_->art().EffectParticles(effect.effect, effect.color, effect.elapsed(), effect.duration,
                                  static_cast<std::uint32_t>(effect.sequence() * 2654435761u + effect.playCount()),
                                  particles_);
      for (const art::Particle& particle : particles_) {
        float pixels = 2 * particle.radius * ppu;
        // Particles under half a pixel wide are skipped: at 50 pixels per unit a radius of 0.004
        // gives 0.4 pixels.
        if (pixels < 0.5f || particle.color.a <= 0) continue;
        const Texture* shape = out_->Shape(particle.shape, pixels);
        // Offsets count y upward and the window counts it downward, hence the minus.
        Vec2 at{center.x + particle.offset.x * ppu, center.y - particle.offset.y * ppu};
        out_->Draw(*shape, at, {pixels, pixels}, particle.rotation, particle.color);
      }
      return;
    }
    case Kind::Line: {
      auto& line = static_cast<LineRenderer&>(component);
      if (!line.visible || line.points.size() < 2) return;
      std::vector<Vec2> points;
      points.reserve(line.points.size());
      for (Vec3 point : line.points) points.push_back(ToWindow(camera, point));
      float half = line.width * ppu / 2;
      if (!line.dot.empty()) {
        // Dots are as wide as the line, and the gap runs from centre to centre: a width of 8
        // pixels with a spacing of 2.5 puts them 20 apart.
        float size = half * 2, gap = size * line.dotSpacing, carried = 0;
        // Written as a negation so that a NaN gap returns as well.
        if (!(gap > 0)) return;  // dots with no spacing would never reach the line's end
        const Texture* dot = out_->Sprite(line.dot, size, size);
        for (std::size_t i = 1; i < points.size(); ++i) {
          Vec2 a = points[i - 1], b = points[i];
          float length = std::hypot(b.x - a.x, b.y - a.y);
          for (float at = carried; at < length; at += gap) {
            // A segment of zero length does not get into this loop, so length is above zero in
            // these divisions.
            Vec2 p{a.x + (b.x - a.x) * at / length, a.y + (b.y - a.y) * at / length};
            if (dot) out_->Draw(*dot, p, {size, size}, 0, line.material.color);
            carried = at + gap - length;
          }
        }
      } else if (line.stripes.empty()) {
        out_->Band(points, -half, half, line.material.color);
      } else {
        // from and to are parts of the half width, measured from the middle of the line: with a
        // half width of 10, a stripe from -1 to 0 covers -10 to 0. The line's own colour is not
        // used here.
        for (const LineStripe& stripe : line.stripes)
          out_->Band(points, half * stripe.from, half * stripe.to, stripe.color);
      }
      return;
    }
    case Kind::None:
      return;
  }
  (void)world;
}

// Trails keep the points their objects passed for their time, in game time; the drawn ones are collected.
void SceneRenderer::UpdateTrails(World& world) {
  double now = world.time();
  for (const Drawable& drawable : drawables_) {
    if (KindOf(*drawable.component) != Kind::Trail) continue;
    auto* trail = static_cast<TrailRenderer*>(drawable.component);
    // Makes an empty trail the first time the component is seen.
    Trail& kept = trails_[trail->sequence()];
    kept.lastFrame = frame_;
    // The points live here and not in the component, so a clear reaches them as a changed count.
    if (kept.clearCount != trail->clearCount()) {
      kept.clearCount = trail->clearCount();
      kept.points.clear();
    }
    while (!kept.points.empty() && now - kept.points.front().time > trail->time) kept.points.pop_front();
    // A trail that stops emitting still loses its old points above, so it shortens and fades out
    // instead of vanishing.
    if (!trail->emitting) continue;
    Vec3 at = trail->transform().position();
    Vec2 here{at.x, at.y};
    // An object at rest adds no points. Once the old ones have expired, one is stored again at its
    // place.
    if (kept.points.empty() || kept.points.back().position.x != here.x || kept.points.back().position.y != here.y)
      kept.points.push_back({here, now});
  }
  // A trail whose component was not collected this frame is dropped, so disabling and enabling it
  // starts it empty.
  std::erase_if(trails_, [this](const auto& entry) { return entry.second.lastFrame != frame_; });
}

PixelRect SceneRenderer::WholeOutput() const {
  Vec2 size = out_->OutputSize();
  return {0, 0, size.x, size.y};
}

void SceneRenderer::DrawUi(World& world) {
  for (UiCanvas* canvas : world.display().canvasesInDrawOrder()) {
    const SceneObject& object = canvas->gameObject();
    if (!canvas->isActiveAndEnabled()) continue;
    std::optional<UiFrame> frame = FrameOf(object);
    if (frame) DrawUiObject(object, *frame, 1);
  }
  out_->Clip(nullptr);
}

// Draws an object's own components and then its children over them, handing the multiplied alpha
// down. Once that alpha is next to nothing the whole subtree is skipped.
void SceneRenderer::DrawUiObject(const SceneObject& object, const UiFrame& frame, float alpha) {
  if (!object.IsAlive() || !object.activeInHierarchy()) return;
  if (auto* group = object.GetComponent<UiCanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
  if (alpha <= 0.002f) return;
  PixelRect rect = ToWindow(frame.screenRect());
  // The 3 percent taken from each side keep the middle in place: a rect at 0 and 100 wide becomes
  // 94 wide at 3. The children are still laid out from the unchanged frame.
  if (auto* selectable = object.GetComponent<UiSelectable>(); selectable && selectable->pressed()) {
    // Buttons scale down a little while pressed.
    rect = {rect.x + rect.width * 0.03f, rect.y + rect.height * 0.03f, rect.width * 0.94f, rect.height * 0.94f};
  }
  for (const auto& component : object.components()) {
    if (!component->IsAlive() || !component->enabled()) continue;
    if (auto* image = dynamic_cast<UiImage*>(component.get())) {
      Color color = Scaled(image->color, alpha);
      PixelRect drawn = rect;
      if (image->preserveAspect) {
        // Uses the largest centred square that fits: in a rect 200 by 100 the image is 100 by 100,
        // moved 50 to the right.
        float side = std::min(rect.width, rect.height);
        drawn = {rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2, side, side};
      }
      const Texture* texture = image->sprite.empty() ? nullptr : out_->Sprite(image->sprite, drawn.width, drawn.height);
      if (!texture) {
        PixelRect filled = drawn;
        // A plain cover of the whole board (a dialog's dimming, a fade) covers the bands beside it too.
        if (image->fill == ImageFill::None &&
            frame.screenRect() == ScreenRect{0, 0, letterbox_.board.x, letterbox_.board.y})
          filled = WholeOutput();
        // A horizontal fill keeps its left edge and gives up width on the right.
        if (image->fill == ImageFill::Horizontal) filled.width *= std::clamp(image->fillAmount, 0.0f, 1.0f);
        if (image->fill != ImageFill::None && image->fill != ImageFill::Horizontal) {
          // Other fills keep the bottom edge: at a height of 80 and an amount of 0.25 the kept 20
          // pixels start 60 below the top.
          float kept = drawn.height * std::clamp(image->fillAmount, 0.0f, 1.0f);
          filled = {drawn.x, drawn.y + drawn.height - kept, drawn.width, kept};
        }
        out_->Fill(filled, color);
      } else if (image->fill == ImageFill::None) {
        out_->DrawIn(*texture, drawn, color);
      } else {
        out_->DrawPart(*texture, drawn, color, image->fillAmount, image->fill == ImageFill::Horizontal);
      }
    } else if (auto* text = dynamic_cast<UiText*>(component.get())) {
      float pixels = text->fontSize * frame.scale.y * letterbox_.scale;
      const Texture* texture = out_->Text(text->text, pixels, text->bold);
      // Text wider than its rect is asked for again with the rect's width, unless the rect is no
      // wider than the font size, where the first texture stays.
      if (texture && texture->width > rect.width && rect.width > pixels)
        texture = out_->Text(text->text, pixels, text->bold, static_cast<int>(rect.width));
      if (!texture) continue;
      float width = static_cast<float>(texture->width), height = static_cast<float>(texture->height);
      float x = text->alignment == TextAlignment::Left    ? rect.x
                : text->alignment == TextAlignment::Right ? rect.x + rect.width - width
                                                          : rect.x + (rect.width - width) / 2;
      out_->DrawIn(*texture, {x, rect.y + (rect.height - height) / 2, width, height}, Scaled(text->color, alpha));
    }
  }
  const auto* scroll = object.GetComponent<UiScrollView>();
  // The object's own components are already drawn, so this clip is for its children.
  if (scroll) out_->Clip(&rect);
  for (const Transform* child : object.transform().children())
    DrawUiObject(child->gameObject(), ChildFrame(frame, child->gameObject()), alpha);
  if (scroll) out_->Clip(nullptr);
}

}  // namespace eng::draw
