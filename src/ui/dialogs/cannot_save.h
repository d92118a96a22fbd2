#pragma once

#include <filesystem>

#include "engine/data/preferences.h"
#include "engine/scene/component.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// Tells the player that the game cannot be saved, why and in which folder; and, once a save reaches the disk again,
// that it has.
class UIPopupCannotSaveController : public UIWindowController {
 public:
  // Opens the window, or brings it up to date: with what the last save met, by default.
  static void Tell(Preferences::SaveProblem problem = Preferences::LastSaveProblem());
  // Whether the player has closed the window that told of this problem.
  static bool HasBeenTold(Preferences::SaveProblem problem) { return problem == _closedOn; }

  // Says what the save met, and in which folder.
  void Show(Preferences::SaveProblem problem, const std::filesystem::path& folder);

 protected:
  void PrivateAwake() override;

 private:
  static inline Preferences::SaveProblem _closedOn = Preferences::SaveProblem::None;
  Preferences::SaveProblem _shown = Preferences::SaveProblem::None;
};

// Watches the saves from the first frame: tells the player as soon as they fail, again if the window went with a
// change of scene before the player closed it, and as soon as they work again; while they fail it tries again every few
// seconds, so that room made on the disk is found without waiting for a change.
class SaveWatch : public Component {
 private:
  void Update() override;

  Preferences::SaveProblem _told = Preferences::SaveProblem::None;
  float _sinceTry = 0;
};

}  // namespace velmora
