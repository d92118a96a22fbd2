/*
 * Passes the events of a level, of the way home and of the shop on to the activities concerned.
 * ActiveActivity gathers the participants as a level starts, and questions about one kind of
 * activity first check with levelActivities that it is in the level. Where that check fails they
 * answer false or null or do nothing, so callers need not know which activities are running.
 * Purchases and energy offers go straight to ActivityManager, and home entries and quit tips come
 * from slots that the activities fill.
 */
#include "liveops/core/activities/activity_helper.h"

#include "framework/core/coroutine_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/ports.h"
#include "proto/velmora_bi.pb.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_manager.h"

namespace velmora::ActivityHelper {
namespace {

// Only these ever take part in a level.
constexpr std::string_view kLevelActivities[] = {
    ActivityTypes::LevelRush,
    ActivityTypes::CollectRoom,
    ActivityTypes::Rank,
    "OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS",
    "OPS_EVENT_TYPE_ACTIVITY_BATTLE_CATPASS",
    "OPS_EVENT_TYPE_ACTIVITY_BULLS_EYE",
    "OPS_EVENT_TYPE_ACTIVITY_AIRSHIP_RACE",
    "OPS_EVENT_TYPE_ACTIVITY_MUSHROOM",
    "OPS_EVENT_TYPE_ACTIVITY_STREAK_BALLON",
    "OPS_EVENT_TYPE_ACTIVITY_STREAK_SEABED",
    "OPS_EVENT_TYPE_ACTIVITY_GOLF_VS",
};

// A level can be started from these.
constexpr std::string_view kWindowsClosedForLevel[] = {
    "UI/Activities/LevelRush/UIPopupLevelRushMain",          "UI/Activities/EndlessTreasure/EndlessTreasureMain",
    "UI/Activities/EndlessMusic/Prefabs/UIEndlessMusicMain", "UI/Activities/Endless2Sea/Prefabs/UIEndless2SeaMain",
    "UI/Activities/CollectionRoom/UICollectionRoomHelp",
};

// Asks about the level being played, which is not the same as the activity being open now: its
// time may run out in the middle of a level.
bool IsInLevel(const char* type) { return levelActivities->IsActive(type); }

// A name whose slot is empty is passed over, so the result holds just the entries that can be
// built. A factory already there under the same type is replaced.
void AddFactories(const Slots<HomeEntryFactory>& entries, HomeEntryFactories& factories) {
  for (const std::string& type : entries.Names()) {
    if (const HomeEntryFactory* factory = entries.Find(type)) factories[type] = *factory;
  }
}

}  // namespace

void ActiveActivity(OrderedMap<std::string, ActivityEntityBase*>& activityData, LevelEnum levelEnum) {
  for (const std::string_view type : kLevelActivities) {
    // The collection room joins its own kind of level and no other, even while it is open.
    if (type == ActivityTypes::CollectRoom && levelEnum != LevelEnum::ActivityCollect) continue;
    // Find gives null for a type that is not registered, and an activity that sits this level out
    // returns an empty key; neither is added.
    ActivityEntityBase* activity = ActivityManager::Instance().Find(std::string(type));
    if (const std::string key = activity ? activity->ActiveActivityGuid() : ""; !key.empty())
      activityData[key] = activity;
  }
}

void CloseUIForGotoGame() {
  UIManager& windows = UIManager::Instance();
  for (const std::string_view path : kWindowsClosedForLevel) {
    if (windows.GetOpenedWindowByPath(path)) windows.CloseWindow(path);
  }
}

// Goes by the current room and not by the level's participants, so the background also shows
// outside a level.
std::shared_ptr<const Sprite> GetActivityBg() {
  return collectRoomActivity->IsActiveRoom(biRooms->CurRoomId()) ? collectRoomActivity->GetMapBg() : nullptr;
}

bool CheckTileCollect(const std::vector<std::shared_ptr<M3Item>>& m3Items) {
  return IsInLevel(ActivityTypes::Rank) && rankActivity->CheckTileCollect(m3Items);
}

std::shared_ptr<Layout> GetActivityCollectFly() {
  return IsInLevel(ActivityTypes::Rank) ? rankActivity->GetTileCollectFlyEffect() : nullptr;
}

bool IsLastPlayedLevel(int levelId) {
  return IsInLevel(ActivityTypes::CollectRoom) && collectRoomActivity->IsLastPlayedLevel(levelId);
}

bool ShowGameFailedUI(QuitEnum quitEnum, FailUIEnum uIEnum) {
  // The rank's own screen is decided here alone: if the rank is not in the level the answer is
  // false, and the collection room is not tried.
  if (uIEnum == FailUIEnum::ActivityRank)
    return IsInLevel(ActivityTypes::Rank) && rankActivity->ShowGameFailedUI(quitEnum);
  return uIEnum == FailUIEnum::ActivityCollect && IsInLevel(ActivityTypes::CollectRoom) &&
         collectRoomActivity->ShowGameFailedUI(quitEnum);
}

// The tip is looked up by the name of its enum value, so an activity must fill the slot of exactly
// that name. An empty slot counts as not shown.
bool ShowQuitTipUI(QuitTipUIEnum quitTipUIEnum, QuitEnum quitEnum, FailUIEnum failUIEnum) {
  const auto* tryShow = activityQuitTips.Find(EnumName(quitTipUIEnum));
  return tryShow && (*tryShow)(quitEnum, failUIEnum);
}

void ShowGameVictoryUI(UIWindow& uiWin) {
  if (IsInLevel(ActivityTypes::LevelRush)) levelRushActivity->ShowGameVictoryUI(uiWin);
}

void HandleLevelInfoBiData(proto::BiEventVelmora_LevelInfo& levelInfo, int rankScore) {
  // The score is added as the next free parameter, so a value added before this call shifts its
  // position.
  if (IsInLevel(ActivityTypes::Rank) && levelInfo.level_result() == "pass") {
    levelInfo.add_params(std::to_string(rankScore));
  }
}

Routine ActivityCollect() {
  constexpr float kPauseSeconds = 0.3f;
  // Leaves without the closing pause when a guide is showing or no activity was in the level.
  if (homeScene->IsShowingGuide() || !levelActivities->AnyActive()) co_return;

  if (IsInLevel(ActivityTypes::Rank)) {
    // The flight can go on after the rank's routine has returned, so its end is reported through
    // this flag. The callback holds a share of it, which keeps it valid however late the call
    // comes. The rank must make that call on each path, or the loop below waits forever.
    const auto finished = std::make_shared<bool>(false);
    co_await CoroutineManager::Run(rankActivity->ActivityCollect([finished] { *finished = true; }));
    while (!*finished) co_await EndOfFrame();
  }
  co_await Seconds(kPauseSeconds);
}

void RegisterRightHomeUICreateFunc(HomeEntryFactories& btnCreateDict) { AddFactories(rightHomeEntries, btnCreateDict); }

void RegisterLeftHomeUICreateFunc(HomeEntryFactories& btnCreateDict) { AddFactories(leftHomeEntries, btnCreateDict); }

void OnPurchased(int shopId) { ActivityManager::Instance().OnPurchased(shopId); }

int GetUnlockCollectRoomLevel() { return collectRoomActivity->UnlockLevel(); }

void PopEnergyActivity() { ActivityManager::Instance().PopEnergyActivity(); }

}  // namespace velmora::ActivityHelper
