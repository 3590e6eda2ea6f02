#pragma once
// Marks the keep-alive group: the one object (with its children) that survives every scene change.
#include "platform/engine/Component.h"

namespace Brivel {

class DonotDestroyOnLoad : public eng::Component {
 public:
  static DonotDestroyOnLoad* instance;

  // A copy made while another group lives destroys itself.
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Brivel
