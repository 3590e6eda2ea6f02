/*
 * Turns a score into a bar width and a record of thresholds reached; Start and SetCurrent both end
 * in Refresh, which does the work.
 */
#include "match/CProgress.h"

#include <algorithm>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Brivel {

// The bar is a fixed-size rectangle (equal anchors), so its width is its size's x.
void CProgress::Start() {
  if (!rectransform) rectransform = GetComponent<eng::UiRect>();
  // The full width must be read before Refresh first narrows the bar.
  if (rectransform) maxWidth = rectransform->sizeDelta.x;
  reachTargets.assign(targetsPercent.size(), false);
  current = 0;
  Refresh();
}

void CProgress::SetCurrent(float value) {
  current = value;
  Refresh();
}

int CProgress::GetReachedTarget() const {
  return static_cast<int>(std::count(reachTargets.begin(), reachTargets.end(), true));
}

void CProgress::Refresh() {
  if (maxProgress == 0) return;
  float fraction = eng::Clamp01(current / maxProgress);
  if (rectransform) rectransform->sizeDelta.x = fraction * maxWidth;
  reachTargets.resize(targetsPercent.size(), false);
  for (std::size_t i = 0; i < targetsPercent.size(); ++i) {
    // A threshold counts when met exactly: 500 of 1000 gives 0.5 and reaches a 0.5 target. Once
    // reached it is skipped, even if the score drops.
    if (reachTargets[i] || fraction < targetsPercent[i]) continue;
    if (i < stars.size() && stars[i]) stars[i]->SetActive(true);
    reachTargets[i] = true;
  }
}

}  // namespace Brivel
