/*
 * Reaches an object's text through its components: writing updates both kinds of label if the
 * object has both, while reading prefers the UI text over the mesh.
 */
#include "shell/Texts.h"

#include "platform/engine/Render.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Ui.h"

namespace Brivel {

void SetText(eng::SceneObject& object, std::string_view text) {
  if (auto* label = object.GetComponent<eng::UiText>()) label->text = text;
  if (auto* mesh = object.GetComponent<eng::TextMesh>()) mesh->text = text;
}

std::string GetText(const eng::SceneObject& object) {
  if (auto* label = object.GetComponent<eng::UiText>()) return label->text;
  if (auto* mesh = object.GetComponent<eng::TextMesh>()) return mesh->text;
  return {};
}

}  // namespace Brivel
