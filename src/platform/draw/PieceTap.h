#pragma once
// A painter between the scene renderer and the backend's, for drawing a frame's pieces in two places: it
// can measure what a pass would draw (where each piece lands and what it shows) without drawing, and it
// can pass on only some pieces of a pass. Textures always come from the backend's painter.
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/draw/Painter.h"

namespace eng::draw {

// A hash of what is added, in the manner of FNV-1a but eight bytes a step (a frame hashes every piece it
// draws), each step folded so that a change in a word's high bits reaches the low ones too: a frame's looks
// compared with the last one's.
struct Signature {
  std::uint64_t value = 1469598103934665603ull;
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + i, sizeof word);
      Mix(word);
    }
    for (; i < size; ++i) Mix(bytes[i]);
  }
  void Mix(std::uint64_t word) {
    value = (value ^ word) * 1099511628211ull;
    value ^= value >> 29;
  }
  template <class T>
  void Add(const T& item) {
    Add(&item, sizeof item);
  }
};

// One drawing call of a pass: the window pixels it may touch and a hash of everything that decides them.
struct Piece {
  PixelRect box;
  std::uint64_t look = 0;
};

bool Overlap(const PixelRect& a, const PixelRect& b);

class PieceTap final : public Painter {
 public:
  explicit PieceTap(Painter& inner) : inner_(inner) {}

  // The pieces of the next pass are measured, none drawn.
  void Measure();
  // The next pass draws the pieces, counted from 0, for which `keep` holds.
  void Pass(std::function<bool(std::size_t)> keep);
  const std::vector<Piece>& pieces() const { return pieces_; }

  const ArtSource& art() const override { return inner_.art(); }
  const Texture* Sprite(std::string_view name, float width, float height) override {
    return inner_.Sprite(name, width, height);
  }
  const BallTextures* Ball(const Material& material, float pixels) override { return inner_.Ball(material, pixels); }
  const Texture* Shape(art::Shape shape, float pixels) override { return inner_.Shape(shape, pixels); }
  const Texture* Text(std::string_view text, float pixels, bool bold, int wrapWidth = 0) override {
    return inner_.Text(text, pixels, bold, wrapWidth);
  }

  void Draw(const Texture& texture, Vec2 center, Vec2 size, float degrees, Color tint, bool flipX = false,
            bool flipY = false) override;
  void DrawPart(const Texture& texture, const PixelRect& rect, Color tint, float fraction, bool horizontal) override;
  void Fill(const PixelRect& rect, Color color) override;
  void Band(const std::vector<Vec2>& points, float from, float to, Color color) override;
  void Ribbon(const std::vector<Vec2>& points, float headHalfWidth, Color color) override;
  void Clip(const PixelRect* rect) override;
  bool DrawCachedLayer(std::uint64_t signature, const std::function<void()>& draw) override {
    return inner_.DrawCachedLayer(signature, draw);
  }
  bool DrawCachedBackground(std::uint64_t signature, const std::function<void()>& draw) override {
    return inner_.DrawCachedBackground(signature, draw);
  }
  Vec2 OutputSize() const override { return inner_.OutputSize(); }
  void EndFrame() override {}  // the frame ends at the backend's painter, once

 private:
  // Counts a piece and says whether it goes on to the backend; measured, it is kept instead.
  bool Next(const PixelRect& box, std::uint64_t look);

  Painter& inner_;
  bool measuring_ = true;
  std::function<bool(std::size_t)> keep_;
  std::size_t next_ = 0;
  std::vector<Piece> pieces_;
  bool clipped_ = false;
  PixelRect clip_;
};

}  // namespace eng::draw
