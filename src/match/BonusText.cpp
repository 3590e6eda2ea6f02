#include "match/BonusText.h"

#include "platform/engine/World.h"

namespace Brivel {

namespace {
void Collect(eng::SceneObject& object, std::vector<eng::Ref<eng::TextMesh>>& found) {
  for (eng::TextMesh* mesh : object.GetComponents<eng::TextMesh>()) found.emplace_back(mesh);
  for (eng::Transform* child : object.transform().children()) Collect(child->gameObject(), found);
}
}  // namespace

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
