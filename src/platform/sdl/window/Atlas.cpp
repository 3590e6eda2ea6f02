/*
 * Packs pictures into square textures and reports where each one landed. Add asks the current
 * page's ShelfPacker for a spot, moves on or opens a page when there is none, then uploads the
 * picture with its edge repeated into the gutter. The packers hold only the bookkeeping, while the
 * pixels live in the page textures that the Atlas owns. ShownBox stands apart and measures which
 * part of a picture is worth drawing.
 */
#include "platform/sdl/window/Atlas.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace eng::sdl {
namespace {

constexpr int kGutter = 2;  // bilinear filtering reads one pixel beyond the edge; two leave a margin

}  // namespace

std::optional<ShelfPacker::Spot> ShelfPacker::Place(int width, int height) {
  int w = width + 2 * gutter_, h = height + 2 * gutter_;
  if (width <= 0 || height <= 0 || w > width_ || h > height_) return std::nullopt;
  // The lowest shelf the rectangle fits keeps the least height unused.
  Shelf* best = nullptr;
  for (Shelf& shelf : shelves_)
    if (shelf.height >= h && width_ - shelf.used >= w && (!best || shelf.height < best->height)) best = &shelf;
  // A shelf keeps the height of the rectangle that opened it. With gutter 2, a 20 x 10 picture on
  // an empty page opens a shelf 14 high and lands at (2, 2); the next one on that shelf starts at
  // x 26.
  if (!best) {
    int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + h > height_) return std::nullopt;
    best = &shelves_.emplace_back(Shelf{top, h, 0});
  }
  Spot spot{best->used + gutter_, best->y + gutter_};
  best->used += w;
  return spot;
}

PixelBox ShownBox(const art::Image& image, int margin) {
  PixelBox box{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = &image.rgba[static_cast<std::size_t>(y) * image.width * 4];
    for (int x = 0; x < image.width; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
    }
  }
  // Test before growing: the margin could turn the inverted start box of a clear 2 x 2 image into
  // a full one.
  if (box.empty()) return {};
  return {std::max(0, box.x0 - margin), std::max(0, box.y0 - margin), std::min(image.width, box.x1 + margin),
          std::min(image.height, box.y1 + margin)};
}

art::Image Extruded(const art::Image& image, int gutter) {
  art::Image out{image.width + 2 * gutter, image.height + 2 * gutter, {}};
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    // With gutter 2 and three source rows, the output rows read 0, 0, 0, 1, 2, 2, 2. The image
    // needs at least one pixel each way, which Takes ensures for Add.
    int sy = std::clamp(y - gutter, 0, image.height - 1);
    for (int x = 0; x < out.width; ++x) {
      int sx = std::clamp(x - gutter, 0, image.width - 1);
      const std::uint8_t* from = &image.rgba[(static_cast<std::size_t>(sy) * image.width + sx) * 4];
      std::copy(from, from + 4, &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4]);
    }
  }
  return out;
}

Atlas::Atlas(SDL_Renderer* renderer, int pageSize, int maxPages)
    : renderer_(renderer), pageSize_(pageSize), maxPages_(maxPages) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
    pageSize_ = std::min({pageSize_, info.max_texture_width, info.max_texture_height});
}

Atlas::~Atlas() {
  for (Page& page : pages_) SDL_DestroyTexture(page.texture);
}

bool Atlas::OpenPage() {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
  if (!texture) return false;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // A new page starts clear, so that what lies between pictures draws nothing.
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(pageSize_) * pageSize_ * 4, 0);
  SDL_UpdateTexture(texture, nullptr, clear.data(), pageSize_ * 4);
  pages_.push_back({texture, ShelfPacker(pageSize_, pageSize_, kGutter)});
  return true;
}

bool Atlas::Takes(const art::Image& image) const {
  // A picture bigger than a quarter page side (a play field) would leave most of a page unused.
  return image.width > 0 && image.height > 0 && image.width <= pageSize_ / 4 && image.height <= pageSize_ / 4;
}

void Atlas::Clear() {
  // Only the bookkeeping restarts; the textures stay and later pictures overwrite them, so places
  // handed out earlier no longer hold.
  for (Page& page : pages_) page.packer = ShelfPacker(pageSize_, pageSize_, kGutter);
  filling_ = 0;
}

std::optional<AtlasPlace> Atlas::Add(const art::Image& image) {
  if (!Takes(image)) return std::nullopt;
  std::optional<ShelfPacker::Spot> spot;
  // The break skips the increment, so filling_ stays on the page that took the picture. A page
  // that refuses one is not tried again until Clear, even for a smaller picture.
  for (; filling_ < pages_.size() && !spot; ++filling_) {
    spot = pages_[filling_].packer.Place(image.width, image.height);
    if (spot) break;
  }
  if (!spot) {
    if ((maxPages_ > 0 && pages() >= maxPages_) || !OpenPage()) return std::nullopt;
    filling_ = pages_.size() - 1;
    spot = pages_[filling_].packer.Place(image.width, image.height);
    if (!spot) return std::nullopt;
  }
  art::Image padded = Extruded(image, kGutter);
  // The upload covers the gutter too, while the caller gets the spot inside it: spot (2, 2)
  // uploads from (0, 0).
  SDL_Rect target{spot->x - kGutter, spot->y - kGutter, padded.width, padded.height};
  SDL_Texture* page = pages_[filling_].texture;
  if (SDL_UpdateTexture(page, &target, padded.rgba.data(), padded.width * 4) != 0) return std::nullopt;
  return AtlasPlace{page, spot->x, spot->y};
}

}  // namespace eng::sdl
