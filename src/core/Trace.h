#pragma once
// The runner that travels each path once at the start of a level, ahead of the first wave. It is in
// no list, so it steps itself: the chain step alone, as a head.
#include "core/Sphere.h"

namespace Brivel {

class Trace : public Sphere {
 public:
  void Update() override { MyUpdate(); }
};

}  // namespace Brivel
