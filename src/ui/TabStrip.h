#pragma once
// Tabs: a button, a content and a selection marker per tab; selecting one shows its content and marker
// and hides the others'.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {
class SceneObject;
}

namespace Brivel::ui {

class TabStrip : public eng::Component {
 public:
  std::vector<eng::Ref<eng::SceneObject>> buttons;
  std::vector<eng::Ref<eng::SceneObject>> contents;
  std::vector<eng::Ref<eng::SceneObject>> markers;
  int currentTab = 0;

  // Plays the click sound; an index without a tab is ignored.
  void Select(int tab);
  void Show(int tab);
};

}  // namespace Brivel::ui
