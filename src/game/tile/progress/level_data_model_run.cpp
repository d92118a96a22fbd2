// A run of a level, from its start to its result.

#include "app/scene_port.h"
#include "configs/m3_config_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "framework/events/game_events.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/collection_model.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/level_info.h"
#include "game/tile/progress/m3_game_helper.h"
#include "game/tile/progress/ports.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "storage/copies_taken.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using namespace Game::M3GameEvent;

StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }
LevelGroupSystem& Groups() { return LevelGroupSystem::Instance(); }
Game::EventDispatcher& Events() { return Game::EventManager::Instance().M3GameDispatcher(); }
const M3GameManager* Board() { return M3GameManager::HasInstance() ? &M3GameManager::Instance() : nullptr; }

std::shared_ptr<LevelResultVO> NewResult(std::string outcome) {
  auto result = std::make_shared<LevelResultVO>();
  result->levelResultStr = std::move(outcome);
  result->levelEndTime = TimeUtils::DeviceMilliseconds();
  return result;
}

// The counters of a prop: over the whole run, and in the second layout.
using Counter = int LevelRuntimeVO::*;
struct PropCounters {
  ResourceId prop;
  Counter run, second;
};
constexpr PropCounters kPropCounters[] = {
    {ResourceId::Back, &LevelRuntimeVO::UseBackBoostTimes, &LevelRuntimeVO::UseBackBoostTimes2},
    {ResourceId::SuperBack, &LevelRuntimeVO::UseSuperBackBoostTimes, &LevelRuntimeVO::UseSuperBackBoostTimes2},
    {ResourceId::Shuffle, &LevelRuntimeVO::UseShuffleBoostTimes, &LevelRuntimeVO::UseShuffleBoostTimes2},
    {ResourceId::AddSeat, &LevelRuntimeVO::UseAddASeatBoostTimes, &LevelRuntimeVO::UseAddASeatBoostTimes2},
};

}  // namespace

void LevelDataModel::GameStart(bool retry) {
  if (!retry) HasWatchRv = IsGameOver = isAdvanceGameOver = false;
  if (!IsLevelSecond) BeginRun();
  GamePause(false);
  Groups().ResetLevelParam();
  Events().DispatchEvent(M3_LEVEL_START, {.Boolean = retry});
}

void LevelDataModel::BeginRun() {
  StorageM3Game& profile = Profile();
  profile.SetUsePropReduceDiffLevel(0);
  _copiesTakenAtStart = ProfileCopiesTaken();

  auto run = std::make_shared<LevelRuntimeVO>();
  run->LevelConfig = CurrLevel();
  const int levelId = run->LevelConfig ? run->LevelConfig->id : CurrLevelID;
  run->LevelGroupId = Groups().CurrentLevelGroup();
  run->LevelGroupType = static_cast<uint32_t>(Groups().CurrentLevelGroupType());
  run->FirstEnterFlag = profile.LevelResult().ContainsKey(levelId) ? 2 : 1;
  run->EnterCount = profile.LevelEnterCount().ValueOr(levelId) + 1;
  profile.LevelEnterCount().Set(levelId, run->EnterCount);
  run->LevelStartTime = TimeUtils::DeviceMilliseconds();
  run->RetryCount = Groups().GetLevelFailCount(CurrLevelID);
  run->DiffLevel1 = std::exchange(_firstLayoutDiffLevel, 0);
  LevelRuntime = std::move(run);
}

void LevelDataModel::GamePause(bool pause) {
  IsGamePause = pause;
  Events().DispatchEvent(M3_GAME_PAUSE, {.Boolean = pause});
}

void LevelDataModel::Update(float deltaTime) {
  constexpr float kLessonCheckSeconds = 0.1f;

  _secondsSinceLessonCheck += deltaTime;
  if (_secondsSinceLessonCheck > kLessonCheckSeconds) {
    _secondsSinceLessonCheck = 0;
    WatchForSuperBackLesson();
  }
  if (!LevelRuntime) return;
  LevelRuntime->LevelTime += deltaTime;
  if (IsLevelSecond) LevelRuntime->Level2Time += deltaTime;
}

void LevelDataModel::CheckGameVictory() {
  if (IsLevelSecond || GetCurrLayoutId(true) < 1) return GameVictory();
  IsLevelSecond = true;
  Events().DispatchEvent(M3_PLAY_SECONDS_LEVEL);
}

