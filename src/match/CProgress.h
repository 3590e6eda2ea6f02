#pragma once
// The score bar: its width shows the score as a fraction of `maxProgress`, and a star lights at each
// threshold the score reaches; a star never goes out within the match.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ui.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class CProgress : public eng::Component {
 public:
  std::vector<float> targetsPercent;  // fractions of maxProgress, one per star
  float maxProgress = 1000;
  std::vector<eng::Ref<eng::SceneObject>> stars;
  std::vector<bool> reachTargets;
  eng::Ref<eng::UiRect> rectransform;  // the bar; its width is the fill
  float maxWidth = 0;

  void Start() override;

  float Current() const { return current; }
  void SetCurrent(float value);
  int GetReachedTarget() const;

 private:
  void Refresh();
  float current = 0;
};

}  // namespace Brivel
