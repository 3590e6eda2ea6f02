/*
 * Prepares a world for scene loading: it registers the template sets, then the scene builders
 * under their build indices, and last adds the level folder if one is set.
 */
#include "content/scenes/GameContent.h"

#include "content/templates/BallTemplates.h"
#include "content/templates/DialogTemplates.h"
#include "content/templates/ItemTemplates.h"
#include "content/templates/MatchTemplates.h"
#include "content/templates/ShellTemplates.h"

namespace content {

void RegisterGameContent(eng::World& world, const GameContentSettings& settings) {
  RegisterBallTemplates(world);
  RegisterItemTemplates(world);
  RegisterDialogTemplates(world);
  RegisterMatchTemplates(world);
  RegisterShellTemplates(world);
  // The builders are passed as functions and not run here. Each index must be the constant
  // belonging to its builder.
  world.RegisterScene(kFirstScene, "FirstScene", BuildFirstScene);
  world.RegisterScene(kGameScene, "GameScene", BuildGameScene);
  world.RegisterScene(kReturnScene, "ReturnScene", BuildReturnScene);
  world.RegisterScene(kMapScene, "MapScene", BuildMapScene);
  world.RegisterScene(kHomeScene, "HomeScene", BuildHomeScene);
  if (!settings.levelFolder.empty()) world.AddAssetFolder(settings.levelFolder);
}

}  // namespace content
