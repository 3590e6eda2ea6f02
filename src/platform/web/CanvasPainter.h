#pragma once
// The browser's painter (draw/Painter.h) over the page's canvas 2D context (orb-web.js): the art
// source's pixel buffers uploaded once as canvases, text drawn by the browser's fonts into canvases, both
// cached as the desktop's painter caches its textures; quads, bands and rectangles as canvas paths.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/draw/Painter.h"

namespace eng::web {

struct CanvasPainterSettings {
  bool colourSymbols = true;  // each ball colour also carries its own symbol
};

class CanvasPainter final : public draw::Painter {
 public:
  // The art source outlives the painter.
  CanvasPainter(const ArtSource& art, CanvasPainterSettings settings);
  ~CanvasPainter() override;
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;

  const ArtSource& art() const override { return art_; }
  const draw::Texture* Sprite(std::string_view name, float width, float height) override;
  const draw::BallTextures* Ball(const Material& material, float pixels) override;
  const draw::Texture* Shape(art::Shape shape, float pixels) override;
  const draw::Texture* Text(std::string_view text, float pixels, bool bold, int wrapWidth = 0) override;

  void Draw(const draw::Texture& texture, Vec2 center, Vec2 size, float degrees, Color tint, bool flipX = false,
            bool flipY = false) override;
  void DrawPart(const draw::Texture& texture, const draw::PixelRect& rect, Color tint, float fraction,
                bool horizontal) override;
  void Fill(const draw::PixelRect& rect, Color color) override;
  void Band(const std::vector<Vec2>& points, float from, float to, Color color) override;
  void Ribbon(const std::vector<Vec2>& points, float headHalfWidth, Color color) override;
  void Clip(const draw::PixelRect* rect) override;
  bool DrawCachedLayer(std::uint64_t signature, const std::function<void()>& draw) override;
  Vec2 OutputSize() const override;
  void EndFrame() override;

 private:
  draw::Texture Upload(const art::Image& image, bool tinted);
  void Release(const draw::Texture& texture);
  void WarnOnce(const std::string& what);

  const ArtSource& art_;
  CanvasPainterSettings settings_;
  std::map<std::tuple<std::string, int, int>, draw::Texture, std::less<>> sprites_;
  std::map<std::tuple<std::string, std::uint32_t, int, bool>, draw::BallTextures, std::less<>> balls_;
  std::map<std::pair<int, int>, draw::Texture> shapes_;
  struct CachedText {
    draw::Texture texture;
    std::uint64_t lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, bool, int>, CachedText, std::less<>> texts_;
  std::vector<std::string> warned_;
  std::uint64_t frame_ = 0;
  std::uint64_t layerSignature_ = 0;
  bool layerDrawn_ = false;
};

}  // namespace eng::web
