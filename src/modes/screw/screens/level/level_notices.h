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

}  // namespace velmora::ScrewScripts
