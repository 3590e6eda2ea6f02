#pragma once
// The runner that travels each path once at the start of a level, ahead of the first wave.
#include "core/Sphere.h"

namespace Brivel {

class Trace : public Sphere {};

}  // namespace Brivel
