/*
 * Routes questions and events about the current level to the system that runs it: the level
 * groups, the daily or new challenge, a dungeon or the collect room. The level's kind picks the
 * source for ids, names, coins and keys, with the level groups or the config table as the
 * fallback. The start, win and loss of a level are passed on to several listeners at once. After a
 * loss, ShowGameFailedUI walks a chain of windows, one for each call, and shownFailWindows
 * remembers how far it got.
 */
#include "game/tile/progress/level_data_helper.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include "app/ports.h"

#include "configs/m3_config_manager.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_tweens.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/ports.h"
#include "game/tile/props/dungeon_seats.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_helper.h"
#include "network/kept_claims.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora::LevelDataHelper {
namespace {

constexpr char kFailedWindow[] = "UIGame/UIGameFailed";
constexpr char kGoldFailedWindow[] = "UIGame/UIGameGoldLevelFailed";

// The failure windows that the present chain has shown.
std::set<FailUIEnum> shownFailWindows;

StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }
LevelDataModel& Level() { return LevelDataModel::Instance(); }
LevelGroupSystem& Groups() { return LevelGroupSystem::Instance(); }
bool IsCollectRoomLevel() { return Level().IsLevelEnum(LevelEnum::ActivityCollect); }

bool ShowLostGold(QuitEnum quit, bool timedOut) {
  const auto& run = Level().LevelRuntime;
  // The insert stands last, so the window is marked as shown just when there was gold to lose, and
  // a second visit in the same chain stops here.
  if (!run || run->CollectGoldenCount < 1 || !shownFailWindows.insert(FailUIEnum::Gold).second) return false;
  UIManager::Instance().OpenWindow(kGoldFailedWindow, {quit, timedOut});
  return true;
}

bool ShowActivityLoss(QuitEnum quit) {
  for (const FailUIEnum window : {FailUIEnum::ActivityCollect, FailUIEnum::ActivityRank}) {
    // A window that declines to open is not marked, so the next step of the chain asks it again.
    if (shownFailWindows.contains(window) || !ActivityHelper::ShowGameFailedUI(quit, window)) continue;
    shownFailWindows.insert(window);
    return true;
  }
  return false;
}

bool ShowQuitWarning(FailUIEnum after) {
  if (std::ssize(quitTipUIShowList) > quitTipUIShowLimit) return false;
  for (const QuitTipUIEnum warning : {QuitTipUIEnum::WinStreak, QuitTipUIEnum::BullsEye}) {
    if (std::ranges::count(quitTipUIShowList, warning) > 0) continue;
    if (!ActivityHelper::ShowQuitTipUI(warning, QuitEnum::ForceQuit, after)) continue;
    // Unlike shownFailWindows, this list is not cleared when a chain starts, so a warning can stay
    // spent across chains.
    quitTipUIShowList.push_back(warning);
    return true;
  }
  return false;
}

ResList RewardBoxOfLevel() {
  constexpr int kNewChallengeKeys = 100;

  if (Level().IsLevelEnum(LevelEnum::ChallengeNew)) return {{ResourceId::Key, kNewChallengeKeys}};
  ResList rewards;
  // Other kinds of level have no box and get an empty list.
  if (!Level().IsLevelEnum(LevelEnum::Challenge)) return rewards;
  for (const auto& [resource, amount] : dailyChallengeLevels->OpenRewardBoxInGame())
    rewards.emplace_back(resource, amount);
  return rewards;
}

}  // namespace

void BeginPlayLevel(int levelId) {
  Groups().BeginPlayLevel(levelId);
  dailyChallengeLevels->BeginPlayLevel(levelId);
}

// The listeners are told whatever kind of level was won, each dungeon included; whether the win
// concerns them is not decided here.
void LevelComplete() {
  Groups().LevelComplete();
  dailyChallengeLevels->LevelComplete();
  for (const DungeonDescription& dungeon : kDungeons) (**dungeon.levels).LevelComplete();
  newChallengeLevels->LevelComplete();
  for (ActivityEntityBase* activity : Level().ActiveActivityData().Values()) activity->LevelComplete();
}

void LevelFail() {
  Groups().LevelFail();
  dailyChallengeLevels->LevelFail();
  for (ActivityEntityBase* activity : Level().ActiveActivityData().Values()) activity->LevelFail();
}

// Passes the reason to the activities alone; the overload without one also tells the level groups
// and the daily challenge.
void LevelFail(QuitEnum quit) {
  for (ActivityEntityBase* activity : Level().ActiveActivityData().Values())
    activity->LevelFail(static_cast<int>(quit));
}

void CheckTileCollect(const std::vector<std::shared_ptr<M3Item>>& items) {
  if (!Level().IsCollectReward) ActivityHelper::CheckTileCollect(items);
}

// Asks about the room, while IsCollectRoomLevel asks about the kind of the level being played.
bool IsInCollectRoom() { return homeRoom->IsCollectRoomCur(); }

int GetCurLevelID() { return IsCollectRoomLevel() ? collectRoomLevels->GetCurLevelID() : Groups().GetCurLevelID(); }

int CurrentLevelGroup() {
  return IsCollectRoomLevel() ? collectRoomLevels->CurrentLevelGroup() : Groups().CurrentLevelGroup();
}

int GetFailedCount() {
  // The sign is dropped, so -3 and 3 both answer 3.
  return std::abs(IsCollectRoomLevel() ? collectRoomLevels->GetFailedCount() : Profile().LastLevelRet());
}

bool IsLastPlayLevel(int levelId) {
  return IsCollectRoomLevel() ? ActivityHelper::IsLastPlayedLevel(levelId) : levelId == Profile().LastPlayedLevel();
}

