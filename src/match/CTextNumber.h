/*
 * Awake sets only the number; the label's text is left alone until SetNumber is called.
 */
#pragma once
// A plain integer label.
#include "platform/engine/Component.h"

namespace Brivel {

class CTextNumber : public eng::Component {
 public:
  int defaultValue = 0;
  int number = 0;

  void Awake() override { number = defaultValue; }
  int Number() const { return number; }
  void SetNumber(int value);
};

}  // namespace Brivel
