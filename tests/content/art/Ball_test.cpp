/*
 * Checks the balls' painted layers by reading their pixels: a body, a turning layer that holds the
 * marks, and a gloss. The tests go through Paint, which records a failure and hands back an empty
 * look when a material is refused; the refusals themselves are tested on PaintBall directly. The
 * colour table drives the tests that compare the five colour balls with each other and with the
 * joker's sectors.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "content/art/GameArt.h"
#include "content/art/ImageChecks.h"

namespace content::art {
namespace {

using testing::AlphaDifferences;
using testing::FullyTransparent;
using testing::OpaquePixels;
using testing::PixelAt;

struct Colour {
  std::string_view material;
  Color color;
};
constexpr std::array<Colour, 5> kColours{{{"BallRed", Color::Rgb(0xE8453C)},
                                          {"BallYellow", Color::Rgb(0xF5C542)},
                                          {"BallGreen", Color::Rgb(0x3FB950)},
                                          {"BallBlue", Color::Rgb(0x3A7BEF)},
                                          {"BallPurple", Color::Rgb(0xA35DDC)}}};

// The failed expectation does not stop the calling test, which goes on with an empty look.
BallLook Paint(std::string_view material, Color color, int pixels, bool symbols = true) {
  auto look = PaintBall(material, color, pixels, symbols);
  EXPECT_TRUE(look) << material;
  return look ? *look : BallLook{};
}

TEST(BallTest, EveryMaterialPaintsSquareLayersThatStayInsideTheBall) {
  for (std::string_view material : KnownMaterialNames())
    for (int pixels : {12, 40, 97}) {
      SCOPED_TRACE(std::string(material) + " " + std::to_string(pixels));
      BallLook look = Paint(material, Color::Rgb(0x808890), pixels);
      for (const Image* layer : {&look.body, &look.turning, &look.gloss}) {
        // The sizes are asserted first, so a wrong one ends the test before the pixel counts rely
        // on it.
        ASSERT_EQ(layer->width, pixels);
        ASSERT_EQ(layer->height, pixels);
        ASSERT_EQ(layer->rgba.size(), static_cast<std::size_t>(pixels * pixels * 4));
        int outside = testing::CountPixels(*layer, [&](const std::uint8_t* p, int x, int y) {
          return p[3] != 0 && testing::OutsideRadius(*layer, x, y, pixels * 0.5f);
        });
        EXPECT_EQ(outside, 0);
      }
      // Both layers count together, so a material may keep its solid pixels in either. At 40
      // pixels the sum must pass 1600 / 3 = 533, while a full disc covers about 1257.
      EXPECT_GT(OpaquePixels(look.body) + OpaquePixels(look.turning), pixels * pixels / 3);
    }
}

TEST(BallTest, ColourBodiesAreTheirColourAtTheCentreAndDifferFromEachOther) {
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    BallLook look = Paint(kColours[i].material, kColours[i].color, 40);
    const std::uint8_t* centre = PixelAt(look.body, 20, 20);
    EXPECT_EQ(centre[3], 255) << kColours[i].material;
    // 0.12 allows about 30 of 255 levels, room for the shading at the centre.
    EXPECT_NEAR(centre[0] / 255.0f, kColours[i].color.r, 0.12f) << kColours[i].material;
    EXPECT_NEAR(centre[1] / 255.0f, kColours[i].color.g, 0.12f) << kColours[i].material;
    EXPECT_NEAR(centre[2] / 255.0f, kColours[i].color.b, 0.12f) << kColours[i].material;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(look.body.rgba, Paint(kColours[j].material, kColours[j].color, 40).body.rgba);
  }
}

// The body is lit from the upper left: brighter there than at the lower right, with a dark outline.
TEST(BallTest, BodyIsShadedLikeASphere) {
  BallLook look = Paint("BallBlue", Color::Rgb(0x3A7BEF), 64);
  auto brightness = [&](int x, int y) {
    const std::uint8_t* p = PixelAt(look.body, x, y);
    return p[0] + p[1] + p[2];
  };
  // The two points mirror each other about the centre (32, 32), 12 pixels off on each axis, so
  // only the direction of the light tells them apart. The next check compares the centre with a
  // point two rows from the bottom edge, where the outline runs.
  EXPECT_GT(brightness(20, 20), brightness(44, 44));
  EXPECT_GT(brightness(32, 32), brightness(32, 62));
  EXPECT_GT(OpaquePixels(look.gloss), 0);
}

TEST(BallTest, EachColourCarriesItsOwnSymbolUnlessSymbolsAreOff) {
  std::array<Image, 5> symbols;
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    symbols[i] = Paint(kColours[i].material, kColours[i].color, 48).turning;
    EXPECT_GT(OpaquePixels(symbols[i]), 48) << kColours[i].material;
    EXPECT_TRUE(FullyTransparent(Paint(kColours[i].material, kColours[i].color, 48, false).turning))
        << kColours[i].material;
    // Only alpha is compared, so symbols must differ in outline; a difference in colour would not
    // pass.
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_GT(AlphaDifferences(symbols[i], symbols[j]), 40) << kColours[i].material << " " << kColours[j].material;
  }
}

// Without symbols the joker still shows its sectors, the hidden ball its "?" and the colour ball its ring.
TEST(BallTest, MarksThatAreNotColourSymbolsStayWithSymbolsOff) {
  for (std::string_view material : {"BallJoker", "BallHidden", "PaintRed"}) {
    BallLook with = Paint(material, Color::Rgb(0x6B7280), 48, true);
    BallLook without = Paint(material, Color::Rgb(0x6B7280), 48, false);
    EXPECT_GT(OpaquePixels(without.turning), 48) << material;
    EXPECT_EQ(with.turning.rgba, without.turning.rgba) << material;
  }
}

TEST(BallTest, JokerSectorsCarryTheFiveColours) {
  // White is passed in so that the sectors' colours cannot come from the argument.
  Image sectors = Paint("BallJoker", Color::White(), 64, false).turning;
  int hues = 0;
  for (const Colour& colour : kColours) {
    // A pixel counts when each channel is within 0.15, about 38 levels, of the colour. Any two of
    // the five colours lie more than 76 levels apart in some channel, so no pixel counts for two
    // of them.
    int near = testing::CountPixels(sectors, [&](const std::uint8_t* p, int, int) {
      return p[3] > 128 && std::abs(p[0] / 255.0f - colour.color.r) < 0.15f &&
             std::abs(p[1] / 255.0f - colour.color.g) < 0.15f && std::abs(p[2] / 255.0f - colour.color.b) < 0.15f;
    });
    hues += near > 20 ? 1 : 0;
  }
  EXPECT_EQ(hues, 5);
}

TEST(BallTest, UnknownMaterialsAndEmptySizesPaintNothing) {
  EXPECT_FALSE(PaintBall("BallOrange", Color::White(), 32, true));
  EXPECT_FALSE(PaintBall("", Color::White(), 32, true));
  EXPECT_FALSE(PaintBall("BallRed", Color::White(), 0, true));
}

}  // namespace
}  // namespace content::art
