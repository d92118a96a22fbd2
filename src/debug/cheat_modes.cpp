/*
 * Fills the option table with the entries for the triple match mode, the ASMR mode and the
 * mushroom activity. Building the table only stores labels and lambdas; records, models and events
 * are touched when a tester presses a button. Some buttons write straight into stored records
 * through references, while others go through a model or raise an event and leave the effect to
 * its handlers. Numbers typed in the panel land in fields of CheatOptions, and the buttons that
 * need them capture this and read the field at press time.
 */
#include <memory>

#include "debug/asmr_commands.h"
#include "debug/cheat_options.h"
#include "economy/items/item_model.h"
#include "framework/events/event_dispatcher.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/meta/revive/revive_gift_pack.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "network/api_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "storage/records/home_records.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/tile_feature_records.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// Hands back a reference, so a setter called on the result changes the shared activity record
// itself and not a copy.
StorageActivity& TMRoot() { return ActivityEntityBase::ActivityStorageData(); }

// Writes nothing to the weekly record; the count travels in the event, and what it changes is up
// to the handlers.
void DispatchWeeklyItems(int count) {
  EventDispatcher::Instance().DispatchEvent(std::make_shared<RcWeeklyChaAddCoCotEvt>(count));
}

}  // namespace

void CheatOptions::AddTripleMatch() {
  // These are constexpr, so a lambda that needs just the value can use them without a capture,
  // long after this method has returned.
  constexpr int kTMCash = 50001, kTMTicket = 50002, kTMStar = 50003;
  constexpr int kBoosters[] = {50010, 50011, 50012, 50013, 50014, 50015};
  constexpr int kBuffSeconds = 30;
  constexpr int kGuideGroup = 10068;

  Button(tmatch, "周挑战直接获得10个收集物", "周挑战-直接获得10个收集物", [] { DispatchWeeklyItems(10); });
  Button(tmatch, "周挑战直接获得100个收集物", "周挑战-直接获得100个收集物", [] { DispatchWeeklyItems(100); });
  Button(tmatch, "设置buff剩余时间为30秒", "周挑战-设置buff剩余时间为30秒", [] {
    const int id = TMatchWeeklyChallengeModel::kBuffItemId;
    auto& items = TMRoot().Items();
    // The entry must exist before items[id] is dereferenced below, so a player who never had the
    // buff gets an empty one with count 0 first.
    if (!items.ContainsKey(id)) {
      auto buff = std::make_shared<StorageItemData>();
      buff->SetId(id);
      buff->SetCount(0);
      buff->SetTimestamp(0);
      items.Add(id, buff);
    }
    // The end time is the server's present time plus 30 * 1000 = 30000, which means the stamp is
    // in milliseconds. It replaces the old stamp, so a longer buff is cut to 30 seconds too. The
    // int64_t keeps the product in 64 bits.
    items[id]->SetTimestamp(APIManager::Instance().GetServerTime() + int64_t{kBuffSeconds} * 1000);
    // Raised after the stamp is written, so handlers that read the record find the new end time.
    EventDispatcher::Instance().DispatchEvent(WeeklyChallengeController::kStateResetEvent);
  });
  // Puts the weekly record on its last step with the earlier ones counted as claimed. With three
  // rewards that need 10, 20 and 30 items, the level becomes 3, the claim count 2 and the
  // collected number 10 + 20 = 30.
  Button(tmatch, "重置到最后一级", "周挑战-重置到最后一级", [] {
    const TMatchWeeklyChallengeModel week;
    const auto rewards = week.GetCurWeekRewards();
    const int steps = static_cast<int>(rewards.size());
    int collected = 0;
    // Stops one short of the end: the last reward's own requirement is left out, so that step
    // still has to be played or filled with the collect buttons.
    for (int k = 0; k + 1 < steps; ++k) collected += rewards[k]->CollectNum;
    // The model object is a local, but this reference leads to the stored record, so the three
    // setters outlast the lambda.
    StorageWeeklyChallenge_TM& record = week.storage();
    record.SetCurLevel(steps);
    record.SetCurClaimCnt(steps - 1);
    record.SetCurCollectItemNum(collected);
  });
  // Spends each booster's whole count through the item model. The capture is needed because the
  // range-for binds a reference to the array, which a constexpr value alone does not cover.
  Button(tmatch, "清空道具", "清空道具", [kBoosters] {
    ItemModel& items = ItemModel::Instance();
    for (const int id : kBoosters) items.Cost(id, items.GetNum(id));
  });
  // Reads the total and adds 20 to it, so presses add up: 15 becomes 35, then 55. This is the
  // chest's own counter, apart from the star item granted by the next button.
  Button(tmatch, "星星宝箱20", "星星宝箱+20", [] {
    StorageStarChest_TM& chest = TMRoot().StarChestTM();
    chest.SetTotalStars(chest.TotalStars() + 20);
  });
  Button(tmatch, "添加星星", "添加星星", [] { ItemModel::Instance().PayAndGet(kTMStar, 10, {}, true); });
  Button(tmatch, "当前关卡直接胜利", "当前关卡直接胜利",
         [] { EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTargetFinish); });
  Button(tmatch, "添加TM钞票", "添加TM钞票", [] { ItemModel::Instance().PayAndGet(kTMCash, 1000); });
  // Paying a negative amount is refused here: the whole count is spent instead.
  Button(tmatch, "TM钞票清0", "TM钞票清0",
         [] { ItemModel::Instance().Cost(kTMCash, ItemModel::Instance().GetNum(kTMCash)); });
  Button(tmatch, "添加门票", "添加门票", [] { ItemModel::Instance().PayAndGet(kTMTicket, 10); });
  Button(tmatch, "清空门票", "清空门票(体力)", [kTMTicket] {
    auto& items = TMRoot().Items();
    // With no ticket entry there is nothing to empty, and the lines below would dereference a
    // missing item.
    if (!items.ContainsKey(kTMTicket)) return;
    // The stamp moves to the present server time along with the zero count, so no older time stays
    // behind on the emptied entry.
    items[kTMTicket]->SetTimestamp(APIManager::Instance().GetServerTime());
    items[kTMTicket]->SetCount(0);
  });
  Button(tmatch, "设置关卡IDjia", "设置关卡ID +1", [] { TMRoot().SetMainLevel(TMRoot().MainLevel() + 1); });
  Button(tmatch, "设置关卡IDjian", "设置关卡ID -1", [] {
    const int level = TMRoot().MainLevel() - 1;
    TMRoot().SetMainLevel(level < 0 ? 1 : level);
  });
  Button(tmatch, "清空累充礼包存档", "清空累充礼包存档",
         [] { Activity::RcRechargeGiftPack::Model::Instance().DebugClearCurrentStorage(); });
  Button(tmatch, "清除复活礼包存档", "清除复活礼包存档", [] { TMatchReviveModel::Instance().DebugReset(); });
  // Guide progress sits in three places, and all three are wiped together: the whole set of
  // finished guides, the data of one guide group, and a special flag.
  Button(tmatch, "TM_Tool1", "清除TM引导", [kGuideGroup] {
    TMRoot().Guide().GuideFinished().Clear();
    TMRoot().GuideData().Remove(kGuideGroup);
    TMRoot().SpecialFlag().Remove("TMatchGuide");
  });
  Button(tmatch, "战令重置活动", "战令-重置活动", [] {
    RcBattlePass::Model& pass = RcBattlePass::Model::Instance();
    // New storage is made only while the pass reports itself active; otherwise the press does
    // nothing.
    if (pass.IsActivityActive(true)) pass.DebugNewStorage();
  });
}

