#pragma once
// Shows the coin balance in the text widget of its object, kept up to date while it lives.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Brivel {

class CurrencyBallance : public eng::Component {
 public:
  ~CurrencyBallance() override;

  std::string prefix;  // before the number, so the player reads what it counts

  void Start() override;
  void OnDestroy() override;

 private:
  void Show();
  void Unsubscribe();

  eng::Event<>::ListenerId subscription_ = 0;
};

}  // namespace Brivel
