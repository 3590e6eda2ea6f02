#pragma once
// Small readings of painted images that the art tests share.
#include <cmath>
#include <cstdint>

#include "content/art/GameArt.h"

namespace content::art::testing {

inline const std::uint8_t* PixelAt(const Image& image, int x, int y) {
  return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

inline int CountPixels(const Image& image, auto test) {
  int count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) count += test(PixelAt(image, x, y), x, y) ? 1 : 0;
  return count;
}

inline int OpaquePixels(const Image& image) {
  return CountPixels(image, [](const std::uint8_t* p, int, int) { return p[3] >= 128; });
}

inline bool FullyTransparent(const Image& image) {
  return CountPixels(image, [](const std::uint8_t* p, int, int) { return p[3] != 0; }) == 0;
}

// Pixels whose centre lies further than `radius` pixels from the image's centre.
inline bool OutsideRadius(const Image& image, int x, int y, float radius) {
  float dx = x + 0.5f - image.width * 0.5f, dy = y + 0.5f - image.height * 0.5f;
  return std::sqrt(dx * dx + dy * dy) > radius;
}

// Pixels of two images of one size whose alpha differs by more than `by`.
inline int AlphaDifferences(const Image& a, const Image& b, int by = 32) {
  return CountPixels(a, [&](const std::uint8_t* p, int x, int y) { return std::abs(p[3] - PixelAt(b, x, y)[3]) > by; });
}

}  // namespace content::art::testing
