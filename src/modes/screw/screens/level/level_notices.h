#pragma once

#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/framework/timer.h"
#include "modes/screw/core/level/level_data.h"
#include "ui/windows/ui_window.h"

namespace velmora::ScrewScripts {

// Introduces the obstacle that a teaching level brings, with a demonstration, until the player goes on.
class UIUnlockedController : public UIWindowController {
 public:
  struct ViewData {
    int additionalPlayId = 0;
  };

  // Its demonstration and what the obstacle does, as it opens with them, on the window or on a stand-in of it.
  static void Dress(Node& window, const TableAdditionPlayConfig& play);

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

  ViewData viewData;
  RowPtr<TableAdditionPlayConfig> additionalPlayCfg;
};

// Announces a timed level and its limit.
class UITimedlevelsController : public UIWindowController {
 public:
  struct ViewData {
    EGameDifficulty difficulty = EGameDifficulty::Normal;
    int time = 0;
  };

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

  ViewData viewData;
  int soundHandle = -1;
};

// Announces a difficult level; it closes by itself once its opening has played.
class UILevelPreparationController : public UIWindowController {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

  Framework::TimerTaskPtr closeTask;
};

// Queues the notices of a level that is starting, in their order. False when none was queued: play may begin.
bool QueueStartNotices();

// The window that introduces the booster or the obstacle new in the level to be played next, the profile's current
// one, and the first notice that its first frame opens; empty when it brings neither.
std::string_view IntroductionWindow();
// For a quiet frame before that level is built: readies that window (UIManager::PrepareWindow), dressed as it opens,
// once the atlases that it names are in hand. False while they are on their way; true once it is readied, or when the
// level brings nothing new.
bool PrepareIntroduction();
// For a frame before that level is built: the page of the board's pictures, which its first frame draws whole over
// most of the screen, earns its plain copy (Rendering::EarnCopyAhead), once its atlas is in hand. False while it is
// on its way.
bool ReadyTheBoardsPage();
// The same in the first frame of the way into a level in which the board's atlas is in hand, before the level's own.
Routine ReadyTheBoardsPageOnTheWay();

}  // namespace velmora::ScrewScripts
