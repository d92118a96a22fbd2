#pragma once

#include <string>

#include "economy/wallet/res_data.h"
#include "ui/windows/close_with_touch.h"

namespace velmora {

enum class RewardPreviewStyle { Default, White };
// Where on the bubble its arrow sits.
enum class RewardPreviewArrowAnchors { Middle, Left, Right };

// A bubble that lists the rewards behind something that was tapped. The next touch anywhere closes it.
class RewardPreviewController : public CloseWithTouchPass {
 public:
  struct Data {
    ResList rewards;
    // What it points at.
    Ref<Node> node = {};
    RewardPreviewStyle Style = RewardPreviewStyle::Default;
    float Scale = 1;
    float OffsetX = 0;
    float OffsetY = 0;
    RewardPreviewArrowAnchors ArrowAnchor = RewardPreviewArrowAnchors::Middle;
  };

  // Both give nothing while a tip is open.
  static Ref<RewardPreviewController> ShowTip(const Data& data);
  static Ref<RewardPreviewController> ShowTip(ResList rewards, Node* node,
                                              RewardPreviewStyle style = RewardPreviewStyle::Default);
  static Ref<RewardPreviewController> Open(const Data& data);
  // The tip that is open.
  static Ref<RewardPreviewController> Get();
  static std::string GetLoadResPath(RewardPreviewStyle /*style*/) { return "Common/RewardPreview"; }

  virtual Ref<RectTransform> GetTouchCheckRect();

 private:
  void PrivateAwake() override {}
  void RefrshUI(const Data& data);
  void Place(const Data& data);

  std::vector<Ref<Node>> _cells;
};

// One reward of the bubble.
class RewardPreviewItemController : public Component {
 public:
  void Refresh(const ResData& resData);
};

}  // namespace velmora
