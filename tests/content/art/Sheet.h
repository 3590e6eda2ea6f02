#pragma once
// A contact sheet for looking at the art: sprites, balls and effect frames composited onto one picture,
// written as PNG with no library (stored deflate blocks).
#include <cstdint>
#include <string>
#include <vector>

#include "content/art/GameArt.h"

namespace content::art::testing {

class Sheet {
 public:
  Sheet(int width, int height);

  // Draws the image with its top left at (x, y), each pixel's colour multiplied by `tint`.
  void Draw(const Image& image, int x, int y, Color tint = Color::White());
  // Draws an image scaled into a square `side` pixels wide centred on (cx, cy), turned by `degrees`.
  void DrawTurned(const Image& image, float cx, float cy, float side, float degrees, Color tint);
  // Draws the particles around (cx, cy), `pixelsPerUnit` to a world unit (y up).
  void DrawParticles(const std::vector<Particle>& particles, float cx, float cy, float pixelsPerUnit);
  // A checkerboard behind a cell, so that translucency shows.
  void Checker(int x, int y, int width, int height);

  bool SavePng(const std::string& path) const;

 private:
  void Blend(int x, int y, float r, float g, float b, float a);
  int width_, height_;
  std::vector<float> rgb_;
};

}  // namespace content::art::testing
