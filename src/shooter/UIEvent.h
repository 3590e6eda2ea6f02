#pragma once
// Input relay: passes on the pointer click on this object's widget and the press, release and drag
// on its trigger volume to whoever listens.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/PointerEvents.h"
#include "platform/engine/Ui.h"

namespace Brivel {

class UIEvent : public eng::Component, public eng::PointerHandler {
 public:
  eng::Event<const eng::PointerEvent&> onPointerClick;
  eng::Event<> onMouseDown;
  eng::Event<> onMouseUp;
  eng::Event<> onMouseDrag;

  void OnPointerClick(const eng::PointerEvent& event) override { onPointerClick.Invoke(event); }
  void OnPointerDown(const eng::PointerEvent&) override { onMouseDown.Invoke(); }
  void OnPointerUp(const eng::PointerEvent&) override { onMouseUp.Invoke(); }
  void OnPointerDrag(const eng::PointerEvent&) override { onMouseDrag.Invoke(); }
};

}  // namespace Brivel
