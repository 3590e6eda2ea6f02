// Packing pictures into atlas pages: rectangles never overlap or leave the page, gutters stay free, a full
// page says so; a picture's shown part and its repeated edges.
#include "platform/sdl/window/Atlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using eng::sdl::PixelBox;
using eng::sdl::ShelfPacker;

struct Placed {
  int x, y, width, height;
};

// Grown by the gutter, no two placed rectangles meet, and each lies inside the page.
void ExpectApartAndInside(const std::vector<Placed>& placed, int page, int gutter) {
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& a = placed[i];
    EXPECT_GE(a.x - gutter, 0);
    EXPECT_GE(a.y - gutter, 0);
    EXPECT_LE(a.x + a.width + gutter, page);
    EXPECT_LE(a.y + a.height + gutter, page);
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const Placed& b = placed[j];
      bool apart = a.x + a.width + gutter <= b.x - gutter || b.x + b.width + gutter <= a.x - gutter ||
                   a.y + a.height + gutter <= b.y - gutter || b.y + b.height + gutter <= a.y - gutter;
      EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap";
    }
  }
}

TEST(ShelfPacker, PlacesRectanglesOfManySizesApartUntilThePageIsFull) {
  constexpr int kPage = 256, kGutter = 2;
  ShelfPacker packer(kPage, kPage, kGutter);
  std::mt19937 random(3);
  std::uniform_int_distribution<int> side(1, 60);
  std::vector<Placed> placed;
  int refused = 0, area = 0;
  for (int i = 0; i < 400; ++i) {
    int width = side(random), height = side(random);
    if (auto spot = packer.Place(width, height)) {
      placed.push_back({spot->x, spot->y, width, height});
      area += (width + 2 * kGutter) * (height + 2 * kGutter);
    } else {
      ++refused;
    }
  }
  ExpectApartAndInside(placed, kPage, kGutter);
  EXPECT_GT(refused, 0);                    // 400 rectangles do not fit
  EXPECT_GT(area, kPage * kPage * 6 / 10);  // and the shelves used most of the page before refusing
}

TEST(ShelfPacker, RefusesWhatCannotFitAtAll) {
  struct Case {
    int width, height;
  };
  for (Case c : {Case{0, 5}, Case{5, 0}, Case{-1, 5}, Case{61, 5}, Case{5, 61}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    ShelfPacker packer(64, 64, 2);
    EXPECT_FALSE(packer.Place(c.width, c.height).has_value());
  }
  ShelfPacker exact(64, 64, 2);
  EXPECT_TRUE(exact.Place(60, 60).has_value());  // with its gutters it fills the page
  EXPECT_FALSE(exact.Place(1, 1).has_value());
}

eng::art::Image Clear(int width, int height) {
  return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0)};
}
void Set(eng::art::Image& image, int x, int y, std::uint8_t red, std::uint8_t alpha) {
  std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  p[0] = red;
  p[3] = alpha;
}

TEST(ShownBox, HoldsEveryPixelNotFullyClearGrownByTheMarginWithinTheImage) {
  struct Case {
    std::vector<std::pair<int, int>> shown;  // pixels with some alpha in a 20 x 10 image
    PixelBox expected;
  };
  const Case cases[] = {
      {{}, {}},                             // all clear: nothing to draw
      {{{7, 4}}, {5, 2, 10, 7}},            // one pixel, two round it
      {{{0, 0}, {19, 9}}, {0, 0, 20, 10}},  // the corners: the margin stops at the edges
      {{{3, 5}, {12, 1}}, {1, 0, 15, 8}},   // the box round both
  };
  for (const Case& c : cases) {
    eng::art::Image image = Clear(20, 10);
    for (auto [x, y] : c.shown) Set(image, x, y, 255, 1);
    PixelBox box = eng::sdl::ShownBox(image, 2);
    SCOPED_TRACE(testing::Message() << box.x0 << "," << box.y0 << " " << box.x1 << "," << box.y1);
    EXPECT_EQ(box.empty(), c.expected.empty());
    if (c.expected.empty()) continue;
    EXPECT_EQ(box.x0, c.expected.x0);
    EXPECT_EQ(box.y0, c.expected.y0);
    EXPECT_EQ(box.x1, c.expected.x1);
    EXPECT_EQ(box.y1, c.expected.y1);
  }
}

TEST(Extruded, RepeatsEachEdgePixelIntoTheGutterRoundIt) {
  eng::art::Image image = Clear(2, 2);
  Set(image, 0, 0, 10, 255);
  Set(image, 1, 0, 20, 255);
  Set(image, 0, 1, 30, 255);
  Set(image, 1, 1, 40, 0);
  eng::art::Image out = eng::sdl::Extruded(image, 2);
  ASSERT_EQ(out.width, 6);
  ASSERT_EQ(out.height, 6);
  auto red = [&](int x, int y) { return out.rgba[(static_cast<std::size_t>(y) * 6 + x) * 4]; };
  const int expected[6][6] = {{10, 10, 10, 20, 20, 20}, {10, 10, 10, 20, 20, 20}, {10, 10, 10, 20, 20, 20},
                              {30, 30, 30, 40, 40, 40}, {30, 30, 30, 40, 40, 40}, {30, 30, 30, 40, 40, 40}};
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(red(x, y), expected[y][x]) << x << "," << y;
  EXPECT_EQ(out.rgba[(5 * 6 + 5) * 4 + 3], 0);  // the clear corner stays clear
}

TEST(Atlas, OpensAPageWhenTheLastIsFullUpToItsLimitAndLeavesBigPicturesOut) {
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888), SDL_FreeSurface);
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(SDL_CreateSoftwareRenderer(surface.get()),
                                                                         SDL_DestroyRenderer);
  eng::sdl::Atlas atlas(renderer.get(), 64);
  EXPECT_FALSE(atlas.Add(Clear(17, 4)).has_value());  // wider than a quarter page
  EXPECT_EQ(atlas.pages(), 0);
  std::vector<SDL_Texture*> pages;
  for (int i = 0; i < 20; ++i) {
    auto place = atlas.Add(Clear(16, 16));  // 20 x 20 with gutters: 9 a page
    ASSERT_TRUE(place.has_value());
    pages.push_back(place->page);
  }
  EXPECT_EQ(atlas.pages(), 3);
  EXPECT_EQ(pages[0], pages[8]);
  EXPECT_NE(pages[8], pages[9]);

  // With a limit it refuses once full, and after Clear fills its pages again from the first.
  eng::sdl::Atlas limited(renderer.get(), 64, 2);
  std::vector<SDL_Texture*> first;
  for (int i = 0; i < 18; ++i) first.push_back(limited.Add(Clear(16, 16)).value().page);
  EXPECT_FALSE(limited.Add(Clear(16, 16)).has_value());
  limited.Clear();
  auto again = limited.Add(Clear(16, 16));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->page, first[0]);
  EXPECT_EQ(limited.pages(), 2);
}

}  // namespace
