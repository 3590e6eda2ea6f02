#pragma once
// The game scene's registry of templates: what balls are made from and what they show besides
// themselves. Template entries are names the world instantiates; sprites are names the backend draws.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class MonoUtils : public eng::Component {
 public:
  static inline eng::Ref<MonoUtils> instance;

  // Ball templates.
  std::vector<std::string> spheres;       // one per normal colour, by type value
  std::vector<std::string> sphereColors;  // one `Color` ball per colour it paints
  std::string pusher;
  std::string multiColor;
  std::string bomb;
  std::string hidden;
  std::string black;
  std::vector<std::string> trace;  // by number of paths − 1

  // What a ball shows besides itself.
  std::string ballShadow;
  std::string iceCover;
  std::vector<std::string> iceCoverSprites;   // sprite by layers left, index = layers − 1
  std::vector<std::string> breakIceFx;        // effect by layers left after the break
  std::vector<std::string> sphereExplosions;  // by type value
  std::string otherSphereExplosion;           // for type values beyond `sphereExplosions`
  std::string bombExplosion;
  std::vector<std::string> colorExplosions;    // per colour
  std::vector<eng::Material> sphereMaterials;  // per colour
  std::string hiddenExplosion;                 // shown when a hidden ball reveals its colour

  // Shown at the hole while the front of a chain is near it.
  std::string smokeHole;

  // Pick-up item templates (one per kind), the falling bomb of the rain, and where coins fly to.
  std::vector<std::string> items;
  std::string rainBomb;
  eng::Ref<eng::SceneObject> coinMoveTarget;

  // Where bonus points fly to, and the popup that shows a bonus.
  eng::Ref<eng::SceneObject> scoreMoveTarget;
  std::string bonusText;

  void Awake() override { instance = this; }
};

}  // namespace Brivel