void CheatOptions::AddAsmr() {
  Field(Asmr, "AsmrLevelIdx", "AsmrLevelIdx", asmrLevelIdx);
  // The index is read when the button is pressed, not when the table is built, so it is whatever
  // the field above was last set to.
  Button(Asmr, "EnterAsmrLevel", "进入Asmr关卡", [this] { AsmrCommands::EnterAsmrLevel(asmrLevelIdx); });
  Button(Asmr, "FinishAsmrLevel", "完成当前关卡", AsmrCommands::FinishAsmrLevel);
  Button(Asmr, "UnLockAllAsmrLevel", "解锁全部ASMR关卡", [] {
    constexpr int kPastEveryUnlock = 170;
    ASMR::Model::Instance().DebugUnlockAllLevel();
    // Unlocking in the ASMR model is paired with a jump of the level group to 170, so both systems
    // move forward in one press.
    LevelGroupSystem::Instance().DebugJumpLevel(kPastEveryUnlock);
    HideDebugPanel();
  });
  Button(Asmr, "ClearInstallVersion", "ClearOverInstallVersion",
         [] { ASMR::Model::Instance().DebugOverInstallClearVersion(); });
  Button(Asmr, "SetAsmrTimeScaleLevel", "加速,点一次翻倍一次", AsmrCommands::SetAsmrTimeScaleLevel);
  Button(Asmr, "ReSetAsmrTimeScaleLevel", "还原速度", AsmrCommands::ReSetAsmrTimeScaleLevel);
  Button(Asmr, "ClearnAsmrGuide", "清空医美大厅引导", [] {
    auto& finished = StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished();
    // Removes just these two keys, so other finished guides in the home record stay finished. A
    // key that is absent is skipped.
    for (const char* guide : {"GUIDE_48", "GUIDE_49"}) {
      if (finished.ContainsKey(guide)) finished.Remove(guide);
    }
  });
  Button(Asmr, "CheckAsmrTimeline", "检查Timeline一致性", [] { AsmrCommands::CheckAsmrTimeline(); });
  Button(Asmr, "CheckAsmrTimelineLoop", "检查Timeline不循环", [] { AsmrCommands::CheckAsmrTimelineLoop(); });
  Button(Asmr, "ClearnAsmrST", "清空医美存档", [] { AsmrCommands::ClearnAsmrST(/*endEffectToo=*/true); });
  Button(Asmr, "ReSetCg", "重置Cg",
         [] { StorageManager::GetStorage<StorageM3Game>()->Asmr().SetIsBeginAniEnd(false); });
  Button(Asmr, "ReSetAsmrFinishEffect", "重置完成特效开关",
         [] { StorageManager::GetStorage<StorageM3Game>()->Asmr().SetIsShowEndEffect(false); });
}

