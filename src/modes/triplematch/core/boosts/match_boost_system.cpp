/*
 * Spends a boost item when a use event arrives and carries out its effect on the pile, the bar or
 * the level clock. The event handler takes payment first, then starts the effect by item type, and
 * reports the use to analytics last. Clock acts at once, while the others run as routines that
 * wait between steps. Magnet, broom, windmill and freeze raise a flag while they run, and the
 * CanUse checks read those flags; the handler does not consult these checks itself. Magnet and
 * broom move items into and out of the bar of RcCoSystem, while windmill and lightning act on
 * items still lying in the scene.
 */
#include "modes/triplematch/core/boosts/match_boost_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "economy/core/resource_id.h"
#include "economy/items/item_model.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/screens_port.h"
#include "network/analytics/game_bi_manager.h"

namespace velmora {
namespace {

using State = RcBaseItem::OperStateType;

constexpr std::string_view kStrikeEffect = "RcEfx_VFX_LIGHT";
// The strike shows for its wait and the half second after the item is struck.
constexpr float kStrikeSeconds = 0.65f;

EventDispatcher& Bus() { return EventDispatcher::Instance(); }
TMatchScreensPort& Hud() { return *tripleMatchScreens; }

int LevelNumber() { return RcSystem::LevelCtl ? RcSystem::LevelCtl->LevelData().level : 0; }

// Returns its own list of shared pointers, so a caller may change the items' states while walking
// it. Items flying to the bar, resting in it or already struck are left out, as their state is no
// longer Scene.
std::vector<RcItemPtr> LyingItems() {
  std::vector<RcItemPtr> lying;
  if (!MatchItemSystemTM::HasInstance()) return lying;
  for (const auto& item : MatchItemSystemTM::Instance().Items()) {
    if (item->OperState == State::Scene) lying.push_back(item);
  }
  return lying;
}

}  // namespace

void MatchBoostSystemTM::Init() {
  _listening.Add(TMatchEvents::kItemUse, [this](const BaseEvent& evt) { OnBoostUseEvt(evt); });
}

void MatchBoostSystemTM::Release() { _listening.Clear(); }

// Unlimited use is looked up under the resource id of the boost type, not under the item's own id.
// The other boost types have no unlimited form here.
bool MatchBoostSystemTM::HaveInfinite(const ItemConfig& item) const {
  const ItemModel& items = ItemModel::Instance();
  if (items.IsItemType(item.Id, ItemType::Lighting)) return items.IsUnlimitedItem(ToInt(ResourceId::Lighting));
  if (items.IsItemType(item.Id, ItemType::Clock)) return items.IsUnlimitedItem(ToInt(ResourceId::Clock));
  return false;
}

// Only items that are resources are charged. An item without a resource id, such as one that a
// boost leaving the bar may name, goes straight to its effect.
void MatchBoostSystemTM::OnBoostUseEvt(const BaseEvent& evt) {
  const auto* use = evt.TryAs<GameItemUseEvent>();
  if (!use || !Enable) return;
  ItemModel& items = ItemModel::Instance();
  const auto config = items.GetConfigById(use->itemId);
  if (!config) return;
  if (RcModel::IsHaveResourceId(config->Id)) {
    const bool infinite = HaveInfinite(*config);
    // An unlimited item passes with an empty stock and skips the cost below. Otherwise a failed
    // payment ends the use before any effect has begun.
    if (!items.IsEnough(config->Id, 1) && !infinite) return;
    if (!infinite &&
        !items.Cost(config->Id, 1, ItemChangeReasonArgs(ItemChangeReason::MatchIngame, LevelNumber()), true)) {
      return;
    }
    Bus().DispatchEvent(GameItemChangeEvent(config->Id));
  }
  // The first matching type wins. An item of none of these types starts nothing but is still
  // reported below.
  const auto is = [&](ItemType type) { return items.IsItemType(config->Id, type); };
  if (is(ItemType::Magnet)) {
    UseMagnet(*config);
  } else if (is(ItemType::Broom)) {
    UseBroom(*config);
  } else if (is(ItemType::Windmill)) {
    UseWindmill(*config);
  } else if (is(ItemType::Frozen)) {
    UseFrozen(*config);
  } else if (is(ItemType::Lighting)) {
    UseLighting(*config);
  } else if (is(ItemType::Clock)) {
    UseClock(*config);
  }
  // Builds one "id:count," pair per target, trailing comma included: targets 101 with 3 left and
  // 102 with 6 left give "101:3,102:6,".
  std::string status;
  for (const auto& [id, count] : Hud().HudTargets()) status += fmt::format("{}:{},", id, count);
  const float left = RcSystem::LevelCtl ? RcSystem::LevelCtl->LevelData().LastTimes : 0;
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchItemUsed, LevelNumber(), config->Id,
                                          fmt::format("{}", left), status);
}

