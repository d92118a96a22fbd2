#pragma once

#include <memory>
#include <vector>

#include "configs/core/table.h"
#include "engine/layout/layout.h"
#include "modes/asmr/configs/asmr_rows.h"
#include "ui/windows/ui_window.h"

namespace velmora {
class Slider;
class Text;
}  // namespace velmora

namespace velmora::ASMR {

class ASMRLevel;

// The running level, as the level and result windows are given it. Empty once the level has gone.
struct UILevelData {
  UILevelData() = default;
  explicit UILevelData(ASMRLevel& level);

  ASMRLevel* Level() const { return _token.expired() ? nullptr : _level; }

 private:
  ASMRLevel* _level = nullptr;
  std::weak_ptr<const bool> _token;
};

// One step in the row of steps: waiting, the one being played, or done.
class LevelCell : public Component {
 public:
  enum class State { Normal = 0, Actvie = 1, Finished = 2 };

  void SetState(State state);
  State CurrentState() const { return _state; }
  void InitData(RowPtr<Step> stepConfig, int stepCount, int totalStepCount);
  void InitDataNew(int stepCount, int totalStepCount);
  void InitUI(int stepCount, int totalStepCount, std::string_view iconName);
  void SetProgress(float) {}

 private:
  void Texts();

  RowPtr<Step> _stepConfig;
  int _stepCount = 0;
  int _totalStepCount = 0;
  State _state = State::Normal;
};

// Lies over a level: its steps with the completion, the bar of a gesture, the vibration switch and the way out.
class UILevelController : public UIWindowController {
 public:
  static Ref<UILevelController> Open(ASMRLevel& level);
  static Ref<UILevelController> GetWindow();
  // Stops the level, closes the window and lets the mode's scene go.
  static void Close();

  void GoToNextStep(int stepIndexAdd, int complete);
  void SetFinishLevel();
  // Sends the top row, the way out with it, up off the screen for the ending: from then on the back key asks nothing.
  void LeaveTopRow();
  void ShowProgressBar(bool show);
  void ShowPinchHint(bool show);
  void OnProgressChanged(float value);

  void ResetUI(const UILevelData& data);
  void SetGroupProgressUI(int index, int complete);
  void SetCellsProgress(int groupIndex, int stepCount, int total, int groupCount);

  const std::vector<Ref<LevelCell>>& Cells() const { return _lcells; }
  bool CanExit() const { return _canClicked; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  bool OnBack() override;

 private:
  void BuildCells();
  void RefreshVibration();
  void OnVibrationClick();
  void OnExitClick();
  void ActivateStep();
  Routine ScrollToEnd();
  Routine DelayActivate();

  Ref<Node> _rootNode;
  Ref<Node> _content;
  Ref<Text> _completePercentText;
  Ref<Node> _sub_process_obj;
  Ref<Slider> _progressBar;
  Ref<Node> _step_obj;
  Ref<Node> _next_obj;
  LayoutPtr _stepItem_prefab;
  Ref<Node> _vibratte_On_obj;
  Ref<Node> _vibratte_Off_obj;
  UILevelData _uiLevelData;
  std::vector<Ref<LevelCell>> _lcells;
  bool _canClicked = true;
  bool _topRowLeft = false;
};

}  // namespace velmora::ASMR
