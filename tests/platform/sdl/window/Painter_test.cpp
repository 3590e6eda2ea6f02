// The painter's batched drawing shows what one copy per picture showed: turned, flipped, tinted, part of
// a bar, out of the atlas or a texture of its own; runs of one texture go to SDL as one call, and what
// is drawn later still lies over what came before.
#include "platform/sdl/window/Painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/sdl/art/ArtSource.h"

namespace {

using eng::Color;
using eng::Vec2;

constexpr int kSide = 160;
constexpr int kClearMargin = 8;  // the quadrant picture's clear border, which a quad leaves out

// "Ramps": red growing to the right and green downwards inside a clear border, so that a turn or a flip
// the wrong way shows while the way an edge is sampled hardly does; "Grey" a grey ramp, to be tinted.
// Sizes are taken as asked.
class RampArt final : public eng::ArtSource {
 public:
  std::optional<eng::art::Sprite> PaintSprite(std::string_view name, int width, int height) const override {
    if (name != "Ramps" && name != "Grey") return std::nullopt;
    bool grey = name == "Grey";
    eng::art::Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    for (int y = kClearMargin; y < height - kClearMargin; ++y)
      for (int x = kClearMargin; x < width - kClearMargin; ++x) {
        auto across = static_cast<std::uint8_t>(255 * x / width), down = static_cast<std::uint8_t>(255 * y / height);
        std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = across;
        p[1] = grey ? across : down;
        p[2] = grey ? across : 128;
        p[3] = 255;
      }
    return eng::art::Sprite{std::move(image), grey};
  }
  std::optional<eng::art::BallLook> PaintBall(std::string_view, Color, int, bool) const override {
    return std::nullopt;
  }
  bool EffectParticles(std::string_view, Color, float, float, std::uint32_t,
                       std::vector<eng::art::Particle>&) const override {
    return false;
  }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
using RendererPtr = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;

struct Canvas {
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ABGR8888), SDL_FreeSurface};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer};
  Canvas() {
    SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer.get(), 20, 30, 40, 255);
    SDL_RenderClear(renderer.get());
  }
  const Uint8* Pixel(int x, int y) const {
    return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
  }
  Color At(int x, int y) const {
    const Uint8* p = Pixel(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
};

struct Difference {
  double meanPerChannel = 0;  // of 255
  double shareOver = 0;       // pixels with a channel differing by more than the threshold
};
// Over the top `rows` of the canvases.
Difference Compare(const Canvas& a, const Canvas& b, int threshold, int rows = kSide) {
  double sum = 0;
  int over = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < kSide; ++x) {
      int most = 0;
      for (int c = 0; c < 3; ++c) {
        int d = std::abs(a.Pixel(x, y)[c] - b.Pixel(x, y)[c]);
        sum += d;
        most = std::max(most, d);
      }
      over += most > threshold ? 1 : 0;
    }
  return {sum / (3.0 * kSide * rows), static_cast<double>(over) / (kSide * rows)};
}

SDL_Color ToSdl(Color color) {
  auto channel = [](float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
  return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override { SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); }
  RampArt art_;
};

