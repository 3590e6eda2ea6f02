#pragma once
// Labels: the text shown by a UI text or a world text mesh on an object, whichever it carries.
#include <string>
#include <string_view>

namespace eng {
class SceneObject;
}

namespace Brivel {

void SetText(eng::SceneObject& object, std::string_view text);
// The label's text, or empty when the object carries no text.
std::string GetText(const eng::SceneObject& object);

}  // namespace Brivel
