// The scene renderer drawing into a software surface: cameras clear to their colour, world renderers
// draw by sorting order, the UI draws above them with its groups and clipping, balls as their art source
// paints them, lines as their look fields say.
#include "platform/sdl/window/SceneRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Render.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/sdl/art/ArtSource.h"
#include "platform/sdl/window/Painter.h"

namespace {

using eng::Color;
using eng::Vec2;

constexpr Color kSky = Color::Rgb(0x102040), kRed = Color::Rgb(0xFF0000), kGreen = Color::Rgb(0x00FF00),
                kBlue = Color::Rgb(0x0000FF);

// The pictures the renderer is handed: one sprite, "Dot" (a white square, tinted), and round meshes as
// discs of their material's colour; no effects.
class TestArt final : public eng::ArtSource {
 public:
  std::optional<eng::art::Sprite> PaintSprite(std::string_view name, int width, int height) const override {
    if (name != "Dot") return std::nullopt;
    return eng::art::Sprite{Filled(
                                width, height, [](int, int) { return true; }, Color::White()),
                            true};
  }
  std::optional<eng::art::BallLook> PaintBall(std::string_view, Color color, int pixels, bool) const override {
    auto inside = [pixels](int x, int y) {
      float dx = x + 0.5f - pixels / 2.0f, dy = y + 0.5f - pixels / 2.0f;
      return dx * dx + dy * dy <= pixels * pixels / 4.0f;
    };
    auto none = [](int, int) { return false; };
    return eng::art::BallLook{Filled(pixels, pixels, inside, color), Filled(pixels, pixels, none, color),
                              Filled(pixels, pixels, none, color)};
  }
  bool EffectParticles(std::string_view, Color, float, float, std::uint32_t,
                       std::vector<eng::art::Particle>&) const override {
    return false;
  }

 private:
  static eng::art::Image Filled(int width, int height, auto inside, Color color) {
    eng::art::Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (!inside(x, y)) continue;
        std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((&color.r)[c] * 255 + 0.5f);
        p[3] = 255;
      }
    return image;
  }
};

// A board a fifth of the default size: 108 x 192 pixels, 19.2 pixels per world unit.
class SceneRendererTest : public ::testing::Test {
 protected:
  SceneRendererTest()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_ABGR8888), SDL_FreeSurface),
        renderer_(SDL_CreateSoftwareRenderer(surface_.get()), SDL_DestroyRenderer),
        letterbox_(eng::sdl::Letterbox::Fit(eng::kDefaultScreenSize, {108, 192})) {
    eng::SceneObject& object = world_.CreateObject("Main Camera");
    object.SetTag(eng::kMainCameraTag);
    auto& camera = object.AddComponent<eng::Camera>();
    camera.backgroundColor = kSky;
  }

  // A plain rectangle: a sprite name the art does not know draws as its colour.
  eng::SpriteRenderer& Plain(Vec2 at, Vec2 size, Color color, int order) {
    auto& sprite = world_.CreateObject("Plain").AddComponent<eng::SpriteRenderer>();
    sprite.transform().SetPosition({at.x, at.y, 0});
    sprite.sprite = "NotPaintedByTheArt";
    sprite.size = size;
    sprite.color = color;
    sprite.sortingOrder = order;
    return sprite;
  }

  eng::SceneObject& Canvas() {
    eng::SceneObject& canvas = world_.CreateObject("Canvas");
    canvas.AddComponent<eng::UiCanvas>();
    return canvas;
  }

  eng::UiImage& Panel(eng::SceneObject& parent, Vec2 anchor, Vec2 size, Color color) {
    eng::SceneObject& object = world_.CreateObject("Panel", &parent.transform());
    object.AddComponent<eng::UiRect>().Place(anchor, size);
    auto& image = object.AddComponent<eng::UiImage>();
    image.color = color;
    return image;
  }

  void Draw() {
    eng::sdl::Painter painter(renderer_.get(), art_, {});
    eng::sdl::SceneRenderer renderer(painter, letterbox_);
    renderer.Draw(world_);
    SDL_RenderPresent(renderer_.get());
  }
  // Remembers the world, lets `change` move it as a step would, then draws `blend` of the way.
  template <class Change>
  void DrawBetween(Change change, float blend) {
    eng::sdl::Painter painter(renderer_.get(), art_, {});
    eng::sdl::SceneRenderer renderer(painter, letterbox_);
    renderer.Remember(world_);
    change();
    renderer.Draw(world_, blend);
    SDL_RenderPresent(renderer_.get());
  }

  // Board pixels, origin bottom-left, in the surface's fifth-size scale.
  Color At(Vec2 board) const {
    Vec2 p = letterbox_.ToWindow(board);
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<int>(p.y) * surface_->pitch;
    const Uint8* px = row + static_cast<int>(p.x) * 4;
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
  }
  Vec2 Board(Vec2 worldPoint) const {
    eng::Vec3 screen = eng::Camera::main()->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0});
    return {screen.x, screen.y};
  }

  // A horizontal line across the board at world height `y`, drawn left to right.
  eng::LineRenderer& Line(float y, float width, Color color) {
    auto& line = world_.CreateObject("Line").AddComponent<eng::LineRenderer>();
    line.points = {{-2, y, 0}, {2, y, 0}};
    line.material = {"Plain", color};
    line.width = width;
    return line;
  }

  TestArt art_;
  eng::World world_;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_;
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer_;
  eng::sdl::Letterbox letterbox_;
};

