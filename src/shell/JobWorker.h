#pragma once
// The global event hub: tells whoever listens which scene has just started, and adds every credited
// coin amount to the leaderboard score.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace Brivel {

class JobWorker : public eng::Component {
 public:
  static JobWorker* instance;

  std::function<void(const std::string&)> onEnterScene;

  void Awake() override;
  void OnDestroy() override;

 private:
  std::uint64_t creditListener_ = 0;
};

}  // namespace Brivel
