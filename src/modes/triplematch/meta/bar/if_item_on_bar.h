#pragma once

#include <memory>
#include <vector>

#include "economy/fx/res_fly_func.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Image;
class ParticleSystem;
class ResBar;
class RowLayout;

// The mode's resource bar above its windows: six counters that drop in with the first request, and every flight of
// won items into them.
class IFItemOnBar : public UIWindowForRcOnlyController, public IItemOnBar {
 public:
  static constexpr auto kPath = "Item/Prefabs/UIItemTop";
  static constexpr auto kTrailFolder = "ZoderurAzedozo/RcSystem/Item/Prefabs/";
  static constexpr auto kUpgradeOpenClose = "UIUpgradeOpenClose";
  static constexpr auto IsInLevel = "IsInLevel";

  // One flying icon, reused for the same item.
  struct ItemInfo {
    int Id = 0;
    Ref<Node> Item;
    Ref<Image> _icon;
    Ref<Node> _effect;
    std::vector<Ref<ParticleSystem>> particles;
    Tween _sequence;
    int count = 5;
    float speed = 6;
    bool Using = false;

    void SetId(int id);
    void Fly(Node& from, Node& to, int index, Action<> onComplete);
  };

  static Ref<IFItemOnBar> Open(Node* parent = nullptr);
  static Ref<IFItemOnBar> Get();

  UIWindowLayer WindowLayer() const override { return UIWindowLayer::NormalTop; }
  // It stands beside the windows: no back key, no stop of the level's clock, no hold of the lobby's popups.
  UIWindowType WindowType() const override { return UIWindowType::Fixed; }
  bool CountsAsPopup() const override { return false; }
  bool IsUsedInTaskChokedEvent() const override { return false; }

  void RefreshItemBar(const ItemBarRequest& request) override;
  void PlayItemFlyAnimation(int id, int count, Node* from, Node* to, Action<> onArrive, Action<> onComplete) override;
  void PlayAnimation();
  void PlayBoosterAnimation(bool isEnter, Action<> onComplete);
  void FixSafeArea(bool isFix);
  // Whether one of its counters shows: the strip then stands over the top of the screen.
  bool ShowsACounter() const;
  void DeleteDelayNum();

  // For the views and tests.
  const std::vector<std::shared_ptr<ItemInfo>>& Items() const { return items; }
  Ref<Node> Top() const { return top; }
  float LeftMargin() const;
  float LeftSpacing() const;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnCloseWindow(bool destroy) override;
  void Update() override;

 private:
  void OnUpgradeOpenClose(const BaseEvent& event);

  Ref<ResBar> left1, left2, left3, right, right2, right3;
  Ref<Node> top, root, hide, item, mask, leftPlaceHold, rightPlaceHold, leftPlaceHoldFly, transBooster;
  // The portrait frames whose fly target is `leftPlaceHoldFly`.
  std::vector<int> _frameFlyIds;
  Ref<RowLayout> _leftGroup;
  bool isFirst = true;
  Tween tweener, itemTween;
  bool isShowBoosterFly = false;
  float preCloseBoosterFlyTimer = -1;
  std::vector<std::shared_ptr<ItemInfo>> items;
  EventSubscriptions _listening;
};

}  // namespace velmora