// Ranks the targets by where their kind first stands in the bar, then prefers the one needing the
// fewest items to reach a multiple of three. MagnetFits and the Magnet routine both choose through
// here, so they follow the same rule.
void MatchBoostSystemTM::GetMagnetInfo(int& targetId, int& targetCnt) const {
  targetId = targetCnt = 0;
  auto targets = Hud().HudTargets();
  // A kind absent from the bar also gets 0 and so ties with slot 0. The stable sort keeps the
  // HUD's order among ties.
  const auto firstSlot = [](int id) {
    if (!RcCoSystem::HasInstance()) return 0;
    const auto& bar = RcCoSystem::Instance().CollectItems;
    for (int i = 0; i < RcCoSystem::kSlots; ++i) {
      if (bar[i] && bar[i]->Id() == id) return i;
    }
    return 0;
  };
  std::stable_sort(targets.begin(), targets.end(),
                   [&](const auto& a, const auto& b) { return firstSlot(a.first) < firstSlot(b.first); });
  if (targets.empty()) return;
  // Two passes, so a remainder of 1 beats a remainder of 2 wherever it stands. With counts 6, 5
  // and 4 the first pass stops at 4 and pulls one item; with 6 and 5 the second pass stops at 5
  // and pulls two.
  for (const int rest : {1, 2}) {
    for (const auto& [id, count] : targets) {
      if (count % 3 == rest) {
        targetId = id;
        targetCnt = rest;
        return;
      }
    }
  }
  // No target has a remainder, so the first in order gets a whole triple.
  targetId = targets.front().first;
  targetCnt = 3;
}

// Gathers the same items the Magnet routine would pull and asks the bar whether they fit. With
// none of the target's kind lying in the scene the list is empty, which CanCollect refuses.
bool MatchBoostSystemTM::MagnetFits() const {
  int id = 0, count = 0;
  GetMagnetInfo(id, count);
  if (id == 0 || !RcCoSystem::HasInstance()) return false;
  std::vector<RcItemPtr> pull;
  for (const auto& item : LyingItems()) {
    if (item->Id() == id && static_cast<int>(pull.size()) < count) pull.push_back(item);
  }
  return RcCoSystem::Instance().CanCollect(pull);
}

// magnetingPre falls after 200 ms, when the pull is made, while magneting lasts 800 ms longer.
// This check therefore allows another magnet during the tail of the effect, and CanUseMagnet does
// not.
bool MatchBoostSystemTM::CanUseMagnetIgnoreInterval() const { return !magnetingPre && MagnetFits(); }
bool MatchBoostSystemTM::CanUseMagnet(const ItemConfig&) const { return !magneting && MagnetFits(); }

// Needs one to six held items: an empty bar has nothing to return, and a full bar of seven is
// refused too. Items still flying in count, as they already own a slot.
bool MatchBoostSystemTM::CanUseBroom(const ItemConfig&) const {
  if (brooming || !RcCoSystem::HasInstance()) return false;
  const auto& bar = RcCoSystem::Instance().CollectItems;
  const auto held = std::count_if(bar.begin(), bar.end(), [](const RcItemPtr& item) { return item != nullptr; });
  return held >= 1 && held < RcCoSystem::kSlots;
}

bool MatchBoostSystemTM::CanUseFrozen(const ItemConfig&) const { return !frozening && !Hud().IsFrozen(); }

// The routine is given shared ownership of the system and its own copy of the item config, so both
// stay valid across its waits even after the caller has returned.
void MatchBoostSystemTM::UseMagnet(const ItemConfig& item) { StartGlobalRoutine(Magnet(shared_from_this(), item)); }
void MatchBoostSystemTM::UseBroom(const ItemConfig& item) { StartGlobalRoutine(Broom(shared_from_this(), item)); }
void MatchBoostSystemTM::UseWindmill(const ItemConfig& item) { StartGlobalRoutine(Windmill(shared_from_this(), item)); }
void MatchBoostSystemTM::UseFrozen(const ItemConfig& item) { StartGlobalRoutine(Frozen(shared_from_this(), item)); }
void MatchBoostSystemTM::UseLighting(const ItemConfig& item) { StartGlobalRoutine(Lighting(shared_from_this(), item)); }

