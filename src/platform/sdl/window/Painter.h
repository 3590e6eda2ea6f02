#pragma once
// The desktop's painter (draw/Painter.h) over one SDL renderer: textures made once from the art source's
// pictures and from text, cached by what they show and their size in pixels; quads, bands along polylines,
// rectangles, and the background layer in a render target. The art's small pictures share an atlas, and
// what is drawn is queued and handed to SDL in one call for each run of the same texture and blending, in
// the order it was asked for.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/draw/Painter.h"
#include "platform/engine/Math.h"
#include "platform/engine/Render.h"
#include "platform/sdl/art/Art.h"
#include "platform/sdl/art/ArtSource.h"
#include "platform/sdl/window/Atlas.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf names its font so

namespace eng::sdl {

struct PainterSettings {
  std::filesystem::path regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::filesystem::path boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  bool colourSymbols = true;  // each ball colour also carries its own symbol
};

// A texture's handle is its SDL_Texture.
using draw::BallTextures;
using draw::PixelRect;
using draw::Texture;

// What the last frame handed to SDL: draw calls, and the pictures, rectangles and bands they drew (each
// of which was a call of its own before drawing was batched).
struct DrawCounts {
  int calls = 0;
  int pieces = 0;
  int layerDraws = 0;  // the cached layer or the background under it drawn anew
};

class Painter final : public draw::Painter {
 public:
  // The art source outlives the painter.
  Painter(SDL_Renderer* renderer, const ArtSource& art, PainterSettings settings);
  ~Painter() override;
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  const PainterSettings& settings() const { return settings_; }
  SDL_Renderer* renderer() const { return renderer_; }
  const ArtSource& art() const override { return art_; }
  void SetColourSymbols(bool on);

  // --- textures; null when the art does not know the name (said once)
  const Texture* Sprite(std::string_view name, float width, float height) override;
  const BallTextures* Ball(const Material& material, float pixels) override;
  const Texture* Shape(art::Shape shape, float pixels) override;
  const Texture* Text(std::string_view text, float pixels, bool bold, int wrapWidth = 0) override;

  void Draw(const Texture& texture, Vec2 center, Vec2 size, float degrees, Color tint, bool flipX = false,
            bool flipY = false) override;
  void DrawPart(const Texture& texture, const PixelRect& rect, Color tint, float fraction, bool horizontal) override;
  void Fill(const PixelRect& rect, Color color) override;
  void Band(const std::vector<Vec2>& points, float from, float to, Color color) override;
  void Ribbon(const std::vector<Vec2>& points, float headHalfWidth, Color color) override;
  void Clip(const PixelRect* rect) override;
  bool DrawCachedLayer(std::uint64_t signature, const std::function<void()>& draw) override;
  bool DrawCachedBackground(std::uint64_t signature, const std::function<void()>& draw) override;
  Vec2 OutputSize() const override;
  // Starts a frame: the window is cleared to black before the first thing drawn on it, unless that is the
  // cached layer, whose unblended copy sets every pixel and leaves nothing of a clear to show (a software
  // GL then does not rasterize the clear and the copy in two passes).
  void BeginFrame();
  // Hands what is queued to SDL: before the target changes or anything reads the pixels.
  void Flush();
  // Draws what is queued and forgets text textures unused for a while.
  void EndFrame() override;
  const DrawCounts& lastFrame() const { return lastFrame_; }

 private:
  Texture Upload(const art::Image& image, bool tinted, Atlas& atlas);
  Texture UploadText(SDL_Surface* surface);
  void Release(Texture& texture);
  // A whole texture over the whole target, unblended (the cached layer).
  void Cover(SDL_Texture* texture);
  // Queues triangles over the texture (none: plain colour) with the blending; runs of the same go as one.
  void Queue(SDL_Texture* texture, int blendMode, const SDL_Vertex* vertices, int count, const int* indices,
             int indexCount);
  // The clear BeginFrame asked for, if it is still to be done.
  void ClearIfPending();
  TTF_Font* Font(int pixels, bool bold);
  void WarnOnce(const std::string& what);

  SDL_Renderer* renderer_;
  const ArtSource& art_;
  PainterSettings settings_;
  std::map<std::tuple<std::string, int, int>, Texture, std::less<>> sprites_;
  std::map<std::tuple<std::string, std::uint32_t, int, bool>, BallTextures, std::less<>> balls_;
  std::map<std::pair<int, int>, Texture> shapes_;
  struct CachedText {
    Texture texture;
    std::uint64_t lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, bool, int>, CachedText, std::less<>> texts_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::vector<std::string> warned_;
  std::uint64_t frame_ = 0;
  bool fontsMissing_ = false;
  bool clearPending_ = false;
  Atlas atlas_;
  Atlas textAtlas_;  // texts come and go: when it is full it starts again, and the texts in it are made anew
  struct Batch;
  std::unique_ptr<Batch> batch_;
  DrawCounts counts_, lastFrame_;
  // The cached layer and the background under it: render targets of the window's size and the signatures
  // of what they show.
  struct Layer;
  bool DrawLayer(std::unique_ptr<Layer>& layer, std::uint64_t signature, const std::function<void()>& draw);
  std::unique_ptr<Layer> layer_, background_;
};

}  // namespace eng::sdl
