#pragma once
// The count label of a booster button: shows the stored count of its booster and follows its changes.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Brivel {

class BoosterNumber : public eng::Component {
 public:
  int boosterID = 0;

  void Start() override;
  void OnDestroy() override;

  // The label's text: the stored count in decimal.
  void Show();

 private:
  eng::Event<int>::ListenerId subscription_ = 0;
};

}  // namespace Brivel
