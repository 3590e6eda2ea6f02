#pragma once
// One booster button of the game screen: offered or hidden at the match start by the match's booster
// allowance, usable once per match, spending one from its stored count when its action takes place.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class BoosterNumber;

class FooterBooster : public eng::Component {
 public:
  enum class BoosterType : int { Bomb = 0, Time = 1, Rain = 2, Color = 3, Multicolor = 4 };

  BoosterType boosterID = BoosterType::Bomb;
  eng::Ref<eng::SceneObject> image;  // the active face; inactive while spent or not offered
  eng::Ref<BoosterNumber> boosterNumber;

  void Awake() override;
  void OnDestroy() override;
  ~FooterBooster() override;
  void OnClick();

  // Offered and not yet spent: the face is showing.
  bool IsOffered() const;

  // Every awake button not yet destroyed, in the order they woke (inactive ones too), so that a player
  // looking for them every frame needs no search through the world.
  static const std::vector<FooterBooster*>& Listed() { return listed_; }

 private:
  static inline std::vector<FooterBooster*> listed_;
  bool ChangesLoadedBall() const;
  // The kind's action when its condition holds; true when it acted.
  bool Act();
};

}  // namespace Brivel
