#pragma once

#include <optional>
#include <vector>

#include "network/analytics/game_bi_manager.h"
#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

class Button;

// The triple-match mode's reward chest. It opens, lays its items out one by one, and at a touch grants them and flies
// them to their places.
class UIItemBox : public UIWindowForRcOnly {
 public:
  // The last two show no chest, and the items in one row or in several.
  enum class BoxType {
    Blue,
    Purple,
    Red,
    After,
    BoxRacingGreen,
    BoxRacingBlue,
    BoxRacingRed,
    BoxWin,
    BoxWinningStreak1,
    BoxWinningStreak2,
    BoxWinningStreak3,
    None,
    NoneNewLine
  };

  struct Data : UIWindowData {
    std::optional<ItemChangeReasonArgs> args;
    // The place in the world that the chest flies in from.
    std::optional<Vec3> boxFlyOrgin;
    // Shown from 2 on.
    int BoxNum = 0;
    BoxType boxType = BoxType::Blue;
    // The caller has granted the items already. NoneNewLine grants them regardless.
    bool HasReceive = false;
    std::vector<int> ItemIds;
    std::vector<int> ItemNums;
    // After the box has closed.
    Action<> OnFinish;
  };

  static Ref<UIItemBox> Open(Data data);
  static Ref<UIItemBox> Open(int id, int num, Action<> onFinish = {});

  void OnCloseClick();
  bool OnBack() override;
  // It plays states of its own.
  bool PlayRootAnimation() const override { return false; }

 protected:
  // From the top of its ribbon to the foot of its hint, a phone's height apart.
  std::optional<Rect> ShownArea() override;
  float ShrunkSpare() const override { return kShrunkSpare; }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  Routine Present();
  Routine FlyIn(Ref<Node> chest, Vec3 origin);
  Routine LayOutItems();
  void FitGrid();
  void FillSlot(Node& slot, int id, int num) const;
  Routine Finish();

  // The air left above the ribbon on a screen too short for the box.
  static constexpr float kShrunkSpare = 12;

  Data _data;
  Ref<Node> _layout;
  Ref<Button> _touchButton;
  float _openTime = 0;
};

}  // namespace velmora
