/*
 * Removes the flying coin's object once its move has finished.
 */
#include "shooter/Coin.h"

#include "platform/engine/World.h"

namespace Brivel {

void Coin::OnMoveComplete() { world().Destroy(gameObject()); }

}  // namespace Brivel
