#pragma once
// Where the board lies in a window or a page: a uniform scale and an offset, so that the aspect is kept.
#include "platform/engine/Math.h"

namespace eng::draw {

struct Letterbox {
  float scale = 1;
  Vec2 offset{};  // window pixels, top-left
  Vec2 board{};   // board pixels
  // Board pixels with the origin bottom-left (the world's screen space) to window pixels, top-left.
  Vec2 ToWindow(Vec2 board) const;
  Vec2 ToBoard(Vec2 window) const;
  static Letterbox Fit(Vec2 board, Vec2 window);
};

}  // namespace eng::draw
