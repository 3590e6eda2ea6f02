// Writes a contact sheet of all the art when ORB_ART_SHEET names a PNG file to write; skipped otherwise.
//   ORB_ART_SHEET=/tmp/art.png ./build/bin/test_sdl_art --gtest_filter='ContactSheet*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "content/art/GameArt.h"
#include "content/art/Sheet.h"

namespace content::art {
namespace {

using testing::Sheet;

// The colours the content tints these sprites with, so that the sheet shows them as the game would.
Color SampleTint(std::string_view name) {
  // Only asked for sprites painted with the tinted flag; the others are drawn with white whatever
  // their name.
  if (name == "BallShadow") return Color::Black().WithAlpha(0.35f);
  if (name.starts_with("IceLayer")) return Color::Rgb(0xBFF2FF).WithAlpha(0.6f);
  if (name == "BombFuse") return Color::Rgb(0xFF9A33);
  if (name == "PointSpark") return Color::Rgb(0xFFE27A);
  if (name == "CountFallBadge") return Color::Rgb(0xD93A3A);
  if (name == "RoundedPanel") return Color::Rgb(0x3A7BEF);
  if (name == "BarTrack") return Color::Rgb(0x2B3147);
  if (name == "BarFill" || name == "ItemCoin") return Color::Rgb(0xF5C542);
  if (name == "Star") return Color::Rgb(0xFFD54A);
  if (name == "BoosterBomb" || name == "ItemBomb") return Color::Rgb(0xFF9A33);
  if (name == "BoosterTime" || name == "ItemBackward") return Color::Rgb(0x5AC8FA);
  if (name == "BoosterRain" || name == "ItemRainBomb") return Color::Rgb(0xA35DDC);
  if (name == "BoosterColor" || name == "ItemColor") return Color::Rgb(0xE8453C);
  if (name == "ItemPause") return Color::Rgb(0x3FB950);
  return Color::White();
}

struct Size {
  int width, height;
};
Size SampleSize(std::string_view name) {
  // 162 by 288 has the 9:16 shape of the 540 by 960 board mock-up.
  if (name.starts_with("Field")) return {162, 288};
  if (name.starts_with("Compliment")) return {270, 90};
  if (name == "RoundedPanel") return {220, 120};
  if (name.starts_with("Toggle")) return {320, 64};
  if (name.starts_with("Bar")) return {200, 22};
  if (name == "Cannon" || name == "HoleVortex") return {200, 200};
  // DrawSprites puts the balls behind the ice and the fuse 48 pixels into the cell, the middle of
  // this default size. Change the two together.
  return {96, 96};
}

// A cursor that fills rows from left to right. It knows nothing of the sheet, so the same calls
// give the same places on any sheet of the same width, which lets the sheet test measure first and
// draw later.
class Layout {
 public:
  explicit Layout(int width) : width_(width) {}
  // The top left of the next cell of the size, wrapping to a new row when it does not fit.
  std::pair<int, int> Place(int w, int h) {
    // With a width of 860 a cell must end by 850. Cells 162 wide start at 10, 182, 354 and 526; a
    // fifth at 698 would end at 860, so it wraps. A cell too wide for an empty row is still placed
    // after the wrap.
    if (x_ + w > width_ - kGap) NewRow();
    std::pair<int, int> at{x_, y_};
    x_ += w + kGap;
    // The tallest cell so far sets how far the next row moves down.
    rowHeight_ = std::max(rowHeight_, h);
    return at;
  }
  // Called on a row with nothing in it, this still moves down by one gap.
  void NewRow() {
    x_ = kGap;
    y_ += rowHeight_ + kGap;
    rowHeight_ = 0;
  }
  // The height a sheet needs for everything placed so far, with a gap below. After a closing
  // NewRow the current row is empty and one more gap is added: a single row of 40 gives 10 + 40 +
  // 10 + 10 = 70.
  int bottom() const { return y_ + rowHeight_ + kGap; }

