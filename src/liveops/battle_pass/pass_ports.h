#pragma once

#include <string_view>

#include "engine/core/wiring.h"
#include "framework/events/base_event.h"

namespace velmora {

class Node;

// What the passes' windows borrow of the 3D triple-match mode: its item view, its sounds and its guides.
struct PassTripleMatchPort {
  virtual ~PassTripleMatchPort() = default;

  // A guide of the mode is running.
  virtual bool IsShowingGuide() const { return false; }
  virtual void PlaySound(std::string_view soundName) {}
  // Shows the item in a reward slot, which holds an "Icon" and a "Text".
  virtual void ShowItem(Node& slot, int id, int count);
  // Flies the item from the slot to its bar.
  virtual void FlyItem(Node& slot, int id, int count);
};
// The 3D mode's word that an item's amount has changed, for the displays that did not see it fly.
struct GameItemChangeEvent : BaseEvent {
  static constexpr char kName[] = "GameItemChangeEvent";
  explicit GameItemChangeEvent(int itemId) : BaseEvent(kName), ItemId(itemId) {}

  int ItemId;
};

// The 3D mode shows a slot through its own reward view when the slot has one.
inline Port<PassTripleMatchPort> passTripleMatch{"PassTripleMatch"};

}  // namespace velmora
