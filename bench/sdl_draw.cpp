// What a full board costs to draw through the painter: 60 balls with their shadows and symbols, the
// particles of a few bursts and the interface's panels, presented; and the floor under any frame (a
// window cleared and presented, and one that shows only a cached window-sized layer). Under a display (xvfb-run) it
// draws in a hidden window with the renderer the game picks, else into a software surface. "OneCallEach" hands every
// piece to SDL by itself, as drawing did before it was batched.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/art/GameArt.h"
#include "platform/sdl/window/Painter.h"
#include "platform/sdl/window/Window.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kBall = 50;  // pixels, as on the default window

struct Target {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  Target() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // As the window asks, unless ORB_BENCH_DEPTH is set: no depth nor stencil buffer.
    int depth = SDL_getenv("ORB_BENCH_DEPTH") ? 16 : 0;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    if (video && !std::string(SDL_GetCurrentVideoDriver()).starts_with("dummy"))
      window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (window) {
      // As the window picks, unless SDL_RENDER_DRIVER names one.
      renderer = eng::sdl::CreatePreferredRenderer(window, SDL_RENDERER_ACCELERATED);
      if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (!renderer) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
      renderer = SDL_CreateSoftwareRenderer(surface);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  ~Target() {
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
  }
};

const char* const kMaterials[] = {"BallRed", "BallYellow", "BallGreen", "BallBlue", "BallPurple"};
const eng::Color kColours[] = {eng::Color::Rgb(0xE8453C), eng::Color::Rgb(0xF5C542), eng::Color::Rgb(0x3FB950),
                               eng::Color::Rgb(0x3A7BEF), eng::Color::Rgb(0xA35DDC)};

void DrawBoard(eng::sdl::Painter& painter, int frame, bool oneCallEach) {
  auto piece = [&] {
    if (oneCallEach) painter.Flush();
  };
  painter.Fill({0, 0, kWidth, kHeight}, eng::Color::Rgb(0x1E3A2A));
  const eng::sdl::Texture* shadow = painter.Sprite("BallShadow", kBall * 1.1f, kBall * 1.1f);
  auto at = [](int i) {
    float along = static_cast<float>(i) * 0.35f;
    return eng::Vec2{kWidth / 2 + std::cos(along) * (60 + 3.0f * i), kHeight / 2 + std::sin(along) * (60 + 5.0f * i)};
  };
  for (int i = 0; i < 60; ++i) {
    eng::Vec2 p = at(i);
    if (shadow) painter.Draw(*shadow, {p.x + 4, p.y + 5}, {kBall * 1.1f, kBall * 1.1f}, 0, eng::Color::White());
    piece();
  }
  for (int i = 0; i < 60; ++i) {
    const eng::sdl::BallTextures* ball = painter.Ball({kMaterials[i % 5], kColours[i % 5]}, kBall);
    if (!ball) continue;
    eng::Vec2 p = at(i);
    painter.Draw(ball->body, p, {kBall, kBall}, 0, eng::Color::White());
    piece();
    painter.Draw(ball->turning, p, {kBall, kBall}, static_cast<float>(frame * 3 + i * 17), eng::Color::White());
    piece();
  }
  const eng::sdl::Texture* disc = painter.Shape(eng::art::Shape::Disc, 12);
  for (int i = 0; i < 40; ++i) {
    painter.Draw(*disc, at(i * 3 % 60), {12, 12}, 0, kColours[i % 5].WithAlpha(0.7f));
    piece();
  }
  const eng::sdl::Texture* panel = painter.Sprite("RoundedPanel", 56, 56);
  for (int i = 0; i < 5 && panel; ++i) {
    painter.DrawIn(*panel, {100.0f + 70 * i, 880, 56, 56}, eng::Color::Rgb(0x2B4A80));
    piece();
  }
  painter.EndFrame();
}

void Label(benchmark::State& state, const Target& target) {
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(target.renderer, &info);
  state.SetLabel(std::string(target.window ? SDL_GetCurrentVideoDriver() : "surface") + " " + info.name);
}

void Board(benchmark::State& state, bool oneCallEach) {
  Target target;
  eng::sdl::Painter painter(target.renderer, content::art::GameArt(), {});
  int frame = 0;
  DrawBoard(painter, frame, oneCallEach);  // paints and packs the pictures once
  SDL_RenderPresent(target.renderer);
  for (auto _ : state) {
    DrawBoard(painter, ++frame, oneCallEach);
    SDL_RenderPresent(target.renderer);
  }
  state.counters["calls"] = painter.lastFrame().calls;
  state.counters["pieces"] = painter.lastFrame().pieces;
  Label(state, target);
}

// The floor under any frame: the window cleared and presented, nothing drawn.
void BM_FloorClearPresent(benchmark::State& state) {
  Target target;
  for (auto _ : state) {
    SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
    SDL_RenderClear(target.renderer);
    SDL_RenderPresent(target.renderer);
  }
  Label(state, target);
}
BENCHMARK(BM_FloorClearPresent)->Unit(benchmark::kMillisecond);

void BM_BoardBatched(benchmark::State& state) { Board(state, false); }
BENCHMARK(BM_BoardBatched)->Unit(benchmark::kMillisecond);

void BM_BoardOneCallEach(benchmark::State& state) { Board(state, true); }
BENCHMARK(BM_BoardOneCallEach)->Unit(benchmark::kMillisecond);

// --- Probes of where a software GL spends a frame of sprites: about 200k pixels of a soft disc (as a
// ball's shadow or gloss) in quads of one side, with one thing changed at a time. Flags: 1 blended,
// 2 linear filtering, 4 turned, 8 premultiplied alpha (blended as one plus one-minus-source-alpha).
constexpr int kBlended = 1, kLinear = 2, kTurned = 4, kPremultiplied = 8;
constexpr int kProbePixels = 200000;

SDL_Texture* DiscTexture(SDL_Renderer* renderer, int side, bool premultiplied) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      float dx = (x + 0.5f) / side - 0.5f, dy = (y + 0.5f) / side - 0.5f;
      float alpha = std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * side / 2, 0.0f, 1.0f);
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
      float shade = premultiplied ? alpha : 1;
      p[0] = static_cast<std::uint8_t>(220 * shade), p[1] = static_cast<std::uint8_t>(80 * shade);
      p[2] = static_cast<std::uint8_t>(60 * shade), p[3] = static_cast<std::uint8_t>(255 * alpha);
    }
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, side, side);
  SDL_UpdateTexture(texture, nullptr, rgba.data(), side * 4);
  return texture;
}

