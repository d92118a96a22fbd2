/*
 * Runs the screw mode's once-a-second work from a single repeating timer task. Init sets up the
 * timer and then the modules behind their ports; each Tick updates the data and then dispatches
 * the second's event, so listeners read values already brought up to date.
 */
#include "modes/screw/screens/home/module_manager.h"

#include "engine/core/log.h"
#include "engine/timing/clock.h"
#include "framework/events/event_dispatcher.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/shop_records.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"

namespace velmora::ScrewScripts {

void ModuleManager::Init() {
  InitTimer();
  CommonModuleInit();
  ActivityModuleInit();
}

void ModuleManager::InitTimer() {
  // Init can run repeatedly, so the old task is disposed first; otherwise two tasks would tick in
  // the same second. Without a timer no task is made.
  if (mTimerTask) mTimerTask->Dispose();
  mTimerTask = nullptr;
  if (Framework::Timer* timer = GameGlobal::Timer())
    mTimerTask =
        timer->Register(1, {.ignoreTimeScale = true, .loopCount = -1, .onComplete = Bind(this, &ModuleManager::Tick)});
}

void ModuleManager::CommonModuleInit() {
  screwDailyModules->InitDailySign();
  screwWeeklyChallenge->Init();
  screwDailyModules->InitWheel();
}

void ModuleManager::UpdateData() {
  screwDailyModules->UpdateDailySign();
  screwWeeklyChallenge->UpdateData();

  StorageSMPushPackData& packs = StorageManager::GetStorage<StorageSMHome>()->PushPackData();
  const int64_t now = Clock::UnixSeconds();
  ShopModel::KeepNewcomerTimesWithinTheirLengths(now);
  // For both newcomer times 0 means not set. If a group ends at 1000 and its PackCd is 600, the
  // tick at 1000 clears the end and sets the recalculation to 1600; the tick at 1600 picks the
  // current group and zeroes the counters. Comparing with >= also catches a time passed between
  // ticks.
  if (packs.ReCalcGroupTime_Newcomer() != 0 && now >= packs.ReCalcGroupTime_Newcomer()) {
    packs.SetCurGroup_Newcomer(AdConfigHandle::Instance().GetSMPackPushCurrentGroup());
    packs.SetReCalcGroupTime_Newcomer(0);
    packs.SetGroupEndTime_Newcomer(0);
    packs.SetCurGroupShowIndex_Newcomer(0);
    packs.SetCurShopItemIDShowTimes(0);
    Log::Error("[新手礼包]---------->>>>>>>>>>触发分组改变，重置数据 ，CurGroupShowIndex_Newcomer：{}",
               packs.CurGroupShowIndex_Newcomer());
    return;
  }
  if (packs.GroupEndTime_Newcomer() != 0 && now >= packs.GroupEndTime_Newcomer()) {
    packs.SetGroupEndTime_Newcomer(0);
    if (const auto row = AdConfigHandle::Instance().GetSMPackPush(packs.CurGroup_Newcomer()))
      packs.SetReCalcGroupTime_Newcomer(now + row->PackCd);
  }
}

void ModuleManager::Tick() {
  UpdateData();
  EventDispatcher::Instance().DispatchEvent(kSecondEvent);
}

void ModuleManager::OnDispose() {
  if (mTimerTask) mTimerTask->Dispose();
  mTimerTask = nullptr;
}

}  // namespace velmora::ScrewScripts
