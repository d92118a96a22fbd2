#pragma once

#include "economy/items/item_config.h"

#include <array>
#include <vector>

#include "engine/tweens/ease.h"
#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"
#include "modes/triplematch/core/items/rc_base_item.h"

namespace velmora {

// The bar of seven slots below the pile. A taken item flies in beside its kind; three landed alike merge and go.
class RcCoSystem : public GlobalSystemTM<RcCoSystem>, public IInitable {
 public:
  static constexpr int kSlots = 7;
  using Bar = std::array<RcItemPtr, kSlots>;
  static constexpr std::string_view kPullEffect = "RcEfx_VFX_ADSORB";
  static constexpr std::string_view kMergeEffect = "RcEfx_VFX_MIX";
  // How long the merge and the clear bursts stay.
  static constexpr float kEffectSeconds = 2;

  void Init() override {}
  void Release() override {
    CollectItems = {};
    _reportedFull = false;
  }

  // Whether the items would find room; the bar is not changed.
  bool CanCollect(const std::vector<RcItemPtr>& items) const;
  // Places `items` into a copy of `bar` beside the last of their kind, or after the last filled slot. `needMoveItems`
  // lists the bar items pushed right and the placed items, in the order they moved; empty when there is no room, as
  // a request is placed whole or not at all.
  static void CollectCore(const Bar& bar, const std::vector<RcItemPtr>& items, Bar& changedCollectItems,
                          std::vector<RcItemPtr>& needMoveItems);
  // Starts the flights of items that fit; `hit` bounces those that do not, `effect` trails each flight.
  void Collect(const std::vector<RcItemPtr>& items, bool hit, bool effect, float time, Ease ease);
  void DoCollectMovePos(const RcItemPtr& tempItem, int collectorIndex, float time, int itemIndex, int useCnt,
                        Ease ease);
  // Merges every run of three landed items of one kind, left to right.
  void RemoveTriple();
  bool CanRemove() const;
  bool LeftSpace() const;
  static bool IsBoost(const RcBaseItem& baseItem) { return baseItem.Cfg().BoosterId != 0; }
  // The first slot holding the item; the last slot when none does.
  int GetItemIndex(const RcBaseItem* item) const;
  void RemoveBoost(const RcItemPtr& baseItem);
  // Closes the gaps, keeping the order, and tells how full the bar is.
  void OnRemoveFinish();
  // Tells how full the bar is; a bar with room again may be reported full anew.
  void SendItemChangeEvent();
  // The bar has moved, as a resized window moves it: the items resting in it sit in their slots there.
  void ReseatLanded();
  // The pull trail on a flying item, and the burst of a boost item leaving the bar, by the boost's type.
  Ref<Node> CreateAdsVFX(const RcItemPtr& tempItem);
  Ref<Node> CreateRemoveBoostVfx(const RcBaseItem& baseItem, const ItemConfig& cfg);

  Bar CollectItems{};

 private:
  Vec3 SlotPos(int index) const;
  void Landed(const RcItemPtr& item, int itemIndex, int useCnt);

  // This filling of the bar has been reported out of space.
  bool _reportedFull = false;
};

}  // namespace velmora