void ExpectNear(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 0.03f);
  EXPECT_NEAR(actual.g, expected.g, 0.03f);
  EXPECT_NEAR(actual.b, expected.b, 0.03f);
}

TEST_F(SceneRendererTest, HigherSortingOrdersDrawOverLowerOnesWhateverTheirCreationOrder) {
  Plain({0, 0}, {2, 2}, kGreen, 5);
  Plain({1, 0}, {2, 2}, kRed, 1);    // created later, drawn under
  Plain({-1, 0}, {2, 2}, kBlue, 5);  // same order as the green: creation order, drawn over it
  Draw();
  ExpectNear(At(Board({0.5f, 0})), kGreen);
  ExpectNear(At(Board({1.7f, 0})), kRed);
  ExpectNear(At(Board({-0.5f, 0})), kBlue);
  ExpectNear(At(Board({0, 3})), kSky);
}

TEST_F(SceneRendererTest, HiddenDisabledAndInactiveRenderersAreNotDrawn) {
  Plain({-2, 2}, {1, 1}, kRed, 0).visible = false;
  Plain({0, 2}, {1, 1}, kRed, 0).SetEnabled(false);
  Plain({2, 2}, {1, 1}, kRed, 0).gameObject().SetActive(false);
  Draw();
  for (float x : {-2.0f, 0.0f, 2.0f}) ExpectNear(At(Board({x, 2})), kSky);
}

TEST_F(SceneRendererTest, TheUiDrawsOverTheWorldWithItsGroupsAlphaAndInsideItsScrollView) {
  Plain({0, 0}, {6, 10}, kRed, 100);
  eng::SceneObject& canvas = Canvas();
  Panel(canvas, {0.25f, 0.5f}, {100, 100}, kGreen);
  eng::UiImage& faded = Panel(canvas, {0.75f, 0.5f}, {100, 100}, kBlue);
  faded.gameObject().AddComponent<eng::UiCanvasGroup>().alpha = 0;

  // A 100 x 100 viewport at the bottom whose content is taller: what lies outside is clipped.
  eng::UiImage& view = Panel(canvas, {0.5f, 0.1f}, {100, 100}, Color::Clear());
  auto& scroll = view.gameObject().AddComponent<eng::UiScrollView>();
  eng::UiImage& content = Panel(view.gameObject(), {0.5f, 0.5f}, {100, 400}, kBlue);
  scroll.content = content.gameObject().GetComponent<eng::UiRect>();
  Draw();
  ExpectNear(At({135, 480}), kGreen);
  ExpectNear(At({405, 480}), kRed);  // the faded panel shows nothing
  ExpectNear(At({270, 96}), kBlue);  // inside the viewport
  ExpectNear(At({270, 200}), kRed);  // the content above the viewport is clipped
}

