#pragma once

#include "engine/core/callback.h"
#include "engine/data/preferences.h"
#include "engine/scene/component.h"

namespace velmora {

// Stands in for the game when the store of its saved game cannot be opened: it names the data folder, what keeps the
// store from being used and what the player can do about it, and lets the game start once the store opens. The game
// never runs on without a store, whose every change would be lost.
class StoreUnusableWindow : public Component {
 public:
  // Over everything, with the system's language; `proceed` runs once the store can be used.
  static Ref<StoreUnusableWindow> Show(Preferences::OpenProblem problem, Action<> proceed);

  // Tries the store again: the game starts if it opens, and the window says what is in the way now if it does not.
  void Retry();
  void Quit();

 private:
  void Awake() override;
  void Describe();

  Preferences::OpenProblem _problem;
  Action<> _proceed;
};

}  // namespace velmora
