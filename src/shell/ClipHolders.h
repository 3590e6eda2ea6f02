#pragma once
// Clip tables kept on scene objects for the look of a scene; nothing plays them by index.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace Brivel {

class OtherSound : public eng::Component {
 public:
  enum class Type { CoinCollected = 0 };
  std::vector<std::string> clips;  // by Type
};

class ButtonSound : public eng::Component {
 public:
  enum class Type { Def = 0, Gratz = 1 };
  std::vector<std::string> clips;  // by Type
};

}  // namespace Brivel
