/*
 * Checks what PaintSprite returns by reading pixels back from the RGBA buffer, with no stored
 * pictures to compare against. The sweeps run over KnownSpriteNames(), so a newly listed name is
 * covered without a change here, while the field, panel, ice and toggle tests ask for sprites by
 * name. A refused name or size is expected to give a result that tests false, so the sweeps assert
 * on it before looking inside.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "content/art/GameArt.h"
#include "content/art/ImageChecks.h"

namespace content::art {
namespace {

using testing::CountPixels;
using testing::OpaquePixels;

struct Size {
  int width, height;
};
// Square, wide and tall shapes, so that a swapped width and height shows up.
constexpr Size kSizes[] = {{24, 24}, {64, 40}, {40, 64}, {128, 128}};

TEST(SpriteTest, EveryKnownNamePaintsAtTheSizeAskedWithSomethingToSee) {
  for (std::string_view name : KnownSpriteNames())
    for (Size size : kSizes) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
      auto sprite = PaintSprite(name, size.width, size.height);
      ASSERT_TRUE(sprite);
      EXPECT_EQ(sprite->image.width, size.width);
      EXPECT_EQ(sprite->image.height, size.height);
      // Fatal on a mismatch, because OpaquePixels indexes the buffer by width and height and would
      // read past a short one.
      ASSERT_EQ(sprite->image.rgba.size(), static_cast<std::size_t>(size.width * size.height * 4));
      EXPECT_GT(OpaquePixels(sprite->image), 0);
    }
}

TEST(SpriteTest, TinyAndLopsidedSizesStillPaintTheSizeAsked) {
  // Only the buffer size is checked here, not visibility: {300, 4} must give 4800 bytes.
  for (std::string_view name : KnownSpriteNames())
    for (Size size : {Size{1, 1}, Size{2, 3}, Size{300, 4}, Size{4, 300}}) {
      auto sprite = PaintSprite(name, size.width, size.height);
      ASSERT_TRUE(sprite) << name;
      EXPECT_EQ(sprite->image.rgba.size(), static_cast<std::size_t>(size.width * size.height * 4)) << name;
    }
}

// The renderer multiplies a tinted sprite by its colour, so any hue painted into one would show through.
TEST(SpriteTest, TintedSpritesAreGreyWhereverTheyShow) {
  for (std::string_view name : KnownSpriteNames()) {
    auto sprite = PaintSprite(name, 64, 48);
    ASSERT_TRUE(sprite) << name;
    if (!sprite->tinted) continue;
    // Pixels with zero alpha are left out, since their colour adds nothing when blended.
    int coloured = CountPixels(
        sprite->image, [](const std::uint8_t* p, int, int) { return p[3] != 0 && (p[0] != p[1] || p[1] != p[2]); });
    EXPECT_EQ(coloured, 0) << name;
  }
}

TEST(SpriteTest, ThemedFieldsAreOpaqueAndEachHasItsOwnColours) {
  const std::string_view fields[] = {"FieldMeadow", "FieldLagoon", "FieldDune", "FieldNight", "FieldEmber"};
  // Equal colours collapse into one entry, so two fields with the same centre pixel leave the set
  // smaller than the list.
  std::set<std::array<std::uint8_t, 3>> centres;
  for (std::string_view field : fields) {
    auto sprite = PaintSprite(field, 90, 160);
    ASSERT_TRUE(sprite) << field;
    EXPECT_FALSE(sprite->tinted) << field;
    // OpaquePixels counts alpha from 128 up, so this requires at least that at each of the 14400
    // pixels.
    EXPECT_EQ(OpaquePixels(sprite->image), 90 * 160) << field;
    const std::uint8_t* centre = testing::PixelAt(sprite->image, 45, 80);
    centres.insert({centre[0], centre[1], centre[2]});
  }
  EXPECT_EQ(centres.size(), std::size(fields));
}

// A field wide enough for a landscape window's bands paints its board part as the portrait field is
// painted, pixel for pixel, and continues beyond it with the pattern, darker than the board's edge.
TEST(SpriteTest, AWideFieldKeepsThePortraitBoardAndDarkensItsBands) {
  constexpr int kBoard = 160, kHeight = 285, kWide = 3 * kBoard;  // 160 x 285 is the board's own shape
  for (std::string_view field : {"FieldMeadow", "FieldNight"}) {
    SCOPED_TRACE(std::string(field));
    auto portrait = PaintSprite(field, kBoard, kHeight), wide = PaintSprite(field, kWide, kHeight);
    ASSERT_TRUE(portrait && wide);
    // The board fills columns 160 to 319 of the 480, so column 160 is compared with column 0 of
    // the portrait. Band pixels return false and do not count.
    int differing = CountPixels(wide->image, [&](const std::uint8_t* p, int x, int y) {
      if (x < kBoard || x >= 2 * kBoard) return false;
      const std::uint8_t* q = testing::PixelAt(portrait->image, x - kBoard, y);
      return p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
    });
    EXPECT_EQ(differing, 0);
    auto brightness = [&](int x0, int x1) {
      long sum = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = x0; x < x1; ++x) sum += testing::PixelAt(wide->image, x, y)[1];
      return static_cast<double>(sum) / ((x1 - x0) * kHeight);
    };
    // `edge` is the board's first eight columns, `band` the whole left band and `farEdge` its
    // outermost eight columns. Requiring farEdge < band < edge means the band darkens towards the
    // outside.
    double edge = brightness(kBoard, kBoard + 8), band = brightness(0, kBoard), farEdge = brightness(0, 8);
    EXPECT_LT(band, edge);
    EXPECT_LT(farEdge, band);
    EXPECT_GT(farEdge, 0.4 * edge) << "the band's far edge is black";
    EXPECT_NEAR(brightness(kWide - kBoard, kWide), band, 0.02 * band) << "the bands are not alike";
  }
}

// A panel is drawn at many sizes: its corners keep their radius in pixels rather than growing with it.
TEST(SpriteTest, RoundedPanelCornersKeepTheirSizeInPixels) {
  // Counts the mostly clear pixels in the top left 24 x 24 block. A round corner of radius r
  // leaves about 0.21 r² of them, so a doubled radius would roughly quadruple the count.
  auto cornerGap = [](int width, int height) {
    auto panel = PaintSprite("RoundedPanel", width, height);
    return CountPixels(panel->image,
                       [](const std::uint8_t* p, int x, int y) { return x < 24 && y < 24 && p[3] < 128; });
  };
  int small = cornerGap(100, 60), large = cornerGap(480, 360);
  // Without this, square corners would pass the comparison below, with no gap at either size.
  EXPECT_GT(small, 20);
  EXPECT_NEAR(small, large, 6);
}

TEST(SpriteTest, IceGetsMoreOpaqueWithEachLayer) {
  // Starting from zero also makes the first layer show something.
  long previous = 0;
  for (int layers = 1; layers <= 9; ++layers) {
    auto ice = PaintSprite("IceLayer" + std::to_string(layers), 64, 64);
    ASSERT_TRUE(ice) << layers;
    long alpha = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (std::size_t i = 3; i < ice->image.rgba.size(); i += 4) alpha += ice->image.rgba[i];
    EXPECT_GT(alpha, previous) << layers;
    previous = alpha;
  }
}

TEST(SpriteTest, ToggleStatesDiffer) {
  auto on = PaintSprite("ToggleOn", 320, 64), off = PaintSprite("ToggleOff", 320, 64);
  ASSERT_TRUE(on && off);
  EXPECT_NE(on->image.rgba, off->image.rgba);
}

TEST(SpriteTest, UnknownNamesAndEmptySizesPaintNothing) {
  EXPECT_FALSE(PaintSprite("NoSuchSprite", 32, 32));
  EXPECT_FALSE(PaintSprite("", 32, 32));
  // A known field name in lower case must be refused: lookup is case-sensitive.
  EXPECT_FALSE(PaintSprite("fieldmeadow", 32, 32));
  EXPECT_FALSE(PaintSprite("Star", 0, 32));
  EXPECT_FALSE(PaintSprite("Star", 32, -1));
}

TEST(SpriteTest, KnownNameTablesHaveNoDuplicates) {
  // A set keeps one copy of each name, so a repeated entry makes it smaller than its table.
  for (auto names : {KnownSpriteNames(), KnownMaterialNames(), KnownEffectNames()}) {
    std::set<std::string_view> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
  }
}

}  // namespace
}  // namespace content::art
