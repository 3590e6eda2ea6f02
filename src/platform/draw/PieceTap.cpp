/*
 * Turns each drawing call into a box of window pixels and a hash, and lets Next decide whether the
 * call goes on to the inner painter. After Measure, calls are recorded and held back; after Pass,
 * `keep` picks by index which are forwarded. An index means the same piece in both only when the
 * caller repeats the same calls in the same order. The clip is shared state: it trims the measured
 * boxes and enters their hashes.
 */
#include "platform/draw/PieceTap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

namespace eng::draw {
namespace {

// A pixel is drawn when its centre lies inside the geometry: a box one pixel wider holds every one.
constexpr float kReach = 1;

PixelRect Grown(PixelRect box, float by) { return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by}; }

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

PixelRect BoxOf(std::span<const Vec2> points, float reach) {
  if (points.empty()) return {};
  Vec2 low = points.front(), high = points.front();
  for (Vec2 p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  return Grown({low.x, low.y, high.x - low.x, high.y - low.y}, reach);
}

// Hashes the handle, not the pixels behind it, so equal pictures under different handles count as
// different.
void AddTexture(Signature& look, const Texture& texture) {
  look.Add(texture.handle);
  for (float f :
       {texture.u0, texture.v0, texture.u1, texture.v1, texture.left, texture.top, texture.right, texture.bottom})
    look.Add(f);
  look.Add(texture.tinted);
}

void AddPoints(Signature& look, const std::vector<Vec2>& points) {
  look.Add(points.data(), points.size() * sizeof(Vec2));
}

}  // namespace

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void PieceTap::Measure() {
  measuring_ = true;
  keep_ = nullptr;
  next_ = 0;
  pieces_.clear();
  clipped_ = false;
}

// `pieces_` is left alone, so the last measurement can still be read during the pass.
void PieceTap::Pass(std::function<bool(std::size_t)> keep) {
  measuring_ = false;
  keep_ = std::move(keep);
  next_ = 0;
  clipped_ = false;
}

bool PieceTap::Next(const PixelRect& box, std::uint64_t look) {
  // Counted in both modes, and pieces clipped away entirely are recorded too, so index n given to
  // `keep` matches pieces()[n].
  std::size_t index = next_++;
  if (!measuring_) return keep_(index);
  Signature clipped{look};
  clipped.Add(clipped_);
  // The clip enters the hash because moving it changes what shows although the call is the same.
  if (clipped_) clipped.Add(clip_);
  pieces_.push_back({clipped_ ? Intersection(box, clip_) : box, clipped.value});
  return false;
}

void PieceTap::Draw(const Texture& texture, Vec2 center, Vec2 size, float degrees, Color tint, bool flipX, bool flipY) {
  // The corners of the texture's shown part, placed as the painters place them: the rest is clear.
  float radians = degrees * std::numbers::pi_v<float> / 180;
  float c = std::cos(radians), s = std::sin(radians);
  std::array<Vec2, 4> corners;
  std::size_t corner = 0;
  for (float across : {texture.left, texture.right})
    for (float down : {texture.top, texture.bottom}) {
      // Fractions from the centre, mirrored when flipped: a left edge of 0.25 lies at -0.25 of the
      // width, or at +0.25 with flipX.
      float dx = ((flipX ? 1 - across : across) - 0.5f) * size.x, dy = ((flipY ? 1 - down : down) - 0.5f) * size.y;
      // The window's y grows downwards, so at 90 degrees a corner right of the centre moves above
      // it, which is counter-clockwise.
      corners[corner++] = {center.x + dx * c + dy * s, center.y - dx * s + dy * c};
    }
  Signature look;
  // The letter tells apart kinds of call whose arguments might otherwise hash alike.
  look.Add('D');
  AddTexture(look, texture);
  for (float f : {center.x, center.y, size.x, size.y, degrees}) look.Add(f);
  look.Add(tint);
  look.Add(flipX);
  look.Add(flipY);
  if (Next(BoxOf(corners, kReach), look.value)) inner_.Draw(texture, center, size, degrees, tint, flipX, flipY);
}

void PieceTap::DrawPart(const Texture& texture, const PixelRect& rect, Color tint, float fraction, bool horizontal) {
  Signature look;
  look.Add('P');
  AddTexture(look, texture);
  look.Add(rect);
  look.Add(tint);
  look.Add(fraction);
  look.Add(horizontal);
  if (Next(Grown(rect, kReach), look.value)) inner_.DrawPart(texture, rect, tint, fraction, horizontal);
}

void PieceTap::Fill(const PixelRect& rect, Color color) {
  Signature look;
  look.Add('F');
  look.Add(rect);
  look.Add(color);
  if (Next(Grown(rect, kReach), look.value)) inner_.Fill(rect, color);
}

void PieceTap::Band(const std::vector<Vec2>& points, float from, float to, Color color) {
  Signature look;
  look.Add('B');
  AddPoints(look, points);
  look.Add(from);
  look.Add(to);
  look.Add(color);
  // The farther edge decides the margin: offsets -3 and 8 give 8 + 1 = 9 pixels on every side.
  if (Next(BoxOf(points, std::max(std::abs(from), std::abs(to)) + kReach), look.value))
    inner_.Band(points, from, to, color);
}

void PieceTap::Ribbon(const std::vector<Vec2>& points, float headHalfWidth, Color color) {
  Signature look;
  look.Add('R');
  AddPoints(look, points);
  look.Add(headHalfWidth);
  look.Add(color);
  if (Next(BoxOf(points, std::abs(headHalfWidth) + kReach), look.value)) inner_.Ribbon(points, headHalfWidth, color);
}

void PieceTap::Clip(const PixelRect* rect) {
  clipped_ = rect != nullptr;
  if (rect) clip_ = Grown(*rect, 1);
  // Measuring keeps the clip to itself, as nothing is drawn; a pass hands on each change, whether
  // or not the pieces under it are kept.
  if (!measuring_) inner_.Clip(rect);
}

}  // namespace eng::draw
