#pragma once

#include <memory>
#include <vector>

#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

// The window of the 3D mode's current guide: a mask with a hole at the first target, arrows, a finger and the
// character's words. It holds the level's countdown while it is open.
class GuideView : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UIGuide";
  static constexpr auto kRectangleShader = "RectangleHole";
  static constexpr auto kOvalShader = "EllipseHole";

  struct RcGuideData : UIWindowData {
    std::shared_ptr<const Rc::Guide> GuideConfig;
  };

  static void Open(std::shared_ptr<const Rc::Guide> row);
  static Ref<GuideView> Get();
  static void Close();

  UIWindowType WindowType() const override { return UIWindowType::Fixed; }
  UIWindowLayer WindowLayer() const override { return UIWindowLayer::Guide; }
  bool EffectUIAnimation() const override { return false; }
  const std::shared_ptr<const Rc::Guide>& Row() const { return _row; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnCloseWindow(bool destroy) override;
  void OnRectChanged() override;
  void Update() override;

 private:
  std::shared_ptr<const Rc::Guide> _row;
  bool _holdsClock = false;
};

}  // namespace velmora
