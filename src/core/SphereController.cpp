#include "core/SphereController.h"

#include <stdexcept>

namespace Brivel {

// Placeholders until the chain rules land: enough for the cannon and the match controller to link.
Sphere& SphereController::Spawn(std::optional<Sphere::Type>) {
  throw std::logic_error("SphereController::Spawn is not built yet");
}
void SphereController::StopAll() {}
void SphereController::Resume() {}
void SphereController::BeginBackwarding() {}
void SphereController::EndBackwarding() {}

}  // namespace Brivel
