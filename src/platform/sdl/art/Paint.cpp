#include "platform/sdl/art/Paint.h"

namespace eng::art {

namespace {
// Written so that a NaN from a degenerate shape becomes 0 rather than an undefined conversion.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>((v > 0 ? (v < 1 ? v : 1) : 0) * 255.0f + 0.5f); }
}  // namespace

Image Canvas::ToImage() const {
  Image image = Transparent(width_, height_);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    float a = std::min(pixels_[i + 3], 1.0f);
    if (!(a > 0)) continue;
    float unpremultiply = 1 / a;
    image.rgba[i] = Byte(pixels_[i] * unpremultiply);
    image.rgba[i + 1] = Byte(pixels_[i + 1] * unpremultiply);
    image.rgba[i + 2] = Byte(pixels_[i + 2] * unpremultiply);
    image.rgba[i + 3] = Byte(a);
  }
  return image;
}

}  // namespace eng::art
