#pragma once

#include <string>

#include "app/guide/guide_sub_system.h"
#include "configs/global_config_manager.h"
#include "economy/wallet/user_data.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_events.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/storage_m3_game.h"
#include "support/live_test.h"
#include "ui/interface.h"

namespace velmora {

// The battle pass with its built-in configuration, a player who may take part, and a server clock to move.
class PassTest : public LiveTest {
 protected:
  static constexpr int64_t kHour = 3'600'000;
  static constexpr int64_t kOpen = 14 * 24 * kHour, kRewardTime = 2 * 24 * kHour;

  PassTest() {
    LaunchSubSystem<UserData>();
    LaunchSubSystem<GuideSubSystem>();
    StartInterface("en");
    // As at start-up: the registry is made, and the passes hear of payments, before any list comes.
    ActivityManager::Instance();
    pass.ConfigModule().InitConfig(std::nullopt, {});
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);
    SetServerClock(kHour);
  }

  // A season that starts at `start` milliseconds of the server's clock.
  void ListSeason(const std::string& id, int64_t start = kSeasonStart, const PassTraits& traits = kBattlePass) {
    proto::SGetResActivities list;
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(id);
    entry.set_activity_type(std::string(traits.activityType));
    entry.set_start_time(start);
    entry.set_end_time(start + kOpen);
    entry.set_reward_end_time(start + kOpen + kRewardTime);
    ActivityManager::Instance().ParseActivityServerData(list);
    Step(2);
  }

  // Since the first season's start.
  static void SetServerClock(int64_t sinceStart) { APIManager::Instance().SaveServerTime(kSeasonStart + sinceStart); }

  static void Win(std::string_view event = Game::M3GameEvent::M3_GAME_NORMAL_VICTORY) {
    Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(event);
  }

  // As the shop announces a payment.
  static void Pay(int shopId) {
    const auto row = GlobalConfigManager::Instance().GetTableShopByID(shopId);
    EventDispatcher::Instance().DispatchEventImmediately(EventEnum::OnIAPItemPaid, {row, nullptr, nullptr});
  }

  int Count(std::string_view event) {
    auto counter = std::make_shared<int>(0);
    EventDispatcher::Instance().AddEventListener(event, [counter] { ++*counter; });
    counters.push_back(counter);
    return static_cast<int>(counters.size()) - 1;
  }
  int Counted(int counter) const { return *counters[counter]; }

  StorageBattlePassActivity& Record() { return pass.StorageBattlePass(); }

  static constexpr int64_t kSeasonStart = 1'750'000'000'000;
  static constexpr int kGoldPassShopRow = 2903;
  PassActivity& pass = PassActivity::Of(kBattlePass);
  std::vector<std::shared_ptr<int>> counters;
};

}  // namespace velmora
