#include "shell/DonotDestroyOnLoad.h"

#include "platform/engine/World.h"

namespace Brivel {

DonotDestroyOnLoad* DonotDestroyOnLoad::instance = nullptr;

void DonotDestroyOnLoad::Awake() {
  if (instance && instance != this) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void DonotDestroyOnLoad::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace Brivel
