#pragma once

#include <memory>
#include <string>

#include "engine/core/callback.h"
#include "engine/scene/component.h"
#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

class Image;
class LocalizeTextMeshProUGUI;

struct RcItemData {
  int id = 0;
  int cnt = 0;
};

struct RcItemViewPars : UIWindowData {
  RcItemViewPars() = default;
  explicit RcItemViewPars(RcItemData item) : data(item) {}
  RcItemData data;
};

// An icon of a sprite atlas for the mode's level windows.
struct RcRewardItemData {
  RcRewardItemData(std::string atlas, std::string icon, bool showNum, int count)
      : atlasName(std::move(atlas)), iconName(std::move(icon)), isShowNum(showNum), num(count) {}
  std::string atlasName;
  std::string iconName;
  bool isShowNum;
  int num;
};

namespace RcAtlasName {
inline constexpr std::string_view Boost = "RcBoost";
inline constexpr std::string_view Common01 = "RcCommon";
}  // namespace RcAtlasName

// One reward on a cell: its icon with its count, or with how long it lasts for an item that is unlimited for a while.
// It can fly the item to its bar.
class RcItemView : public Component {
 public:
  virtual void Refresh(const RcItemViewPars& data);
  void Fly();

  const RcItemData& ItemData() const { return _itemData; }

 protected:
  void Awake() override { Bind(); }

  Ref<Image> icon;
  Ref<LocalizeTextMeshProUGUI> text;
  Ref<Node> infiniteTag;
  Ref<LocalizeTextMeshProUGUI> infiniteText;
  Ref<Node> tagImage;
  Ref<Node> countLess;
  // May be missing.
  Ref<Node> numBg;

 private:
  void Bind();

  RcItemData _itemData;
};

// Swallows every touch while the lobby runs its chain after a level.
class RcLayerBlock : public UIWindowForRcOnly {
 public:
  static constexpr auto kPath = "IfRcCommon/TMatchLayerBlock";
  static Ref<RcLayerBlock> Open(const UIWindowDataPtr& data = {});

 protected:
  void PrivateAwake() override;
};

}  // namespace velmora
