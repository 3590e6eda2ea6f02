/*
 * Composites images into a float RGB buffer and encodes that buffer as a PNG by hand. Draw,
 * DrawTurned and Checker all end in Blend, which clips to the sheet and mixes by alpha, so later
 * calls cover earlier ones and a checkerboard has to go down before the art in front of it.
 * DrawParticles turns each particle into one DrawTurned call. SavePng rounds the buffer to bytes,
 * wraps them in a zlib stream and writes that inside PNG chunks, leaving the sheet unchanged.
 */
#include "content/art/Sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace content::art::testing {
namespace {

// Returns the running CRC-32 without its final inversion, which Chunk applies.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts only the data while the CRC covers type and data, so `start` is taken after
// the length is written. `type` must hold at least four characters.
void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  PutBig32(png, static_cast<std::uint32_t>(data.size()));
  std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBig32(png, Crc32(&png[start], png.size() - start) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored (uncompressed) blocks.
std::vector<std::uint8_t> Stored(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> z{0x78, 0x01};
  std::size_t at = 0;
  // The body runs once even for empty input, because the stream needs a final block.
  do {
    // A stored block's length has 16 bits. 70000 bytes become blocks of 65535 and 4465, and only
    // the second is marked last.
    std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
    bool last = at + size == raw.size();
    z.push_back(last ? 1 : 0);
    // The length and its complement go low byte first, unlike the numbers PutBig32 writes.
    z.push_back(static_cast<std::uint8_t>(size));
    z.push_back(static_cast<std::uint8_t>(size >> 8));
    z.push_back(static_cast<std::uint8_t>(~size));
    z.push_back(static_cast<std::uint8_t>(~size >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  } while (at < raw.size());
  // Adler-32 of the uncompressed bytes. Both sums stay below 65521, so each fits in half of the
  // word: a single byte 5 gives a = 6, b = 6 and 0x00060006.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(z, (b << 16) | a);
  return z;
}

}  // namespace

Sheet::Sheet(int width, int height)
    : width_(width), height_(height), rgb_(static_cast<std::size_t>(width) * height * 3, 0.08f) {}

void Sheet::Blend(int x, int y, float r, float g, float b, float a) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) return;
  float* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  p[0] += (r - p[0]) * a;
  p[1] += (g - p[1]) * a;
  p[2] += (b - p[2]) * a;
}

void Sheet::Draw(const Image& image, int x, int y, Color tint) {
  for (int row = 0; row < image.height; ++row)
    for (int col = 0; col < image.width; ++col) {
      const std::uint8_t* s = &image.rgba[(static_cast<std::size_t>(row) * image.width + col) * 4];
      Blend(x + col, y + row, s[0] / 255.0f * tint.r, s[1] / 255.0f * tint.g, s[2] / 255.0f * tint.b,
            s[3] / 255.0f * tint.a);
    }
}

void Sheet::DrawTurned(const Image& image, float cx, float cy, float side, float degrees, Color tint) {
  if (image.width <= 0 || side <= 0) return;
  float c = std::cos(degrees * eng::kDegToRad), s = std::sin(degrees * eng::kDegToRad);
  // Half the diagonal of a square is about 0.707 of its side, so this reach covers every angle:
  // side 64 gives 49 against 45.3.
  int reach = static_cast<int>(side * 0.75f) + 1;
  for (int y = static_cast<int>(cy) - reach; y <= static_cast<int>(cy) + reach; ++y)
    for (int x = static_cast<int>(cx) - reach; x <= static_cast<int>(cx) + reach; ++x) {
      // Counter-clockwise on screen, whose y runs downward: turn the sample point the other way.
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float u = (dx * c - dy * s) / side + 0.5f, v = (dx * s + dy * c) / side + 0.5f;
      // Drops the corners of the scanned box that fall outside the turned square, and keeps the
      // column and row below within the image.
      if (u < 0 || v < 0 || u >= 1 || v >= 1) continue;
      int ix = static_cast<int>(u * image.width), iy = static_cast<int>(v * image.height);
      const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(iy) * image.width + ix) * 4];
      Blend(x, y, p[0] / 255.0f * tint.r, p[1] / 255.0f * tint.g, p[2] / 255.0f * tint.b, p[3] / 255.0f * tint.a);
    }
}

void Sheet::DrawParticles(const std::vector<Particle>& particles, float cx, float cy, float pixelsPerUnit) {
  // Painted once, on the first call, and indexed by the enum value, so the order here must match
  // the enumerators of Shape.
  static const std::array<Image, 5> shapes{PaintShape(Shape::Disc, 64), PaintShape(Shape::Ring, 64),
                                           PaintShape(Shape::Shard, 64), PaintShape(Shape::Puff, 64),
                                           PaintShape(Shape::Spark, 64)};
  for (const Particle& p : particles)
    DrawTurned(shapes[static_cast<std::size_t>(p.shape)], cx + p.offset.x * pixelsPerUnit,
               cy - p.offset.y * pixelsPerUnit, 2 * p.radius * pixelsPerUnit, p.rotation, p.color);
}

void Sheet::Checker(int x, int y, int width, int height) {
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      float level = ((row / 8 + col / 8) % 2) ? 0.3f : 0.22f;
      Blend(x + col, y + row, level, level, level, 1);
    }
}

bool Sheet::SavePng(const std::string& path) const {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(width_) * height_ * 3 + height_);
  for (int y = 0; y < height_; ++y) {
    raw.push_back(0);  // no filter
    // Tints can push a value above 1, so it is clamped before scaling; adding 0.5 rounds to the
    // nearest byte.
    for (int x = 0; x < width_ * 3; ++x)
      raw.push_back(static_cast<std::uint8_t>(
          std::clamp(rgb_[static_cast<std::size_t>(y) * width_ * 3 + x], 0.0f, 1.0f) * 255 + 0.5f));
  }
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(width_));
  PutBig32(header, static_cast<std::uint32_t>(height_));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Stored(raw));
  Chunk(png, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A path that cannot be opened leaves the stream failed, so the result is false.
  return static_cast<bool>(file);
}

}  // namespace content::art::testing