void LevelDataModel::GameVictory(bool force) {
  if (IsGameOver && !force) return;
  IsGameOver = true;
  // A level begun on the profile that the server's copy replaced is not won into the copy: the game goes back to its
  // login.
  if (ProfileCopiesTaken() != _copiesTakenAtStart) return;
  // The last triple also opened a dungeon's seat: the level's window shows that first, and then forces the victory.
  if (const M3GameManager* board = Board(); board && board->AnyDungeonUnlock()) return;

  GamePause(true);
  RecordVictory();
  GrantVictoryRewards();
  if (IsGoldLevel()) Profile().GoldenCollect().SetLastPlayLevel(Groups().GetCurLevelCountIdx());
  UpdateLevelFailedTimes(true);
  LevelDataHelper::LevelComplete();

  // A win that the duel takes shows the duel's windows first, and its victory after them. The activities count it now
  // all the same, so that it is kept whole with the rest of the win before any of those windows shows.
  const bool duelShowsFirst = levelDuel->TakesVictory();
  // So are the victory's chests, which its window pays as it opens: a chest is due only at the win that reaches it.
  if (duelShowsFirst) victoryChests->PayAhead();
  Events().DispatchEvent(M3_GAME_VICTORY, {.Boolean = duelShowsFirst});
  if (duelShowsFirst) Events().DispatchEvent(M3_GOLFVS_LEVEL_WIN);
  Events().DispatchEvent(M3_GAME_LASTM3ITEM, {.Boolean = true});
  IsLevelSecond = false;
  Events().DispatchEvent(M3_LEVEL_BOTTOM_HIDE);
  M3GameManager::SendGameVictoryBI();

  if (IsLevelEnum(LevelEnum::Normal)) {
    Events().DispatchEvent(M3_GAME_NORMAL_VICTORY);
    if (!IsCollectReward) {
      CollectionModel::Instance().CheckUnlockTileOrTheme();
      SetNextNormalLevel();
    }
    Profile().SetUsePropReduceDiffLevel(0);
  }
  if (!IsCollectReward && !IsDungeonLevel()) piggyBankLevels->LevelWon();
  // Kept before the window that shows it is drawn: a game ended then finds the level won and paid at its next start.
  KeptClaims::SaveWithProfile();
}

void LevelDataModel::RecordVictory() {
  LevelResult = NewResult("pass");
  LevelResultVO& result = *LevelResult;
  result.victory = true;
  result.coin = LevelDataHelper::GetWinCoins();
  result.decoCoin = LevelDataHelper::GetWinKeys();
  if (LevelRuntime) {
    result.goldTile = LevelRuntime->CollectGoldenCount;
    result.RankScore = LevelRuntime->RankScore;
  }
  const M3GameManager* board = Board();
  if (!board) return;
  result.decoCoin += board->CurCollectCount;
  // A coin or key level pays what was gathered.
  if (board->CurKeyCount > 0) result.decoCoin = board->CurKeyCount;
  if (board->CurCoinCount > 0) result.coin = board->CurCoinCount;
}

void LevelDataModel::GrantVictoryRewards() {
  const LevelResultVO& result = *LevelResult;
  const int passed = Groups().GetPassedLevelCount();
  const auto pay = [&](int resourceId, int amount) {
    if (amount <= 0) return;
    if (!IsDungeonLevel()) LevelDataHelper::NoteWinnings(resourceId, amount);
    UserData::Instance().AddRes(resourceId, amount, {ItemChangeReason::LevelWin, passed});
  };

  if (result.goldTile > 0) {
    StorageGolden& golden = Profile().GoldenCollect();
    golden.SetGoldNum(golden.GoldNum() + result.goldTile);
    if (!IsDungeonLevel()) LevelDataHelper::NoteWinnings(ToInt(ResourceId::GoldTile), result.goldTile);
  }
  pay(ToInt(ResourceId::Coin), result.coin);
  pay(LevelDataHelper::GetCurRoomKey(), result.decoCoin);
  // The life that entering the level cost.
  EnergyModel& lives = EnergyModel::Instance();
  if (!lives.IsEnergyUnlimited()) lives.AddEnergy(1, {ItemChangeReason::PlayLevelStart, passed});
}

void LevelDataModel::GameRevive(bool timedOut) {
  GamePause(true);
  Events().DispatchEvent(M3_GAME_FAILED_CAN_REVIVE, {.Boolean = timedOut});
  Profile().SetFailsGuideFinished(true);
}

void LevelDataModel::GameReviveCancel(bool timedOut) {
  GamePause(true);
  Groups().PlayerFail();
  Events().DispatchEvent(M3_GAME_FAILED, {.Boolean = timedOut});
}

