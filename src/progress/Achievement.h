#pragma once
// One step-counted goal and its reward.
#include <string>

namespace Brivel {

struct Reward {
  std::string type;  // what is granted
  int number = 0;    // how much
  bool received = false;
};

struct Achievement {
  std::string id;
  std::string description;
  std::string icon;
  bool isUnlocked = false;
  std::string type;  // the kind of event that advances the goal
  int totalStep = 1;
  int currentStep = 0;
  Brivel::Reward reward;
};

}  // namespace Brivel
