#include "core/Pusher.h"

namespace Brivel {

// Facing along the path arrives with the motion step; a pusher never rolls.
void Pusher::UpdateRotation(float speed) { (void)speed; }

}  // namespace Brivel
