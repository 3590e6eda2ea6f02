#pragma once
// Text measurement for layout: the width a label needs for its text on one line, in canvas units,
// from the average advance of the game's sans-serif face.
#include "platform/engine/Ui.h"

namespace Brivel::ui {

inline constexpr float kAverageAdvance = 0.55f;  // of the font size, per character
inline constexpr float kBoldAdvance = 0.6f;

float PreferredWidth(const eng::UiText& text);

}  // namespace Brivel::ui