// Runs without a routine or a flag, so uses may follow one another freely. Unlike magnet, broom,
// windmill and freeze, neither this nor lightning adds to the HUD's boost count.
void MatchBoostSystemTM::UseClock(const ItemConfig& item) {
  RcModel::Instance().PlaySound("Yx_Clock");
  Bus().DispatchEvent(TMatchGameUseBoost(item.Id));
  if (Hud().IsHudOpen()) Hud().AddTime(item.EffectValue1);
}

Routine MatchBoostSystemTM::Magnet(std::shared_ptr<MatchBoostSystemTM> self, ItemConfig item) {
  Bus().DispatchEvent(TMatchGameUseBoost(item.Id));
  Hud().AddUseBoostCount();
  self->magneting = self->magnetingPre = true;
  RcModel::Instance().PlaySound("Yx_Magnet");
  Hud().SetMagnetEffectState(true);
  if (!co_await self->DelayCareDestory(200)) co_return;
  self->magnetingPre = false;
  // The target is chosen after the wait, from the bar and the HUD as they are now, since both may
  // have changed in the meantime.
  int id = 0, count = 0;
  self->GetMagnetInfo(id, count);
  if (id != 0 && RcCoSystem::HasInstance()) {
    std::vector<RcItemPtr> pull;
    for (const auto& lying : LyingItems()) {
      if (lying->Id() == id && static_cast<int>(pull.size()) < count) pull.push_back(lying);
    }
    // Passes hit as false, so items that find no room stay where they lie without bouncing.
    RcCoSystem::Instance().Collect(pull, false, true, 0.2f, Ease::OutQuad);
  }
  if (!co_await self->DelayCareDestory(800)) co_return;
  Hud().SetMagnetEffectState(false);
  self->magneting = false;
}

Routine MatchBoostSystemTM::Broom(std::shared_ptr<MatchBoostSystemTM> self, ItemConfig item) {
  Bus().DispatchEvent(TMatchGameUseBoost(item.Id));
  Hud().AddUseBoostCount();
  self->brooming = true;
  RcModel::Instance().PlaySound("Yx_Broom");
  Hud().SetBroomEffectState(true);
  if (!co_await self->DelayCareDestory(500)) co_return;
  if (MatchItemSystemTM::HasInstance() && RcCoSystem::HasInstance()) {
    MatchItemSystemTM& items = MatchItemSystemTM::Instance();
    items.ResetKeepPositionTimer();
    RcCoSystem& bar = RcCoSystem::Instance();
    // Empties the whole bar, whatever state its items are in. The slot is cleared before its item
    // is sent back, and the Scene state lets magnet, windmill and lightning find the item again.
    for (int slot = 0; slot < RcCoSystem::kSlots; ++slot) {
      const RcItemPtr back = std::exchange(bar.CollectItems[slot], nullptr);
      if (!back) continue;
      back->Retract(slot, items.Random());
      back->OperState = State::Scene;
      // Gives back the count that Collect took with its -1 when the item left the pile.
      Bus().DispatchEvent(MatchTripleEvent(back->Id(), 1));
    }
    // Sent once, after all slots are empty, so listeners hear the final count and the bar may be
    // reported full again.
    bar.SendItemChangeEvent();
  }
  if (!co_await self->DelayCareDestory(2500)) co_return;
  Hud().SetBroomEffectState(false);
  self->brooming = false;
}

// Shuffles the lying items at once; the wait afterwards merely holds the effect and the flag for a
// second. Items in the bar are not touched.
Routine MatchBoostSystemTM::Windmill(std::shared_ptr<MatchBoostSystemTM> self, ItemConfig item) {
  Bus().DispatchEvent(TMatchGameUseBoost(item.Id));
  Hud().AddUseBoostCount();
  self->windmilling = true;
  RcModel::Instance().PlaySound("Yx_Wind");
  Hud().SetWindmillEffectState(true);
  if (MatchItemSystemTM::HasInstance()) {
    for (const auto& lying : LyingItems()) lying->Shuffle(MatchItemSystemTM::Instance().Random());
  }
  if (!co_await self->DelayCareDestory(1000)) co_return;
  Hud().SetWindmillEffectState(false);
  self->windmilling = false;
}

