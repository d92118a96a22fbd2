#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/events/game_events.h"

namespace velmora {

class Image;
class Text;

// A tile level's tools: the dealer's report on the level, a board that solves a simply dealt level by itself at a set
// pace, the switch that deals every level simply, the fonts' check of the current language, and the switch that hides
// the other debug displays.
class TileDebugTools : public Component {
 public:
  // The first that woke; null when the tools have not started.
  static Ref<TileDebugTools> Instance();

  // The loading screen calls it: the tools hear the board's reports from then on.
  void AddEventShowLevelInfos();
  void SwitchOpenOrClose();
  // The dealer calls it with its report: false when the simple layout filled eight or nine seats of the tray.
  void ActiveOrHideBtn(bool show);
  void CloseOrHidePanel();
  void StartAutoPassLevel();
  void SetPassSpeed(float seconds);
  void CheckLocalization();
  // Hides every debug display, or shows them all again.
  void CloseDebugDisplay();

  bool AlwaysSimple = false;
  bool isSimpleGen = false;
  bool addEventRady = false;
  // The displays that CloseDebugDisplay switches.
  std::vector<Ref<Node>> debugDisplays;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnLevelInfo(const Game::EventData& data);
  void OnInProgress(const Game::EventData& data);
  void OnOutProgress(const Game::EventData& data);
  void OnLevelOver(const Game::EventData& data);
  void OnSolveWays(const Game::EventData& data);
  void ShowAutoButton(bool show);

  Ref<Node> _toolsButton;
  Ref<Node> _panel;
  Ref<Text> _levelInfoText;
  Ref<Node> _autoBtn;
  Ref<Node> _progressGroups;
  Ref<Text> _onOffText;
  Ref<Image> openOffBtnImg;
  Ref<Node> checkLocliaztionBtn;
  bool _isClose = false;
};

}  // namespace velmora
