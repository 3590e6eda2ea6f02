/*
 * Fits a board into a window, centred at one scale, and converts points between the two, turning
 * the vertical axis over.
 */
#include "platform/draw/Letterbox.h"

#include <algorithm>

namespace eng::draw {

Vec2 Letterbox::ToWindow(Vec2 point) const {
  return {offset.x + point.x * scale, offset.y + (board.y - point.y) * scale};
}

Vec2 Letterbox::ToBoard(Vec2 window) const {
  return {(window.x - offset.x) / scale, board.y - (window.y - offset.y) / scale};
}

Letterbox Letterbox::Fit(Vec2 board, Vec2 window) {
  Letterbox fit;
  fit.board = board;
  // The smaller ratio fits both ways: 1280x960 in 1920x1080 gives 1.125, leaving 240 pixels at
  // each side. The floor keeps ToBoard's divisor above zero.
  fit.scale = std::max(1e-3f, std::min(window.x / board.x, window.y / board.y));
  fit.offset = {(window.x - board.x * fit.scale) / 2, (window.y - board.y * fit.scale) / 2};
  return fit;
}

}  // namespace eng::draw
