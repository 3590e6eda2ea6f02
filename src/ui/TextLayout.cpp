#include "ui/TextLayout.h"

namespace Brivel::ui {

float PreferredWidth(const eng::UiText& text) {
  // Counts characters, not bytes, so accented letters take one advance.
  std::size_t characters = 0;
  for (char c : text.text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  return static_cast<float>(characters) * text.fontSize * (text.bold ? kBoldAdvance : kAverageAdvance);
}

}  // namespace Brivel::ui