SDL_BlendMode ProbeBlend(int flags) {
  if (!(flags & kBlended)) return SDL_BLENDMODE_NONE;
  if (!(flags & kPremultiplied)) return SDL_BLENDMODE_BLEND;
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Quads of `side` pixels in rows, a third of a pixel off the grid as moving balls are.
void ProbeQuads(int side, bool turned, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  int count = kProbePixels / (side * side), perRow = std::max(1, (kWidth - 20) / (side + 2));
  for (int i = 0; i < count; ++i) {
    float cx = 10 + (i % perRow) * (side + 2) + side / 2.0f + 0.33f;
    float cy = 10 + (i / perRow) * (side + 2) % (kHeight - side - 20) + side / 2.0f + 0.33f;
    float radians = turned ? 0.4f + i * 0.7f : 0, c = std::cos(radians), s = std::sin(radians);
    int first = static_cast<int>(vertices.size());
    for (auto [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}) {
      float dx = (u - 0.5f) * side, dy = (v - 0.5f) * side;
      vertices.push_back({{cx + dx * c + dy * s, cy - dx * s + dy * c}, {255, 255, 255, 255}, {u, v}});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(first + k);
  }
}

void BM_ProbeQuads(benchmark::State& state) {
  int side = static_cast<int>(state.range(0)), flags = static_cast<int>(state.range(1));
  Target target;
  SDL_Texture* texture = DiscTexture(target.renderer, side + 6, flags & kPremultiplied);
  SDL_SetTextureScaleMode(texture, flags & kLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, ProbeBlend(flags));
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  ProbeQuads(side, flags & kTurned, vertices, indices);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(target.renderer, 30, 58, 42, 255);
    SDL_RenderClear(target.renderer);
    SDL_RenderGeometry(target.renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderPresent(target.renderer);
  }
  state.counters["quads"] = static_cast<double>(indices.size() / 6);
  SDL_DestroyTexture(texture);
  Label(state, target);
}
BENCHMARK(BM_ProbeQuads)
    ->ArgsProduct({{16, 32, 64, 128}, {kBlended | kLinear}})
    ->ArgsProduct({{50},
                   {0, kLinear, kBlended, kBlended | kLinear, kBlended | kLinear | kTurned, kBlended | kPremultiplied,
                    kBlended | kLinear | kPremultiplied, kBlended | kLinear | kTurned | kPremultiplied}})
    ->Unit(benchmark::kMillisecond);

// The window-sized layer copied over the window: blended or not (flag 1), over a clear or without one
// (flag 16), since an opaque layer leaves nothing of the clear to show; in another pixel format (32: bytes
// in RGBA order, 64: no alpha channel).
constexpr int kNoClear = 16, kRgbaBytes = 32, kNoAlpha = 64;
void CopyLayerEachFrame(benchmark::State& state, int flags) {
  Target target;
  Uint32 format = flags & kRgbaBytes ? SDL_PIXELFORMAT_ABGR8888
                  : flags & kNoAlpha ? SDL_PIXELFORMAT_RGB888
                                     : SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* layer = SDL_CreateTexture(target.renderer, format, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  SDL_SetTextureScaleMode(layer, flags & kLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(layer, ProbeBlend(flags));
  SDL_SetRenderTarget(target.renderer, layer);
  SDL_SetRenderDrawColor(target.renderer, 30, 58, 42, 255);
  SDL_RenderClear(target.renderer);
  SDL_SetRenderTarget(target.renderer, nullptr);
  for (auto _ : state) {
    if (!(flags & kNoClear)) {
      SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
      SDL_RenderClear(target.renderer);
    }
    SDL_RenderCopy(target.renderer, layer, nullptr, nullptr);
    SDL_RenderPresent(target.renderer);
  }
  SDL_DestroyTexture(layer);
  Label(state, target);
}
void BM_ProbeLayer(benchmark::State& state) { CopyLayerEachFrame(state, static_cast<int>(state.range(0))); }

// The floor of a frame over a cached board: cleared, the layer (a window-sized target) copied over it
// unblended, presented.
void BM_FloorLayerPresent(benchmark::State& state) { CopyLayerEachFrame(state, 0); }
BENCHMARK(BM_FloorLayerPresent)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ProbeLayer)
    ->Args({kNoClear})
    ->Args({kBlended})
    ->Args({kLinear})
    ->Args({kBlended | kPremultiplied})
    ->Args({kNoClear | kRgbaBytes})
    ->Args({kNoClear | kNoAlpha})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
