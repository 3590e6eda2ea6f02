#include "match/BonusText.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace Brivel {

namespace {
void Collect(eng::SceneObject& object, std::vector<eng::Ref<eng::TextMesh>>& found) {
  // Straight from the object's list: a popup starts during play, where a list of its own would allocate.
  for (const auto& component : object.components())
    if (component->IsAlive())
      if (auto* mesh = dynamic_cast<eng::TextMesh*>(component.get())) found.emplace_back(mesh);
  for (eng::Transform* child : object.transform().children()) Collect(child->gameObject(), found);
}
}  // namespace

namespace {
// The value in [low, high] nearest to `value`; the middle when the range is empty.
float ClampOrCentre(float value, float low, float high) {
  return low <= high ? std::clamp(value, low, high) : (low + high) / 2;
}
}  // namespace

eng::Vec3 KeepPopupInside(eng::Vec3 centre, eng::Vec2 size, float rise, const BoardArea& area) {
  float x = ClampOrCentre(centre.x, area.minX + size.x / 2, area.maxX - size.x / 2);
  float y = ClampOrCentre(centre.y, area.minY + size.y / 2, area.maxY - size.y / 2 - rise);
  return {x, y, centre.z};
}

void BonusText::Start() {
  textMeshs.clear();
  Collect(gameObject(), textMeshs);
  for (std::size_t i = 0; i < textMeshs.size() && i < 2; ++i) textMeshs[i]->text = text;
}

void BonusText::OnUpdate(float alpha) {
  for (std::size_t i = 0; i < textMeshs.size() && i < 2; ++i)
    if (textMeshs[i]) textMeshs[i]->color.a = alpha;
}

void BonusText::OnAnimationComplete() { world().Destroy(gameObject()); }

}  // namespace Brivel