void LevelDataModel::GameFailed(QuitEnum quit) {
  if (quit != QuitEnum::Replay) LevelDataHelper::LevelFail();
  LevelDataHelper::LevelFail(quit);
  LevelResult = NewResult("fail");
  UpdateLevelFailedTimes(false);
  SendLevelInfoBI();
  IsLevelSecond = false;
  levelRushProgress->ResetLevelRushProgress();
}

void LevelDataModel::GameForceQuit(bool countAsFailure) {
  LevelDataHelper::LevelFail(QuitEnum::ForceQuit);
  LevelResult = NewResult("quit");
  LevelResult->forceQuit = true;
  if (countAsFailure) UpdateLevelFailedTimes(false);
  IsLevelSecond = false;
  SendLevelInfoBI();
  Events().DispatchEvent(M3_LEVEL_BOTTOM_HIDE);
}

void LevelDataModel::UpdateLevelFailedTimes(bool won) {
  if (CurrLevelID != MaxUnlockedLevelId() || !IsLevelEnum(LevelEnum::Normal)) return;
  Profile().SetMaxLevelFailedTimes(won ? 0 : Profile().MaxLevelFailedTimes() + 1);
  if (!won) Groups().PlayerFail();
}

void LevelDataModel::VictoryNextLevelLogic() {
  // The next level is not entered anew, and may be a bonus level.
  IsCollectReward = IsCoinLevel() || IsKeyLevel();
  Events().DispatchEvent(M3_PLAY_NEXT_LEVEL);
  IsLevelSecond = false;
}

void LevelDataModel::VictoryReplayLevelLogic() { Events().DispatchEvent(M3_REPLAY_CURR_LEVEL, EventReplayData()); }

void LevelDataModel::VictoryJumpHomeLogic(const std::string& placementId) {
  M3GameHelper::GoHomeCheckInterstital(placementId, [](bool showedInterstitial) {
    Events().DispatchEvent(M3_LEVEL_BOTTOM_HIDE);
    sceneFlow->BackHome({showedInterstitial});
  });
}

void LevelDataModel::SendLevelInfoBI() const {
  if (!LevelRuntime || !LevelResult) return;
  GameBIManager::Instance().SendLevelInfoEvent(M3GameHelper::GetLevelInfoBI(*LevelRuntime, *LevelResult));
}

void LevelDataModel::UseItemSuccess(int propId, int) {
  _lastUseItemTime = TimeUtils::SteadyMilliseconds();
  if (!LevelRuntime) return;
  LevelRuntimeVO& run = *LevelRuntime;
  for (const auto& [prop, inRun, inSecond] : kPropCounters) {
    if (ToInt(prop) != propId) continue;
    ++(run.*inRun);
    if (IsLevelSecond) ++(run.*inSecond);
  }

  const M3ConfigManager& configs = M3ConfigManager::Instance();
  const int limit = configs.GetNumValue("UsePropCountToDiffLow");
  if (limit >= 1 && limit >= run.UsePropCount() && Profile().UsePropReduceDiffLevel() <= 0) {
    Profile().SetUsePropReduceDiffLevel(-configs.GetNumValue("UsePropReduceDiffLevel"));
  }
  ResetPlayerMotionlessTime();
}

// By the game's running time: a device clock set back does not hold the props.
bool LevelDataModel::IsInItemCD() const {
  return _lastUseItemTime != 0 && TimeUtils::SteadyMilliseconds() - _lastUseItemTime <= M3Const::kItemCDTime;
}

void LevelDataModel::RecordResurrect(bool byVideo) {
  if (!LevelRuntime) return;
  ++LevelRuntime->ResurrectTimes;
  if (byVideo) return;
  ++LevelRuntime->ResurrectCoinTimes;
  Groups().DoResurrect();
}

void LevelDataModel::RecordPiggyBankCoin(int amount) {
  if (LevelRuntime) LevelRuntime->PigBankCoin = amount;
}

void LevelDataModel::ResetPlayerMotionlessTime() {
  if (LevelRuntime) LevelRuntime->PlayerMotionlessTime = 0;
}

void LevelDataModel::UpdateClick() {
  if (!LevelRuntime) return;
  ++(IsLevelSecond ? LevelRuntime->ClickCount2 : LevelRuntime->ClickCount1);
  if (!IsLevelSecond) M3GameManager::SendClickBi(LevelRuntime->ClickCount1);
}

void LevelDataModel::SetDiffLevel(int difficultyLevel) {
  if (!IsLevelSecond) {
    _firstLayoutDiffLevel = difficultyLevel;
  } else if (LevelRuntime) {
    LevelRuntime->DiffLevel2 = difficultyLevel;
  }
}

}  // namespace velmora
