#pragma once
// The play area: a trigger volume around the board. A fired ball that leaves it is gone.
#include "platform/engine/Component.h"

namespace Brivel {

class Bound : public eng::Component {
 public:
  void OnTriggerExit(eng::SceneObject& other) override;
};

}  // namespace Brivel
