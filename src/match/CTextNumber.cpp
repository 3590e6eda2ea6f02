/*
 * Keeps the number and the label's text in step.
 */
#include "match/CTextNumber.h"

#include <string>

#include "shell/Texts.h"

namespace Brivel {

void CTextNumber::SetNumber(int value) {
  number = value;
  SetText(gameObject(), std::to_string(number));
}

}  // namespace Brivel
