#pragma once
// Holds the how-to-play tutorial: opening it holds the game still and builds the tutorial from the
// resource "Tutorial"; the tutorial's close gives the time back. The first showing, when the menu
// first appears, is remembered under the plain key PrefKeys::FIRST_TUTORIAL.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "progress/PrefKeys.h"

namespace eng {
class SceneObject;
}

namespace Brivel::ui {

class TutorialContainer : public eng::Component {
 public:
  static constexpr const char* kResource = "Tutorial";
  static constexpr const char* kFirstTutorialKey = PrefKeys::FIRST_TUTORIAL.data();
  void Open();
  // Opens the tutorial unless it was shown once before; true when it opened.
  bool OpenFirstTime();
  bool IsOpen() const { return static_cast<bool>(tutorial_); }

 private:
  eng::Ref<eng::SceneObject> tutorial_;
};

// The tutorial itself: pages shown one at a time (aim, fire, swap, boosters).
class Tutorial : public eng::Component {
 public:
  std::vector<eng::Ref<eng::SceneObject>> pages;
  int page = 0;

  void Start() override { ShowPage(0); }
  void Next();
  void Close();

 private:
  void ShowPage(int index);
};

}  // namespace Brivel::ui