 private:
  static constexpr int kGap = 10;
  int width_, x_ = kGap, y_ = kGap, rowHeight_ = 0;
};

// Takes the centre of the ball, while Sheet::Draw takes a top left corner, hence the half sizes
// taken off. Only the turning layer gets the angle; the body's shading and the gloss stay put, so
// the light does not roll with the ball. A material that PaintBall refuses draws nothing.
void DrawBall(Sheet& sheet, std::string_view material, Color color, int pixels, float x, float y, float degrees,
              bool symbols = true) {
  auto look = PaintBall(material, color, pixels, symbols);
  if (!look) return;
  sheet.Draw(look->body, static_cast<int>(x - pixels / 2.0f), static_cast<int>(y - pixels / 2.0f));
  sheet.DrawTurned(look->turning, x, y, static_cast<float>(pixels), degrees, Color::White());
  sheet.Draw(look->gloss, static_cast<int>(x - pixels / 2.0f), static_cast<int>(y - pixels / 2.0f));
}

// Matches the end of the name first, so BallRed and PaintRed share one colour. The two arrays are
// paired by index and must keep the same order. The joker and other names without an entry get
// white.
Color MaterialColor(std::string_view material) {
  constexpr unsigned kColours[] = {0xE8453C, 0xF5C542, 0x3FB950, 0x3A7BEF, 0xA35DDC};
  constexpr std::string_view kNames[] = {"Red", "Yellow", "Green", "Blue", "Purple"};
  for (int i = 0; i < 5; ++i)
    if (material.ends_with(kNames[i])) return Color::Rgb(kColours[i]);
  if (material == "BallBomb") return Color::Rgb(0x26262B);
  if (material == "BallHidden") return Color::Rgb(0x6B7280);
  if (material == "BallBlack") return Color::Rgb(0x111114);
  if (material == "PusherCart") return Color::Rgb(0x9AA3AD);
  return Color::White();
}

void DrawSprites(Sheet& sheet, Layout& layout) {
  for (std::string_view name : KnownSpriteNames()) {
    Size size = SampleSize(name);
    auto sprite = PaintSprite(name, size.width, size.height);
    // Skipped before Place is called, so a sprite that fails to paint leaves no hole in the
    // layout.
    if (!sprite) continue;
    auto [x, y] = layout.Place(size.width, size.height);
    sheet.Checker(x, y, size.width, size.height);
    // Drawn before the sprite, so that the ice lies over a ball and the fuse sits on its bomb.
    if (name.starts_with("IceLayer")) DrawBall(sheet, "BallBlue", Color::Rgb(0x3A7BEF), 72, x + 48.0f, y + 48.0f, 0);
    if (name == "BombFuse") DrawBall(sheet, "BallBomb", Color::Rgb(0x26262B), 50, x + 48.0f, y + 48.0f, 0);
    sheet.Draw(sprite->image, x, y, sprite->tinted ? SampleTint(name) : Color::White());
    // The first five materials are laid over the field to judge how they stand out. Their centres
    // run from 20 to 140 across its 162 pixels, every second one 12 pixels lower.
    if (name.starts_with("Field"))
      for (int i = 0; i < 5; ++i)
        DrawBall(sheet, KnownMaterialNames()[static_cast<std::size_t>(i)],
                 MaterialColor(KnownMaterialNames()[static_cast<std::size_t>(i)]), 28, x + 20.0f + 30 * i,
                 y + 140.0f + 12 * (i % 2), 0);
  }
  layout.NewRow();
}

void DrawBalls(Sheet& sheet, Layout& layout) {
  for (int pixels : {160, 96, 40}) {
    for (std::string_view material : KnownMaterialNames()) {
      auto [x, y] = layout.Place(pixels, pixels);
      // The smallest balls are turned by 35 degrees, to show the marks at an angle as well as
      // upright.
      DrawBall(sheet, material, MaterialColor(material), pixels, x + pixels / 2.0f, y + pixels / 2.0f,
               pixels == 40 ? 35 : 0);
    }
    layout.NewRow();
  }
  // At play size, enlarged four times with no smoothing, to judge the edges.
  for (std::string_view material : {"BallYellow", "BallJoker", "BallHidden", "PusherCart", "PaintGreen"}) {
    auto look = PaintBall(material, MaterialColor(material), 40, true);
    auto [x, y] = layout.Place(160, 160);
    // DrawTurned is used with no angle because it takes a target size: the 40 pixel layers are
    // spread over 160.
    for (const Image* layer : {&look->body, &look->turning, &look->gloss})
      sheet.DrawTurned(*layer, x + 80.0f, y + 80.0f, 160, 0, Color::White());
  }
  layout.NewRow();
  // The first ten materials again with symbols off; ten cells of 40 fit in one row.
  for (std::string_view material : KnownMaterialNames().subspan(0, 10)) {
    auto [x, y] = layout.Place(40, 40);
    DrawBall(sheet, material, MaterialColor(material), 40, x + 20.0f, y + 20.0f, 0, false);
  }
  layout.NewRow();
}

void DrawEffects(Sheet& sheet, Layout& layout) {
  // Eight frames of 94 with their gaps end at 832, within the limit of 850, so each effect fills
  // one row.
  constexpr int kCell = 94;
  for (std::string_view effect : KnownEffectNames()) {
    Color color = effect == "Burst" || effect == "SplashRing" ? Color::Rgb(0x3A7BEF)
                  : effect == "ShockRing"                     ? Color::Rgb(0xFF9A33)
                  : effect == "IceShards"                     ? Color::Rgb(0xBFF2FF)
                  : effect == "Smoke"                         ? Color::Rgb(0x8A8F99).WithAlpha(0.7f)
                                                              : Color::White();
    for (int frame = 0; frame < 8; ++frame) {
      auto [x, y] = layout.Place(kCell, kCell);
      std::vector<Particle> particles;
      // Samples the middle of eight equal steps, from 0.05 to 0.75 seconds, and so misses the very
      // end, where one-shot effects have no particles left. The fixed seed keeps the sheet the
      // same from run to run. EffectParticles appends, so each frame needs its own vector.
      EffectParticles(effect, color, 0.8f * (frame + 0.5f) / 8, 0.8f, 7, particles);
      // Smoke starts lower in its cell, which leaves more room above it.
      float cy = effect == "Smoke" ? y + kCell * 0.8f : y + kCell * 0.5f;
      sheet.DrawParticles(particles, x + kCell * 0.5f, cy, 60);
    }
    layout.NewRow();
  }
}

// A mock-up of a board at phone scale: a field, a chain with shadows rolling to a hole, the cannon
// with its balls, the aim dots, a compliment and the top bar.
void DrawBoard(Sheet& sheet, std::string_view field, int left) {
  constexpr float kPixelsPerUnit = 96;  // 540 pixels across 5.6 units
  constexpr int kBall = 50;
  sheet.Draw(PaintSprite(field, 540, 960)->image, left, 0);
  // Board units to sheet pixels: the origin is the middle of the board and y points up, so it is
  // flipped. The hole at (-1.6, -2.2) lands at about (116, 691) when left is 0.
  auto at = [&](float wx, float wy) { return std::pair{left + 270 + wx * kPixelsPerUnit, 480 - wy * kPixelsPerUnit}; };
  auto hole = PaintSprite("HoleVortex", 80, 80);
  auto [hx, hy] = at(-1.6f, -2.2f);
  sheet.Draw(hole->image, static_cast<int>(hx - 40), static_cast<int>(hy - 40));
  auto shadow = PaintSprite("BallShadow", 56, 56);
  const std::string_view chain[] = {"BallRed",   "BallRed",    "BallYellow", "BallGreen", "BallGreen",  "BallBlue",
                                    "BallJoker", "BallPurple", "BallPurple", "PaintBlue", "BallHidden", "BallBlack",
                                    "BallBomb",  "BallYellow", "BallRed",    "PusherCart"};
  for (int i = 0; i < 16; ++i) {
    // The chain is a shrinking, sinking spiral: each ball is 0.35 radians further on and 0.12
    // units lower, and the horizontal radius falls from 1.4 to 0.98 at the last ball.
    float angle = 0.35f * i;
    auto [x, y] = at(1.2f - 1.4f * std::cos(angle) * (1 - 0.02f * i), 2.6f - 1.5f * std::sin(angle) - 0.12f * i);
    // Centring the 56 pixel shadow would take off 28; taking off 24 and 22 shifts it 4 pixels
    // right and 6 down from its ball.
    sheet.Draw(shadow->image, static_cast<int>(x - 24), static_cast<int>(y - 22), Color::Black().WithAlpha(0.35f));
    DrawBall(sheet, chain[i], MaterialColor(chain[i]), kBall, x, y, 40.0f * i);
    if (chain[i] == "BallBomb")
      sheet.Draw(PaintSprite("BombFuse", 96, 96)->image, static_cast<int>(x - 48), static_cast<int>(y - 48),
                 Color::Rgb(0xFF9A33));
    // One ball, the second green one's neighbour, wears ice 3 pixels wider than itself on each
    // side.
    if (i == 3)
      sheet.Draw(PaintSprite("IceLayer3", 56, 56)->image, static_cast<int>(x - 28), static_cast<int>(y - 28),
                 Color::Rgb(0xBFF2FF).WithAlpha(0.6f));
  }
  auto [cx, cy] = at(0, -3.2f);
  auto dot = PaintSprite("AimDot", 12, 12);
  // Dots step 9 pixels right and 34 up from the cannon's centre. They are drawn before the cannon,
  // which therefore covers the first one where they overlap.
  for (int i = 1; i < 12; ++i)
    sheet.Draw(dot->image, static_cast<int>(cx + 9 * i - 6), static_cast<int>(cy - 34 * i - 6),
               Color::White().WithAlpha(0.6f));
  sheet.Draw(PaintSprite("Cannon", 115, 115)->image, static_cast<int>(cx - 57), static_cast<int>(cy - 57));
  // The balls come after the cannon so that they lie on top: one about 40 pixels above its centre,
  // the other about 13 below.
  DrawBall(sheet, "BallGreen", MaterialColor("BallGreen"), kBall, cx, cy - 0.42f * kPixelsPerUnit, 0);
  DrawBall(sheet, "BallRed", MaterialColor("BallRed"), kBall, cx, cy + 0.14f * kPixelsPerUnit, 0);
  auto [ix, iy] = at(1.6f, -1.0f);
  sheet.Draw(PaintSprite("ItemPause", 58, 58)->image, static_cast<int>(ix - 29), static_cast<int>(iy - 29),
             Color::Rgb(0x3FB950));
  // 97 pixels on either side centre the 346 wide compliment on the 540 wide board.
  sheet.Draw(PaintSprite("ComplimentGreat", 346, 115)->image, left + 97, 250);
  sheet.Draw(PaintSprite("RoundedPanel", 540, 64)->image, left, 0, Color{0, 0, 0, 0.35f});
  sheet.Draw(PaintSprite("BarTrack", 200, 22)->image, left + 200, 21, Color::Rgb(0x2B3147));
  // The fill goes over the track and covers 120 of its 200 pixels. The star, 30 wide from 305, is
  // centred on 320, where the fill ends.
  sheet.Draw(PaintSprite("BarFill", 120, 22)->image, left + 200, 21, Color::Rgb(0xF5C542));
  sheet.Draw(PaintSprite("Star", 30, 30)->image, left + 305, 17, Color::Rgb(0xFFD54A));
  for (int i = 0; i < 5; ++i) {
    constexpr std::string_view kBoosters[] = {"BoosterBomb", "BoosterTime", "BoosterRain", "BoosterColor",
                                              "BoosterMulticolor"};
    constexpr unsigned kTints[] = {0xFF9A33, 0x5AC8FA, 0xA35DDC, 0xE8453C, 0xFFFFFF};
    auto face = PaintSprite(kBoosters[i], 56, 56);
    // Centres the five faces 72 pixels apart around the middle, from 126 to 414, and 34 above the
    // bottom edge.
    sheet.Draw(face->image, left + 270 - 28 + 72 * (i - 2), 960 - 34 - 28,
               face->tinted ? Color::Rgb(kTints[i]) : Color::White());
  }
}

// Writes one mock-up per field theme, ORB_ART_BOARD being the start of their paths: PREFIX-FieldMeadow.png ...
TEST(ContactSheet, WritesABoardMockUpPerField) {
  const char* prefix = std::getenv("ORB_ART_BOARD");
  if (!prefix) GTEST_SKIP() << "set ORB_ART_BOARD to a path prefix to write the mock-ups";
  for (std::string_view field : {"FieldMeadow", "FieldLagoon", "FieldDune", "FieldNight", "FieldEmber"}) {
    Sheet sheet(540, 960);
    DrawBoard(sheet, field, 0);
    EXPECT_TRUE(sheet.SavePng(std::string(prefix) + "-" + std::string(field) + ".png"));
  }
}

// Writes the sprites, the balls and the effects, ORB_ART_SHEET being the start of the paths:
// PREFIX-sprites.png, PREFIX-balls.png, PREFIX-effects.png.
TEST(ContactSheet, WritesEverySpriteBallAndEffect) {
  const char* prefix = std::getenv("ORB_ART_SHEET");
  if (!prefix) GTEST_SKIP() << "set ORB_ART_SHEET to a path prefix to write the sheets";
  constexpr int kWidth = 860;  // narrow enough to look at without scaling
  using Section = void (*)(Sheet&, Layout&);
  const std::pair<const char*, Section> sections[] = {
      {"sprites", DrawSprites}, {"balls", DrawBalls}, {"effects", DrawEffects}};
  // The three drawing functions share one signature, so each section is measured, drawn and saved
  // by the same steps.
  for (auto [name, draw] : sections) {
    Sheet measure(kWidth, 1);  // lay out once to learn the height, then draw
    Layout sizing(kWidth);
    draw(measure, sizing);
    Sheet sheet(kWidth, sizing.bottom());
    // The second pass needs a fresh Layout, as the first one's cursor already stands below the
    // last row.
    Layout layout(kWidth);
    draw(sheet, layout);
    EXPECT_TRUE(sheet.SavePng(std::string(prefix) + "-" + name + ".png"));
  }
}

}  // namespace
}  // namespace content::art
