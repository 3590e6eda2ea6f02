#pragma once
// Reading the window's screenshots in the tests: pixels in board coordinates and text found by its shape.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Ui.h"

namespace window_test {

struct Rgb {
  float r = 0, g = 0, b = 0;
  float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return;
    surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0));
    SDL_FreeSurface(loaded);
  }
  bool loaded() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // Board pixels: origin bottom-left, as the world's screen space has it.
  Rgb At(float x, float y) const {
    int px = std::clamp(static_cast<int>(x), 0, width() - 1);
    int py = std::clamp(height() - 1 - static_cast<int>(y), 0, height() - 1);
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch;
    return {row[px * 4] / 255.0f, row[px * 4 + 1] / 255.0f, row[px * 4 + 2] / 255.0f};
  }
  // A channel (0 red, 1 green, 2 blue) of a pixel, in the file's rows from the top.
  int Channel(int x, int y, int channel) const {
    return static_cast<const Uint8*>(surface_->pixels)[y * surface_->pitch + x * 4 + channel];
  }
  Rgb Mean(eng::Vec2 center, float radius, float inner = 0) const {
    Rgb sum;
    int count = 0;
    for (float dy = -radius; dy <= radius; dy += 1)
      for (float dx = -radius; dx <= radius; dx += 1) {
        float d = std::hypot(dx, dy);
        if (d > radius || d < inner) continue;
        Rgb c = At(center.x + dx, center.y + dy);
        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        ++count;
      }
    return count ? Rgb{sum.r / count, sum.g / count, sum.b / count} : sum;
  }

 private:
  struct Free {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  std::unique_ptr<SDL_Surface, Free> surface_;
};

// How far two pictures of one size differ: the mean absolute difference of a channel (0-255) and the share
// of pixels where some channel differs by more than `threshold`.
struct Difference {
  double meanAbs = 0;
  double shareOver = 0;
};
inline Difference Compare(const Picture& a, const Picture& b, int threshold) {
  double sum = 0;
  long over = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      int most = 0;
      for (int c = 0; c < 3; ++c) {
        int d = std::abs(a.Channel(x, y, c) - b.Channel(x, y, c));
        sum += d;
        most = std::max(most, d);
      }
      over += most > threshold;
    }
  double pixels = static_cast<double>(a.width()) * a.height();
  return {sum / (3 * pixels), static_cast<double>(over) / pixels};
}

// Normalised cross-correlation of the text as the font draws it with the screenshot's brightness.
// `points` is the font size the window opens the face at; bold unless asked otherwise.
inline float TextMatch(const Picture& picture, const std::string& text, int points, eng::ScreenRect rect,
                       bool bold = true) {
  if (!TTF_WasInit()) TTF_Init();
  TTF_Font* font = TTF_OpenFont(
      bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      points);
  if (!font) return -1;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
  TTF_CloseFont(font);
  if (!rendered) return -1;
  SDL_Surface* mask = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  auto alpha = [&](int x, int y) {
    return static_cast<const Uint8*>(mask->pixels)[y * mask->pitch + x * 4 + 3] / 255.0f;
  };
  float best = -1;
  eng::Vec2 centre = rect.center();
  for (int oy = -10; oy <= 10; ++oy)
    for (int ox = -10; ox <= 10; ++ox) {
      float left = centre.x - mask->w / 2.0f + ox, top = centre.y + mask->h / 2.0f + oy;
      double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
      int n = 0;
      for (int y = 0; y < mask->h; ++y)
        for (int x = 0; x < mask->w; ++x) {
          double a = alpha(x, y), b = picture.At(left + x, top - y).luminance();
          sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b, ++n;
        }
      double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
      if (va > 0 && vb > 0) best = std::max(best, static_cast<float>(cov / std::sqrt(va * vb)));
    }
  SDL_FreeSurface(mask);
  return best;
}

}  // namespace window_test