TEST_F(SceneRendererTest, ABallDrawsAsADiscOfItsMaterialsColour) {
  auto& ball = world_.CreateObject("Ball").AddComponent<eng::MeshRenderer>();
  ball.material = {"BallRed", Color::Rgb(0xE8453C)};
  ball.diameter = 2;
  ball.transform().SetPosition({0, 0, 0});
  Draw();
  Color side = At(Board({-0.6f, -0.3f}));  // off the symbol, inside the disc
  EXPECT_GT(side.r, side.g + 0.2f);
  EXPECT_GT(side.r, side.b + 0.2f);
  ExpectNear(At(Board({0, 1.5f})), kSky);
}

TEST_F(SceneRendererTest, ALineDrawsItsStripesOverEachOtherOrOneBandOfItsMaterialsColour) {
  eng::LineRenderer& striped = Line(2, 2, kBlue);
  // The whole width red, then green over its left half (above the line, as it runs left to right).
  striped.stripes = {{-1, 1, kRed}, {0, 1, kGreen}};
  Line(-2, 1, kBlue);
  Draw();
  ExpectNear(At(Board({0, 2.5f})), kGreen);
  ExpectNear(At(Board({0, 1.5f})), kRed);
  ExpectNear(At(Board({0, 3.5f})), kSky);
  ExpectNear(At(Board({0, -2})), kBlue);
  ExpectNear(At(Board({0, -3})), kSky);
}

TEST_F(SceneRendererTest, ADottedLineDrawsItsSpriteEveryItsSpacingInItsMaterialsColour) {
  eng::LineRenderer& dotted = Line(0, 0.5f, kGreen);
  dotted.dot = "Dot";
  dotted.dotSpacing = 4;  // a dot every 2 world units, from the line's start
  Draw();
  ExpectNear(At(Board({-2, 0})), kGreen);
  ExpectNear(At(Board({0, 0})), kGreen);
  ExpectNear(At(Board({-1, 0})), kSky);
  ExpectNear(At(Board({1, 0})), kSky);
}

// A drawn frame between two steps shows the world between their states, so motion looks even when a
// frame runs no step or two; what appeared in the last step stands where it is.
TEST_F(SceneRendererTest, BetweenTwoStepsADrawableStandsThatFarFromWhereItWasToWhereItIs) {
  struct Case {
    float blend;
    float x;  // where the moving square is drawn
  };
  for (Case c : {Case{0, -2}, Case{0.5f, 0}, Case{1, 2}}) {
    SCOPED_TRACE(c.blend);
    eng::SpriteRenderer& moving = Plain({-2, 2}, {0.6f, 0.6f}, kRed, 1);
    DrawBetween(
        [&] {
          moving.transform().SetPosition({2, 2, 0});
          Plain({0, -2}, {0.6f, 0.6f}, kGreen, 1);
        },
        c.blend);
    ExpectNear(At(Board({c.x, 2})), kRed);
    for (float other : {-2.0f, 0.0f, 2.0f})
      if (other != c.x) ExpectNear(At(Board({other, 2})), kSky);
    ExpectNear(At(Board({0, -2})), kGreen);  // made after the remembered state: drawn where it is
    std::vector<eng::SceneObject*> made;
    for (const auto& object : world_.objects())
      if (object->name() == "Plain") made.push_back(object.get());
    for (eng::SceneObject* object : made) world_.DestroyNow(*object);
  }
}

