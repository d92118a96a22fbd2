#pragma once

#include <string>

#include "economy/rewards/reward_preview_controller.h"
#include "ui/windows/close_with_touch.h"

namespace velmora {

// What a tip points at, and how it stands there.
struct RoomTipData {
  // Empty keeps the layout's text.
  std::string tipsInfo = {};
  Ref<Node> node = nullptr;
  float Scale = 1;
  float OffsetX = 0;
  float OffsetY = 0;
  RewardPreviewArrowAnchors ArrowAnchor = RewardPreviewArrowAnchors::Middle;
};

// The tip that says how a locked room is opened.
class UIChooseCollectionPreviewController : public CloseWithTouchPass {
 public:
  using Self = Ref<UIChooseCollectionPreviewController>;
  using Data = RoomTipData;

  // These two do nothing, and give nothing, while a tip is open.
  static Self ShowTip(const Data& data) { return Get() ? nullptr : Open(data); }
  static Self ShowTip(std::string showMsg, Node* node) { return ShowTip({std::move(showMsg), node}); }
  static Self Open(const Data& data);
  static Self Get();

  virtual Ref<RectTransform> GetTouchCheckRect() const;

 private:
  void PrivateAwake() override {}
  void RefrshUI(const Data& data);
  void KeepInsideList(const Data& data);
};

}  // namespace velmora
