#pragma once
// Tutorial tips: panels in a scene, each of one type, shown and marked done; the done flags persist.
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class Guide : public eng::Component {
 public:
  enum class Type { SwitchBalls = 0, TipSkipBall = 1, TipSwitchBalls = 2 };

  Type type = Type::SwitchBalls;
  eng::Ref<eng::SceneObject> content;  // the panel
  float autoHideAfterTime = -1;        // seconds of game time; −1 never
  // Scene data: the panel shows itself on its first frame while its type is not done.
  bool showOnStartUntilDone = false;

  void Start() override;
  void Show();
  void Done();

  static void SetDone(Type type, bool isDone);
  static bool IsDone(Type type);
  static std::string_view TypeName(Type type);

 private:
  bool markedDone_ = false;
};

class GuideController : public eng::Component {
 public:
  static GuideController* instance;

  std::vector<eng::Ref<Guide>> guides;

  void Awake() override;
  void OnDestroy() override;

  // Refreshes the list with every tip panel of the scene.
  void UpdateList();
  void Show(Guide::Type type);
  bool IsShowing(Guide::Type type) const;
  void Done(Guide::Type type);

 private:
  std::vector<Guide*> found_;
  bool listed_ = false;
};

}  // namespace Brivel