// Apart from the other activities: its reward states share a name with the passes'.
void CheatOptions::AddMushroom() {
  Field(Mushroom, "MushroomPassCount", "通关数", MushroomPassCount);
  Button(Mushroom, "MushroomSetPassCount", "设置通关数", [this] {
    HideDebugPanel();
    ActivityMushroomManager::Instance().SetPassCount(MushroomPassCount);
  });
  // Spelled out by hand because the helpers cover buttons, whole numbers, switches and texts, but
  // not floats. The setter expects the variant to hold a float; std::get throws on any other type.
  // Range and Increment only record limits on the option, and the setter stores what it is given
  // without clamping.
  Add({.member = "MushroomProgressValue",
       .category = std::string(Mushroom),
       .label = "当前进度(0-1)",
       .kind = OptionKind::Float,
       .get = [this] { return OptionValue(MushroomProgressValue); },
       .set = [this](const OptionValue& value) { MushroomProgressValue = std::get<float>(value); }})
      .Range(0, 1)
      .Increment(0.1);
  Button(Mushroom, "MushroomSetProgress", "当前进度", [this] {
    // The panel is hidden before the manager is called, as in the other mushroom buttons, so it is
    // out of the way of whatever the call puts on screen.
    HideDebugPanel();
    ActivityMushroomManager::Instance().SetFromVale(MushroomProgressValue);
  });
  Button(Mushroom, "MushroomClear", "重置活动", [] {
    HideDebugPanel();
    ActivityMushroomManager::Instance().ResetAll();
  });
  Button(Mushroom, "MushroomShowMainUi", "ShowMainUi", [] {
    HideDebugPanel();
    ActivityMushroomManager::Instance().ShowUI();
  });
}

}  // namespace velmora
