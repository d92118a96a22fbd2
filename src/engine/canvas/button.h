#pragma once

#include <string>

#include "engine/canvas/selectable.h"

namespace velmora {

// Shrinks under the finger and clicks when it lifts. In a layout, onClick="Name" calls the method of that name on the
// nearest node that has it, from the button (or from its `target`) upwards.
class Button : public Selectable, public PointerClickHandler {
 public:
  static void DescribeFields(FieldBuilder<Button> fields);

  // Hears the click of every button and toggle that is not `silent`, after its listeners, so that it can hold back if
  // one of them has played a sound.
  static void SetClickSoundHook(Action<> hook);
  static void PlayClickSound();

  Button() { SetPressedScale(kButtonPressedScale); }

  // As a tap does: nothing happens unless it is interactable.
  void Click();
  // Whether a button's click is being answered now: what opens in it, the player asked for.
  static bool AnyClicking();
  void SetSilent(bool silent) { _silent = silent; }

  void OnPointerClick(const PointerEvent& event) override;

  Multicast<> onClick;

 private:
  void CallBoundMethod();

  std::string _method;
  Ref<Node> _target;
  bool _silent = false;
};

}  // namespace velmora
