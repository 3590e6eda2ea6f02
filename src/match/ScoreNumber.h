#pragma once
// The match score: counted while the match is playing, shown as text, and fed to the score bar.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Brivel {

class CProgress;

class ScoreNumber : public eng::Component {
 public:
  static ScoreNumber* instance;

  eng::Ref<CProgress> progress;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  int Number() const { return _number; }
  void AddScore(int points);

 private:
  void Show();
  int _number = 0;
};

}  // namespace Brivel
