#pragma once
// The count label of a booster button: shows the count the match spends from and follows its changes.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Brivel {

class BoosterNumber : public eng::Component {
 public:
  int boosterID = 0;
  // The shop's labels show what the player owns, whatever kind of match was played last.
  bool showsOwned = false;
  std::string prefix;  // before the number

  void Start() override;
  void OnDestroy() override;

  // The label's text: the count in decimal.
  void Show();

 private:
  eng::Event<int>::ListenerId subscription_ = 0;
};

}  // namespace Brivel
