#include "content/scenes/GameContent.h"

#include "content/templates/BallTemplates.h"
#include "content/templates/DialogTemplates.h"
#include "content/templates/MatchTemplates.h"

namespace content {

void RegisterGameContent(eng::World& world, const GameContentSettings& settings) {
  RegisterBallTemplates(world);
  RegisterDialogTemplates(world);
  RegisterMatchTemplates(world);
  world.RegisterScene(kGameScene, "GameScene", BuildGameScene);
  world.RegisterScene(kReturnScene, "ReturnScene", BuildReturnScene);
  if (!settings.levelFolder.empty()) world.AddAssetFolder(settings.levelFolder);
}

}  // namespace content