// Pieces that keep their look for a while come from the cached layer, yet every pixel shows what drawing
// all of them in order would: a still square over one moving under it stays on top, and a still piece that
// moves at last is drawn where it has gone.
TEST_F(SceneRendererTest, SettledPiecesComeFromTheLayerAndStillDrawInTheirOrder) {
  eng::SpriteRenderer& moving = Plain({-1.5f, 0}, {2, 2}, kRed, 1);
  Plain({0, 0}, {2, 2}, kGreen, 2);  // over the moving one where they meet
  eng::SpriteRenderer& apart = Plain({0, 3}, {1, 1}, kBlue, 2);
  Panel(Canvas(), {0.5f, 0.1f}, {100, 60}, kGreen);
  eng::sdl::Painter painter(renderer_.get(), art_, {});
  eng::sdl::SceneRenderer renderer(painter, letterbox_);
  auto frames = [&](int count) {
    for (int frame = 0; frame < count; ++frame) {
      moving.transform().SetPosition(moving.transform().position() + eng::Vec3{0.01f, 0, 0});
      renderer.Draw(world_);
      SDL_RenderPresent(renderer_.get());
    }
  };
  frames(40);
  EXPECT_EQ(renderer.composedPieces(), 2u);  // the square apart and the panel: the green one meets the red
  ExpectNear(At(Board({-0.3f, 0})), kGreen);
  ExpectNear(At(Board({-1.5f, 0})), kRed);
  ExpectNear(At(Board({0, 3})), kBlue);
  ExpectNear(At({270, 96}), kGreen);

  apart.transform().SetPosition({2, -3, 0});
  frames(1);
  EXPECT_EQ(renderer.composedPieces(), 1u);
  ExpectNear(At(Board({2, -3})), kBlue);
  ExpectNear(At(Board({0, 3})), kSky);
}

// The same board in a landscape window, 192 x 108: the board is 61 pixels wide in the middle, with a band
// of about 66 pixels on each side.
class LandscapeSceneRendererTest : public SceneRendererTest {
 protected:
  LandscapeSceneRendererTest() {
    renderer_.reset();
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 192, 108, 32, SDL_PIXELFORMAT_ABGR8888));
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    letterbox_ = eng::sdl::Letterbox::Fit(eng::kDefaultScreenSize, {192, 108});
  }
  // Window pixels, origin top-left.
  Color InWindow(int x, int y) const {
    const Uint8* px = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
  }
};

TEST_F(LandscapeSceneRendererTest, TheBandsShowTheCamerasColourAndTheWorldReachingIntoThem) {
  Plain({0, 2}, {30, 1}, kRed, eng::kBackgroundSortingOrder);  // a wide field, held in the background layer
  Plain({0, -2}, {30, 1}, kGreen, 0);                          // a wide sprite drawn every frame
  Draw();
  for (int x : {4, 187}) {
    SCOPED_TRACE(x);
    ExpectNear(InWindow(x, 54), kSky);
    ExpectNear(InWindow(x, static_cast<int>(54 - 2 * letterbox_.scale * 96)), kRed);
    ExpectNear(InWindow(x, static_cast<int>(54 + 2 * letterbox_.scale * 96)), kGreen);
  }
}

// A plain cover of the whole board (a dialog's dimming, a fade) reaches over the bands; a panel does not.
TEST_F(LandscapeSceneRendererTest, ACoverOfTheWholeBoardCoversTheBandsToo) {
  eng::SceneObject& canvas = Canvas();
  eng::SceneObject& cover = world_.CreateObject("Cover", &canvas.transform());
  cover.AddComponent<eng::UiRect>().Stretch();
  cover.AddComponent<eng::UiImage>().color = kRed;
  eng::SceneObject& upper = Canvas();
  upper.GetComponent<eng::UiCanvas>()->sortingOrder = 1;
  Panel(upper, {0.5f, 0.5f}, {540, 200}, kBlue);  // as wide as the board: it stays on it
  Draw();
  for (int x : {4, 187}) {
    ExpectNear(InWindow(x, 10), kRed);
    ExpectNear(InWindow(x, 54), kRed);
  }
  ExpectNear(InWindow(96, 54), kBlue);
}

}  // namespace