// Each case drawn by the painter and, as the window drew it before batching, as one copy of its own
// texture: the two may differ only where the edges' sampling rounds otherwise.
TEST_F(PainterTest, ABatchedPictureShowsWhatOneCopyOfItsOwnTextureShowed) {
  struct Case {
    const char* name;
    std::string_view sprite;
    Vec2 center, size;
    float degrees = 0;
    Color tint = Color::White();
    bool flipX = false, flipY = false;
    float part = 0;  // above 0: that fraction of a bar, filled across or from the bottom
    bool across = true;
    int painted = 64;  // the picture's side in pixels (a size the painter keeps as it is)
  };
  const Case cases[] = {
      {"as painted", "Ramps", {80, 80}, {64, 64}},
      {"smaller", "Ramps", {70, 90}, {52, 58}},
      {"turned a little", "Ramps", {80, 80}, {64, 64}, 30},
      {"turned a quarter", "Ramps", {80, 80}, {64, 40}, 90},
      {"turned past half", "Ramps", {80, 80}, {64, 64}, 200},
      {"flipped across", "Ramps", {80, 80}, {64, 64}, 0, Color::White(), true},
      {"flipped down and turned", "Ramps", {80, 80}, {64, 64}, 45, Color::White(), false, true},
      {"flipped both ways", "Ramps", {80, 80}, {64, 64}, 0, Color::White(), true, true},
      {"half see-through", "Ramps", {80, 80}, {64, 64}, 0, Color::White().WithAlpha(0.5f)},
      {"tinted", "Grey", {80, 80}, {64, 64}, 10, Color::Rgb(0xF5C542).WithAlpha(0.8f)},
      {"a bar filled across", "Ramps", {80, 80}, {64, 64}, 0, Color::White(), false, false, 0.4f, true},
      {"a bar filled upwards", "Ramps", {80, 80}, {64, 64}, 0, Color::White(), false, false, 0.7f, false},
      {"a texture of its own", "Ramps", {80, 80}, {150, 150}, 15, Color::White(), false, false, 0, true, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas batched, copied;
    {
      eng::sdl::Painter painter(batched.renderer.get(), art_, {});
      const eng::sdl::Texture* texture =
          painter.Sprite(c.sprite, static_cast<float>(c.painted), static_cast<float>(c.painted));
      ASSERT_NE(texture, nullptr);
      eng::sdl::PixelRect rect{c.center.x - c.size.x / 2, c.center.y - c.size.y / 2, c.size.x, c.size.y};
      if (c.part > 0)
        painter.DrawPart(*texture, rect, c.tint, c.part, c.across);
      else
        painter.Draw(*texture, c.center, c.size, c.degrees, c.tint, c.flipX, c.flipY);
      painter.EndFrame();
    }
    {
      eng::art::Sprite sprite = *art_.PaintSprite(c.sprite, c.painted, c.painted);
      SDL_Texture* texture = SDL_CreateTexture(copied.renderer.get(), SDL_PIXELFORMAT_ABGR8888,
                                               SDL_TEXTUREACCESS_STATIC, c.painted, c.painted);
      SDL_UpdateTexture(texture, nullptr, sprite.image.rgba.data(), c.painted * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_Color tint = ToSdl(sprite.tinted ? c.tint : Color::White().WithAlpha(c.tint.a));
      SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(texture, tint.a);
      SDL_FRect target{c.center.x - c.size.x / 2, c.center.y - c.size.y / 2, c.size.x, c.size.y};
      if (c.part > 0) {
        SDL_Rect source{0, 0, c.painted, c.painted};
        if (c.across) {
          source.w = static_cast<int>(std::lround(c.painted * c.part));
          target.w *= c.part;
        } else {
          source.h = static_cast<int>(std::lround(c.painted * c.part));
          source.y = c.painted - source.h;
          target.y += target.h * (1 - c.part);
          target.h *= c.part;
        }
        SDL_RenderCopyF(copied.renderer.get(), texture, &source, &target);
      } else {
        int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(copied.renderer.get(), texture, nullptr, &target, -c.degrees, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
      }
      SDL_RenderPresent(copied.renderer.get());
      SDL_DestroyTexture(texture);
    }
    Difference difference = Compare(batched, copied, 48);
    EXPECT_LT(difference.meanPerChannel, 2);
    EXPECT_LT(difference.shareOver, 0.015);
  }
}

TEST_F(PainterTest, RunsOfOneTextureGoAsOneCallAndWhatComesLaterLiesOver) {
  Canvas canvas;
  eng::sdl::Painter painter(canvas.renderer.get(), art_, {});
  const eng::sdl::Texture* small = painter.Sprite("Ramps", 32, 32);
  const eng::sdl::Texture* grey = painter.Sprite("Grey", 24, 24);    // the same atlas page
  const eng::sdl::Texture* big = painter.Sprite("Ramps", 640, 640);  // a texture of its own
  ASSERT_TRUE(small && grey && big);
  const Color green = Color::Rgb(0x00FF00), red = Color::Rgb(0xFF0000);
  struct Step {
    const char* what;
    std::function<void()> draw;
    int calls;  // the frame's draw calls with this step last
  };
  const Step steps[] = {
      {"forty pictures of one page",
       [&] {
         for (int i = 0; i < 20; ++i) {
           painter.Draw(*small, {20.0f + i, 20}, {32, 32}, static_cast<float>(i), Color::White());
           painter.Draw(*grey, {20.0f + i, 60}, {24, 24}, 0, Color::White());
         }
       },
       1},
      {"a plain rectangle over the middle",
       [&] {
         painter.Fill({40, 40, 80, 80}, green);
       },
       2},
      {"a red picture over the rectangle",
       [&] {
         painter.Draw(*grey, {88, 88}, {24, 24}, 0, red);
       },
       3},
      {"a clip",
       [&] {
         eng::sdl::PixelRect all{0, 0, kSide, kSide};
         painter.Clip(&all);
         painter.Draw(*small, {20, 140}, {32, 32}, 0, Color::White());
         painter.Clip(nullptr);
       },
       4},
      {"a picture of its own texture",
       [&] {
         painter.Draw(*big, {140, 140}, {20, 20}, 0, Color::White());
       },
       5},
  };
  int expected = 0;
  for (const Step& step : steps) {
    step.draw();
    expected = step.calls;
  }
  painter.EndFrame();
  EXPECT_EQ(painter.lastFrame().calls, expected);
  EXPECT_EQ(painter.lastFrame().pieces, 40 + 1 + 1 + 1 + 1);
  Color rectangle = canvas.At(60, 60), picture = canvas.At(88, 88);
  EXPECT_GT(rectangle.g, 0.95f);
  EXPECT_LT(rectangle.r, 0.05f);
  EXPECT_GT(picture.r, 0.3f);  // the grey ramp tinted red, over the green
  EXPECT_LT(picture.g, 0.05f);
  painter.EndFrame();
  EXPECT_EQ(painter.lastFrame().calls, 0);  // each frame counts its own
}

// The text atlas fills as numbers change and starts again: texts made before and after show as a fresh
// painter draws them (in the top half; the many numbers pile up in the bottom half).
TEST_F(PainterTest, TextsOutlastTheirAtlasFillingUp) {
  eng::sdl::PainterSettings settings;
  if (!std::filesystem::exists(settings.boldFont)) GTEST_SKIP() << "no font at " << settings.boldFont;
  Canvas canvas, alone;
  auto draw = [](eng::sdl::Painter& painter, std::string_view text, Vec2 center) {
    const eng::sdl::Texture* texture = painter.Text(text, 40, true);
    ASSERT_NE(texture, nullptr);
    painter.Draw(*texture, center, {static_cast<float>(texture->width), static_cast<float>(texture->height)}, 0,
                 Color::White());
  };
  {
    eng::sdl::Painter painter(canvas.renderer.get(), art_, settings);
    draw(painter, "8", {30, 40});
    for (int i = 0; i < 1200; ++i) draw(painter, std::to_string(1000 + i), {110, 120});
    draw(painter, "42", {110, 40});
    draw(painter, "8", {30, 40});  // made before the atlas started again: made anew
    painter.EndFrame();
  }
  {
    eng::sdl::Painter painter(alone.renderer.get(), art_, settings);
    draw(painter, "8", {30, 40});
    draw(painter, "42", {110, 40});
    draw(painter, "8", {30, 40});
    painter.EndFrame();
  }
  Difference difference = Compare(canvas, alone, 8, kSide / 2);
  EXPECT_LT(difference.meanPerChannel, 0.1);
  EXPECT_EQ(difference.shareOver, 0);
}

// A frame starts black, whatever the window showed before: cleared before its first piece, or wholly set by
// the cached layer's copy, which the clear is left out under. The layer keeps its own black under what it
// drew, whether it is drawn anew or copied again.
TEST_F(PainterTest, AFrameStartsBlackWhetherClearedOrCoveredByTheLayer) {
  const Color green = Color::Rgb(0x00FF00), red = Color::Rgb(0xFF0000);
  const eng::sdl::PixelRect left{10, 10, 40, 40}, right{110, 10, 40, 40};
  struct Case {
    const char* what;
    std::function<void(eng::sdl::Painter&)> draw;
    Color atLeft, atRight, atCorner;
  };
  auto layer = [&](eng::sdl::Painter& painter) { painter.DrawCachedLayer(1, [&] { painter.Fill(left, green); }); };
  const Case cases[] = {
      {"nothing", [](eng::sdl::Painter&) {}, Color::Black(), Color::Black(), Color::Black()},
      {"a rectangle", [&](eng::sdl::Painter& painter) { painter.Fill(right, red); }, Color::Black(), red,
       Color::Black()},
      {"the layer drawn anew, a rectangle over it",
       [&](eng::sdl::Painter& painter) {
         layer(painter);
         painter.Fill(right, red);
       },
       green, red, Color::Black()},
      {"the layer as it was kept", layer, green, Color::Black(), Color::Black()},
  };
  Canvas canvas;  // starts in another colour
  eng::sdl::Painter painter(canvas.renderer.get(), art_, {});
  for (const Case& frame : cases) {
    SCOPED_TRACE(frame.what);
    painter.BeginFrame();
    frame.draw(painter);
    painter.EndFrame();
    for (auto [x, y, expected] :
         {std::tuple{30, 30, frame.atLeft}, {130, 30, frame.atRight}, {80, 150, frame.atCorner}}) {
      Color seen = canvas.At(x, y);
      EXPECT_NEAR(seen.r, expected.r, 0.02f) << x << "," << y;
      EXPECT_NEAR(seen.g, expected.g, 0.02f) << x << "," << y;
      EXPECT_NEAR(seen.b, expected.b, 0.02f) << x << "," << y;
    }
    SDL_SetRenderDrawColor(canvas.renderer.get(), 20, 30, 40, 255);  // what the window showed before
    SDL_RenderClear(canvas.renderer.get());
  }
}

}  // namespace
