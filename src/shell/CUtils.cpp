#include "shell/CUtils.h"

#include "platform/engine/World.h"

namespace Brivel {

void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
  (void)useScreenFader;
  DoLoadScene(sceneIndex);
}

void CUtils::DoLoadScene(int sceneIndex) { eng::World::Current().LoadScene(sceneIndex); }

}  // namespace Brivel
