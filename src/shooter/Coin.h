#pragma once
// The flying object of a coin flight: it goes when it arrives. No coin is credited for it.
#include "match/SpawnAndMoveObjects.h"
#include "platform/engine/Component.h"

namespace Brivel {

class Coin : public eng::Component, public MoveCompleteReceiver {
 public:
  void OnMoveComplete() override;
};

}  // namespace Brivel
