#pragma once
// Holds the how-to-play tutorial: opening it holds the game still and builds the tutorial from the
// resource "Tutorial"; the tutorial's close gives the time back. It opens by itself the first time a
// match starts, and remembers that under the plain key "FIRSTTUTORR".
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {
class SceneObject;
}

namespace Brivel::ui {

class TutorialContainer : public eng::Component {
 public:
  static constexpr const char* kResource = "Tutorial";
  static constexpr const char* kFirstTutorialKey = "FIRSTTUTORR";
  static constexpr int kMatchScene = 1;

  bool openOnFirstMatch = true;

  void OnEnable() override;
  void Open();
  bool IsOpen() const { return static_cast<bool>(tutorial_); }

 private:
  void OnSceneLoaded(int buildIndex);
  eng::Ref<eng::SceneObject> tutorial_;
  bool listening_ = false;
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
