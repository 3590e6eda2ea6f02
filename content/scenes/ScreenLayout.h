#pragma once
// Where the game scene puts its bars over the board: the top bar with the strip under it (the match
// clock and the tips), and the booster bar. The scene is built from these numbers (canvas units, the
// reference screen's pixels), and the level checker turns the same numbers into bands of the board in
// world units that no path may run under.
#include <array>

#include "core/LevelRules.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"

namespace content::layout {

inline constexpr float kCameraSize = 5;  // the game camera's orthographic size: half the board's height
static_assert(kCameraSize == Brivel::LevelBoard::kHalfHeight, "the level rules hold levels to this board");

// The top bar (score, star bar, pause) across the top of the screen.
inline constexpr float kTopBarHeight = 64;
// The strip right under it where the tips and the match clock show.
inline constexpr float kTipStripHeight = 56;
inline constexpr float kTipWidth = 520;

// The booster buttons in a row, centred, a little above the bottom edge.
inline constexpr int kBoosterCount = 5;
inline constexpr eng::Vec2 kBoosterButtonSize{56, 56};
inline constexpr float kBoosterButtonStep = 72;
inline constexpr float kBoosterBarBottom = 34;

// A rectangle of the board in world units, named for messages.
using Band = Brivel::CoveredBand;

namespace detail {
inline constexpr float kCanvasHeight = eng::kDefaultScreenSize.y;
inline constexpr float kWorldPerCanvasUnit = 2 * kCameraSize / kCanvasHeight;
// A height on the canvas (from its bottom edge) as a height on the board.
constexpr float WorldY(float canvasY) { return (canvasY - kCanvasHeight / 2) * kWorldPerCanvasUnit; }
inline constexpr float kBoosterHalfWidth =
    (kBoosterButtonStep * (kBoosterCount - 1) + kBoosterButtonSize.x) / 2 * kWorldPerCanvasUnit;
}  // namespace detail

// The board at the reference screen's portrait aspect, which the window keeps (letterboxed).
inline constexpr float kBoardHalfWidth = eng::kDefaultScreenSize.x / 2 * detail::kWorldPerCanvasUnit;
static_assert(kBoardHalfWidth == Brivel::LevelBoard::kHalfWidth, "the level rules hold levels to this board");
// Where the top bar's band begins: the board above is covered.
inline constexpr float kTopBandBottom = detail::WorldY(detail::kCanvasHeight - kTopBarHeight - kTipStripHeight);

// The bands of the board the game scene's bars cover.
inline constexpr std::array<Band, 2> kBarBands{{
    {"the top bar", -kBoardHalfWidth, kBoardHalfWidth, kTopBandBottom, kCameraSize},
    {"the booster bar", -detail::kBoosterHalfWidth, detail::kBoosterHalfWidth, detail::WorldY(kBoosterBarBottom),
     detail::WorldY(kBoosterBarBottom + kBoosterButtonSize.y)},
}};

}  // namespace content::layout
