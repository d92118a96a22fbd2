#pragma once

#include <string_view>

#include "engine/core/wiring.h"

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
  // The amount of the item changed with no fly to show it: the mode's displays read it again.
  virtual void ItemChanged(int id) {}
};

// The 3D mode shows a slot through its own reward view when the slot has one.
inline Port<PassTripleMatchPort> passTripleMatch{"PassTripleMatch"};

}  // namespace velmora
