#include "shell/DonotDestroyOnLoad.h"

#include "platform/engine/World.h"

namespace Brivel {

DonotDestroyOnLoad* DonotDestroyOnLoad::instance = nullptr;

void DonotDestroyOnLoad::Awake() {
  if (instance && instance != this) {
    // At once, before the copy's own fader and toast publish themselves over the live group's.
    world().DestroyNow(gameObject());
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void DonotDestroyOnLoad::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace Brivel
