#pragma once
// The booster shop: every offer costs 10 coins and gives a number of boosters by booster id. While it
// is open the game is held still; every way of closing it (the X, the back key) gives the time back.
#include <array>
#include <string>

#include "platform/engine/Object.h"
#include "shell/Dialog.h"
#include "ui/TabStrip.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class ShopDialog : public Dialog {
 public:
  static constexpr int BOOSTER_PRICE = 10;
  static constexpr const char* kTooFewCoins = "Not enough coins: win matches to earn more.";
  static constexpr float kToastSeconds = 2;
  static constexpr std::array<int, 5> kBoosterNumbers{1, 3, 4, 5, 5};  // by booster id

  eng::Ref<eng::SceneObject> boosterContent;  // child i is the offer for booster id i
  std::array<int, 5> BOOSTER_NUMBERS{};
  eng::Ref<ui::TabStrip> tabs;

  void Awake() override;
  void Start() override;

  void OnBuyBoosterClick(int boosterId);
  // The offer as its row shows it ("Time x3"), and what the toast says once it is bought.
  static std::string OfferName(int boosterId);
  static std::string BoughtMessage(int boosterId);
  // Gives the time back; the close itself is the base dialog's.
  void CloseDialog();
  // The back key closes through here too: a shop left with the time held would freeze the fader.
  void Close() override;
  void OnDestroy() override;
  void SelectTab(int tab);
};

}  // namespace Brivel