Routine MatchBoostSystemTM::Frozen(std::shared_ptr<MatchBoostSystemTM> self, ItemConfig item) {
  Bus().DispatchEvent(TMatchGameUseBoost(item.Id));
  Hud().AddUseBoostCount();
  self->frozening = true;
  RcModel::Instance().PlaySound("Yx_Freeze");
  if (Hud().IsHudOpen()) Hud().FrozenTime(item.EffectValue1);
  // EffectValue1 is in seconds and the wait in milliseconds, so a value of 10 holds the flag for
  // 10000 ms, as long as the freeze handed to the HUD.
  if (!co_await self->DelayCareDestory(item.EffectValue1 * 1000)) co_return;
  self->frozening = false;
}

// Chooses all its victims before the first wait, then strikes them one by one. Boost items and the
// level's target kinds are spared, so what it removes does not count toward the goal.
Routine MatchBoostSystemTM::Lighting(std::shared_ptr<MatchBoostSystemTM> self, ItemConfig item) {
  Bus().DispatchEvent(TMatchGameUseBoost(item.Id));
  std::vector<RcItemPtr> candidates;
  for (const auto& lying : LyingItems()) {
    if (lying->Cfg().BoosterId == 0) candidates.push_back(lying);
  }
  std::vector<int> targets;
  if (RcSystem::LevelCtl && RcSystem::LevelCtl->LevelData().LayoutTMCfg) {
    targets = RcSystem::LevelCtl->LevelData().LayoutTMCfg->TargetItemId;
  }
  std::vector<int> decoys;
  // Lists each non-target kind once, in the order first met. Without a level layout there are no
  // targets, and all candidate kinds qualify.
  for (const auto& candidate : candidates) {
    const int id = candidate->Id();
    if (std::find(targets.begin(), targets.end(), id) == targets.end() &&
        std::find(decoys.begin(), decoys.end(), id) == decoys.end()) {
      decoys.push_back(id);
    }
  }
  // One triple of each decoy kind a pass, until the boost's count of triples is reached.
  std::vector<RcItemPtr> struck;
  const int passes = static_cast<int>(candidates.size()) / 3;
  // Counts from 1, so EffectValue1 is the number of triples taken. With a value of 3, six of kind
  // A and three of kind B, the first pass takes A and B, the second takes A again, and group
  // reaches 4 and stops both loops.
  int group = 1;
  for (int pass = 0; pass < passes && group <= item.EffectValue1; ++pass) {
    for (const int id : decoys) {
      std::vector<RcItemPtr> three;
      for (const auto& candidate : candidates) {
        if (candidate->Id() == id && three.size() < 3) three.push_back(candidate);
      }
      // Fewer than three left of a kind are spared, so that lightning removes whole triples.
      if (three.size() < 3) continue;
      for (const auto& chosen : three) {
        // Marking the item now, before any strike is shown, keeps other boosts from picking it
        // during the waits. Erasing it from the candidates lets the next pass find a fresh three.
        chosen->OperState = State::Exploded;
        std::erase(candidates, chosen);
        struck.push_back(chosen);
      }
      if (++group > item.EffectValue1) break;
    }
  }
  // An item takes 150 ms before its hit and 100 ms after it, so three triples last 2.25 seconds.
  for (const auto& chosen : struck) {
    RcModel::Instance().PlaySound("Yx_Lighting");
    Ref<Node> strike;
    if (MatchEnvSystemTM::HasInstance() && chosen->obj()) {
      strike = MatchEnvSystemTM::Instance().ShowEffectOnUi(kStrikeEffect, chosen->obj()->Position(), kStrikeSeconds);
    }
    if (!co_await self->DelayCareDestory(150)) {
      if (strike) strike->Destroy();
      co_return;
    }
    // The callback holds the item by shared pointer until it is collected, and checks for the item
    // system because that may be gone by then.
    chosen->Lightinged([chosen] {
      if (MatchItemSystemTM::HasInstance()) MatchItemSystemTM::Instance().CollectItem(chosen);
    });
    if (!co_await self->DelayCareDestory(100)) co_return;
  }
}

}  // namespace velmora
