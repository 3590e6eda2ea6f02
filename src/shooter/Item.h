#pragma once
// Pick-up items: objects on the board that a fired ball may hit on its way. Each kind turns the
// cannon's loaded ball into a special ball, freezes the chains, sends coins flying or swallows the ball.
#include "core/Sphere.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {
class SceneObject;
}

namespace Brivel {

class Item : public eng::Component {
 public:
  static constexpr float kLifeSeconds = 10;
  static constexpr float kRemoveSeconds = 0.1f;  // after a hit

  eng::Ref<Sphere> flyingSphere;  // the ball that hit it

  void Start() override;
  void OnTriggerEnter(eng::SceneObject& other) override;
  // The kind's effect; this base only removes the item, and every kind runs it first.
  virtual void DoTask();

 protected:
  // The hitting ball is one of the five colours, which most kinds act on; special balls pass.
  bool HitByNormalBall() const;
  // The hitting ball is swallowed: its flight ends with it.
  void Swallow();
};

// Turns the loaded ball into a bomb.
class ItemBomb : public Item {
 public:
  void DoTask() override;
};

// Turns the loaded ball into a colour ball.
class ItemColor : public Item {
 public:
  void DoTask() override;
};

// Turns the loaded and the next ball into multi-colour balls.
class ItemMultiColor : public Item {
 public:
  void DoTask() override;
};

// Swallows a normal ball.
class ItemBackward : public Item {
 public:
  void DoTask() override;
};

// Swallows a normal ball.
class ItemRainBomb : public Item {
 public:
  void DoTask() override;
};

// Holds every chain still for a while; swallows any ball.
class ItemPause : public Item {
 public:
  void DoTask() override;
};

// Sends a coin flight from the item to the coin target; the ball flies on.
class ItemCoin : public Item {
 public:
  void DoTask() override;
};

}  // namespace Brivel
