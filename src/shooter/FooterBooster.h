#pragma once
// One booster button of the game screen. In a platform match it is offered or hidden at the start by the
// match's booster allowance and usable once; in a match from the map all five are offered and each use
// spends one the player owns, as long as any are left. Either way only an action that takes place spends.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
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

  static constexpr float kEmptyAlpha = 0.35f;  // the face of a booster the player has none of
  static constexpr float kMessageSeconds = 2;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~FooterBooster() override;
  void OnClick();

  // Offered and not yet spent: the face is showing.
  bool IsOffered() const;
  // What a tap on a booster the player has none of says.
  static std::string EmptyMessage(int boosterId);

  // Every awake button not yet destroyed, in the order they woke (inactive ones too), so that a player
  // looking for them every frame needs no search through the world.
  static const std::vector<FooterBooster*>& Listed() { return listed_; }

 private:
  static inline std::vector<FooterBooster*> listed_;
  int CountId() const;
  void UseOwned();
  // Dims the face while none are owned.
  void ShowOwned();
  bool ChangesLoadedBall() const;
  // The kind's action when its condition holds; true when it acted.
  bool Act();

  eng::Event<int>::ListenerId subscription_ = 0;
};

}  // namespace Brivel
