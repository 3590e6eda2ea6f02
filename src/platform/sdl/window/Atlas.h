#pragma once
// Small pictures packed side by side into a few large textures, so that a frame of balls, shadows,
// symbols and particles draws from one texture and can go to the GPU in one call.
#include <optional>
#include <vector>

#include "platform/sdl/art/Art.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::sdl {

// Places rectangles on a page row by row ("shelves"): a rectangle goes on the first shelf it fits, or
// opens a new one below the last. Each keeps `gutter` free pixels round it.
class ShelfPacker {
 public:
  struct Spot {
    int x = 0, y = 0;
  };
  ShelfPacker(int width, int height, int gutter) : width_(width), height_(height), gutter_(gutter) {}
  // Where the rectangle's top-left pixel goes; none when the page has no room left for it.
  std::optional<Spot> Place(int width, int height);

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  int width_, height_, gutter_;
  std::vector<Shelf> shelves_;
};

// Where a picture lies in the atlas: its page and its pixels there.
struct AtlasPlace {
  SDL_Texture* page = nullptr;
  int x = 0, y = 0;
};

class Atlas {
 public:
  // Pages are square, `pageSize` pixels or the renderer's largest texture if that is smaller; at most
  // `maxPages` of them (0: as many as the pictures need).
  explicit Atlas(SDL_Renderer* renderer, int pageSize = 2048, int maxPages = 0);
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Copies the image into a page (going on to the next page when one is full); none for an image too big
  // to share a page (see Takes), which then keeps a texture of its own, or when the last page is full.
  std::optional<AtlasPlace> Add(const art::Image& image);
  // Whether an image of this size goes into the atlas at all.
  bool Takes(const art::Image& image) const;
  // Forgets every picture: the pages are filled again from the first. What was drawn from them must
  // have been handed to SDL before.
  void Clear();
  int pages() const { return static_cast<int>(pages_.size()); }

 private:
  struct Page {
    SDL_Texture* texture;
    ShelfPacker packer;
  };
  bool OpenPage();

  SDL_Renderer* renderer_;
  int pageSize_;
  int maxPages_;
  std::vector<Page> pages_;
  std::size_t filling_ = 0;  // the page pictures go to
};

// The pixels [x0, x1) x [y0, y1) that hold every one not fully clear, grown by `margin` within the
// image (a filtered sample reaches a pixel beyond); empty (x0 == x1) for a wholly clear image.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};
PixelBox ShownBox(const art::Image& image, int margin);

// The image with its edge pixels repeated `gutter` times all round: a filtered sample at the edge then
// reads the picture's own edge, not its neighbour on the page.
art::Image Extruded(const art::Image& image, int gutter);

}  // namespace eng::sdl
