#pragma once

#include <vector>

#include "engine/layout/layout.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/screens/ui_level_controller.h"
#include "ui/windows/ui_window.h"

namespace velmora::ASMR {

// The end of a level: what it pays now, claimed on the way home.
class UIGameSuccessController : public UIWindowController {
 public:
  struct rewardData {
    int itemId = 0;
    int itemCount = 0;
    Ref<Node> tr;
  };

  static Ref<UIGameSuccessController> Open(ASMRLevel& level);
  static Ref<UIGameSuccessController> GetWindow();
  // Claims once, if the player has not, and closes: the mode's scene is ending.
  void QuicklyGetRewardAndClose();
  void GetReward(Action<> callback) { callback(); }

  const std::vector<rewardData>& Rewards() const { return _rewardList; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  bool OnBack() override;

 private:
  void BuildContent();
  void OnQuitClick();
  void Claim();
  void Pay();
  void GoHome();

  LayoutPtr _rewardItem_prefab;
  Ref<Node> _rootNode;
  Ref<Node> _content;
  UILevelData _uiLevelData;
  RowPtr<Level> _row;
  LevelInfoPtr _record;
  int _completion = 0;
  std::vector<rewardData> _rewardList;
  bool isGetReward = false;
  bool _leaving = false;
};

// The overlay that animates while the level's ending plays.
class UIASMRFinishController : public UIWindowController {
 public:
  static Ref<UIASMRFinishController> Open();
  static void Close();
  static Ref<UIASMRFinishController> GetWindow();

 protected:
  void PrivateAwake() override {}
};

}  // namespace velmora::ASMR
