#pragma once
// The floating "+points" popup: fades as the match controller's tween says and goes when its own
// animation ends.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/KeptBuffer.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"

namespace Brivel {

// A rectangle of the board, world units.
struct BoardArea {
  float minX, maxX, minY, maxY;
};

// Where a pop-up of `size` (world units) meant for `centre` goes so that, as it rises by `rise`, it stays
// wholly inside `area`: moved in just as far as needed, and centred on an area too small for it.
eng::Vec3 KeepPopupInside(eng::Vec3 centre, eng::Vec2 size, float rise, const BoardArea& area);

class BonusText : public eng::Component {
  // A popup shows at every bonus, so its list's storage is kept for the next one.
  eng::KeptBuffer<eng::Ref<eng::TextMesh>> keptMeshes_{2};

 public:
  std::vector<eng::Ref<eng::TextMesh>>& textMeshs = keptMeshes_.items;  // its own and its children's
  std::string text;

  void Start() override;
  void OnUpdate(float alpha);
  void OnAnimationComplete();
};

}  // namespace Brivel
