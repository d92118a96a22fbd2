#pragma once

#include <filesystem>

#include "engine/core/callback.h"
#include "engine/data/preferences.h"
#include "engine/scene/component.h"

namespace velmora {

// Stands in for the game when the store of its saved game cannot be opened: it names the data folder, what keeps the
// store from being used and what the player can do about it, and lets the game start once the store opens. The game
// never runs on without a store, whose every change would be lost. It stands in the same way while another copy of the
// game holds the data folder, until that copy has closed.
class StoreUnusableWindow : public Component {
 public:
  // Over everything, with the system's language; `proceed` runs once the store can be used.
  static Ref<StoreUnusableWindow> Show(Preferences::OpenProblem problem, Action<> proceed);
  // The same for a data folder that another copy of the game holds. Nothing in the folder is read or written until
  // Retry takes it; `proceed` runs once it is held and its store can be used.
  static Ref<StoreUnusableWindow> ShowFolderInUse(std::filesystem::path folder, Action<> proceed);

  // Takes the folder and tries the store again: the game starts if it opens, and the window says what is in the way
  // now if it does not.
  void Retry();
  void Quit();

 private:
  void Awake() override;
  void Describe();

  Preferences::OpenProblem _problem;
  // Another copy of the game holds the folder, and the store has not been tried.
  bool _folderInUse = false;
  Action<> _proceed;
};

}  // namespace velmora
