/*
 * Runs the golden hatter's win streak through a level, from the start event to the win event. Init
 * subscribes to both; a start leads, after a wait, to the guide's items and then to the streak's
 * rewards, all put into the pile by Drop. The streak lives in two places: the stored count, zeroed
 * once it has been read at the start, and GoldenHatterMarkValue, which holds it during the level.
 * A win writes it back one higher, so a level that ends without a win leaves zero in storage.
 */
#include "modes/triplematch/meta/chests/yellow_hat.h"

#include "economy/items/item_model.h"
#include "engine/scene/node.h"
#include "modes/triplematch/core/config/chest_config.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"

namespace velmora {
namespace {

StorageGoldenHatter& Hatter() { return RcModel::StorageTMatch().GoldenHatter(); }

// The item's kind in the pile, dropped in and, unless it is to be moved first, making room around it.
RcItemPtr Drop(int itemId, bool makeRoom = true) {
  if (!MatchItemSystemTM::HasInstance()) return nullptr;
  const auto config = ItemModel::Instance().GetConfigById(itemId);
  const int kind = config && config->MatchItemId ? config->MatchItemId : itemId;
  MatchItemSystemTM& items = MatchItemSystemTM::Instance();
  RcItemPtr item = items.Create(kind);
  if (makeRoom && item && item->obj()) items.Explode(item->obj()->Position());
  return item;
}

}  // namespace

void RcYellowHatStm::Init() {
  // A second Init would otherwise subscribe twice; Release empties the list, after which Init
  // works again.
  if (!_listening.Empty()) return;
  // The handlers hold the system weakly, so a subscription never keeps it alive.
  const std::weak_ptr<RcYellowHatStm> weak = std::static_pointer_cast<RcYellowHatStm>(shared_from_this());
  _listening.Add(TMatchEvents::kStart, [weak](const BaseEvent&) {
    const auto self = weak.lock();
    if (!self || !self->Enable) return;
    if (RcCoroutineManager::HasInstance()) {
      RcCoroutineManager::Instance().StartCoroutine(AfterStart(self), "RcYellowHat");
    } else {
      StartGlobalRoutine(AfterStart(self));
    }
  });
  _listening.Add(TMatchEvents::kWin, [weak](const BaseEvent& event) {
    if (const auto self = weak.lock(); self && self->Enable) self->OnGameWinEvt(event);
  });
}

void RcYellowHatStm::Release() { _listening.Clear(); }

// Holds the system by shared pointer, which keeps it alive through the wait. If the wait reports
// false, neither the guide's items nor the rewards are dropped.
Routine RcYellowHatStm::AfterStart(std::shared_ptr<RcYellowHatStm> self) {
  if (!co_await self->DelayCareDestory(1000)) co_return;
  self->InitGuide();
  self->InitGoldenHatter();
}

void RcYellowHatStm::OnGameWinEvt(const BaseEvent&) {
  if (RcModel::Instance().GoldenHatterUnlock()) Hatter().SetWinningStreakCnt(GoldenHatterMarkValue + 1);
}

// Moves the streak out of storage before anything is dropped. With 2 stored, the mark becomes 2
// and storage 0; a win then stores 3.
void RcYellowHatStm::InitGoldenHatter() {
  // Reset ahead of the unlock check, so that a level played while locked does not keep the mark of
  // an earlier one.
  GoldenHatterMarkValue = 0;
  if (!RcModel::Instance().GoldenHatterUnlock()) return;
  GoldenHatterMarkValue = Hatter().WinningStreakCnt();
  Hatter().SetWinningStreakCnt(0);
  if (GoldenHatterMarkValue < 1) return;
  const auto row = RcChestConfigManager::Instance().GetYellowHatByTimes(GoldenHatterMarkValue);
  if (!row) return;
  // RewardID and RewardCnt are read in parallel and the shorter one ends the loop. IDs {a, b} with
  // counts {2, 1} drop a twice and b once.
  for (size_t i = 0; i < row->RewardID.size() && i < row->RewardCnt.size(); ++i) {
    for (int n = 0; n < row->RewardCnt[i]; ++n) Drop(row->RewardID[i]);
  }
}

// With the unlock at level 10, level 8 drops the lighting item and level 9 the clock item, each
// until its guide is finished. Without a guide system the items still drop, but no target is
// registered.
void RcYellowHatStm::InitGuide() {
  const int unlock = TMatchConfigManager::Instance().GlobalConfig().MatchLevelGoldenHatterUnlock;
  const int level = RcModel::Instance().GetMainLevel();
  MatchGuideSubSystemTM* guides = MatchGuideSubSystemTM::HasInstance() ? &MatchGuideSubSystemTM::Instance() : nullptr;
  int item = 0;
  if (level == unlock - 2 && (!guides || !guides->IsFinished("GUIDE_121"))) {
    item = LightingItemId;
  } else if (level == unlock - 1 && (!guides || !guides->IsFinished("GUIDE_122"))) {
    item = ClockItemId;
  } else {
    return;
  }
  RcItemPtr first;
  for (int n = 0; n < 3; ++n) {
    RcItemPtr dropped = Drop(item, /*makeRoom=*/false);
    if (dropped && dropped->obj()) {
      Vec3 at = dropped->obj()->Position();
      if (MatchEnvSystemTM::HasInstance()) {
        // Inside the box, a unit from its walls, so that the guide's target is in plain view.
        const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
        RandomGenerator& random = MatchItemSystemTM::Instance().Random();
        at.x = random.Range(env.SceneBoundMin.x + 1, env.SceneBoundMax.x - 1);
        at.z = random.Range(env.SceneBoundMin.z + 1, env.SceneBoundMax.z - 1);
        // Only x and z are drawn anew; the height stays as the item was created.
        dropped->obj()->SetPosition(at);
      }
      // Room is made where it finally lies, once.
      MatchItemSystemTM::Instance().Explode(at);
    }
    if (!first) first = dropped;
  }
  // The guide points at the first of the three copies and knows it by the item id as text.
  if (first && guides)
    guides->RegisterTarget(GuideTargetTypeTM::MatchItemGoldenHatter, first->obj(), std::to_string(item));
}

int HatterLevelOffers::GoldenHatterMark() {
  return RcYellowHatStm::HasInstance() && RcYellowHatStm::Instance().Enable
             ? RcYellowHatStm::Instance().GoldenHatterMarkValue
             : 0;
}

// Lists the whole table in its own order, whether or not the system is enabled.
std::vector<TMatchLevelOffersPort::HatterTier> HatterLevelOffers::GoldenHatterTiers() {
  std::vector<HatterTier> tiers;
  for (const auto& row : RcChestConfigManager::Instance().YellowHatList())
    tiers.push_back({row->Times, row->RewardCnt});
  return tiers;
}

}  // namespace velmora