// Not a mere query: when it answers true, the notice has already been asked for.
bool IsArriveMaxLevel() {
  if (!IsInCollectRoom() || !collectRoomLevels->IsReachLevelMax()) return false;
  collectRoomLevels->ShowArrivedAtMaxLevel();
  return true;
}

int GetWinCoins() {
  if (Level().IsCollectReward) return 0;
  // Dungeons come before the switch, whose default would pay them the ordinary coins.
  if (const DungeonLevelsPort* dungeon = DungeonLevelsOf(Level().levelEnum)) return dungeon->GetSettlementRewards();
  switch (Level().levelEnum) {
    case LevelEnum::Challenge: return dailyChallengeLevels->GetWinCoin();
    case LevelEnum::ChallengeNew: return newChallengeLevels->GetWinCoin();
    case LevelEnum::ActivityCollect: return collectRoomLevels->GetWinCoins();
    default: return M3ConfigManager::Instance().GetNumValue("WinCoin");
  }
}

int GetWinKeys() {
  if (Level().IsCollectReward || Level().IsDungeonLevel()) return 0;
  switch (Level().levelEnum) {
    case LevelEnum::Challenge: return dailyChallengeLevels->GetWinKeys();
    case LevelEnum::ChallengeNew: return newChallengeLevels->GetWinKeys();
    case LevelEnum::ActivityCollect: return collectRoomLevels->GetWinKeys();
    default: return M3ConfigManager::Instance().GetNumValue("WinToken");
  }
}

// Answers the id of the key resource, not an amount.
int GetCurRoomKey() { return IsCollectRoomLevel() ? homeRoom->CurRoomKey() : ToInt(ResourceId::Key); }

void NoteWinnings(int resourceId, int amount) {
  auto& winnings = Profile().WinResData();
  // Adds to what is there: 30 after 20 leaves 50.
  winnings.Set(resourceId, winnings.ValueOr(resourceId) + amount);
}

int GetActivityCollect() { return IsCollectRoomLevel() ? collectRoomLevels->GetCollectCount() : 0; }

std::string GetLevelIdString() {
  if (Level().IsLevelEnum(LevelEnum::Challenge)) return dailyChallengeLevels->GetLevelIdString();
  if (Level().IsLevelEnum(LevelEnum::ChallengeNew)) return newChallengeLevels->GetLevelIdString();
  if (const auto* dungeon = DungeonLevelsOf(Level().levelEnum)) {
    return Localized("UI_FlowerDungeon_level", dungeon->CurLevelNum());
  }
  if (Groups().IsBonusLevel()) return Localized("UI_bonus_level_enter");
  const int number = IsCollectRoomLevel() ? collectRoomLevels->GetCurLevelCountIdx() : Groups().GetCurLevelCountIdx();
  return fmt::format("{} {}", Localized("UI_common_text_LevelLabel"), number);
}

std::string GetLevelCountText() {
  return IsInCollectRoom() ? collectRoomLevels->GetLevelCountText() : Groups().GetLevelCountText();
}

// Opens one window a call. For a forced quit with gold collected and no activity or warning to
// show, the first call, with Normal, opens the gold window; the next, with another value, finds
// Gold already shown and opens the plain one. That last window is not recorded, as it ends the
// chain.
void ShowGameFailedUI(QuitEnum quit, FailUIEnum after, bool timedOut) {
  // Normal starts a new chain; without the clearing, windows shown for an earlier loss would be
  // skipped.
  if (after == FailUIEnum::Normal) shownFailWindows.clear();
  if (ShowLostGold(quit, timedOut) || ShowActivityLoss(quit)) return;
  if (quit == QuitEnum::ForceQuit && ShowQuitWarning(after)) return;
  UIManager::Instance().OpenWindow(kFailedWindow, {quit, timedOut});
}

void ShowGameVictoryUI(UIWindow* window) {
  if (!window) return;
  for (const auto addStreak : victoryWindowStreaks.Filled()) addStreak(*window);
  // The streaks above are added in either case, but the activities are left out while
  // IsCollectReward is set.
  if (window && !Level().IsCollectReward) ActivityHelper::ShowGameVictoryUI(*window);
}

void RefreshRewardBox(Node* box) {
  const bool isChallenge = Level().IsLevelEnum(LevelEnum::Challenge) || Level().IsLevelEnum(LevelEnum::ChallengeNew);
  if (isChallenge && box && box->ActiveSelf()) dailyChallengeLevels->RefreshRewardBox(*box);
}

void OpenAdRewardBox(const std::string& placementId) {
  constexpr float kEndDelaySeconds = 0.4f;

  const ResList rewards = RewardBoxOfLevel();
  const ItemChangeReasonArgs reason(ItemChangeReason::Ads, Groups().GetPassedLevelCount(), Groups().GetCurLevelID(),
                                    placementId);
  for (const ResData& reward : rewards) {
    UserData::Instance().AddRes(reward, reason);
    // Just coins and keys are counted as winnings; other rewards go to the wallet alone.
    if (reward.id == ResourceId::Coin || reward.id == ResourceId::Key) NoteWinnings(ToInt(reward.id), reward.count);
  }
  // The box is offered once a win: what it holds is kept before its window shows it.
  KeptClaims::SaveWithProfile();
  CommonGetRewardController::Show(rewards, [] {
    // The end event follows 0.4 seconds after the reward window reports back.
    CommonUtils::DelayedCall(kEndDelaySeconds, [] {
      Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(Game::M3GameEvent::M3_VICTORY_OPENREWARD_END);
    });
  });
}

}  // namespace velmora::LevelDataHelper
