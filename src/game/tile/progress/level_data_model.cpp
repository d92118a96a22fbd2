/*
 * Chooses the level to play and answers what its tables say about it. SetLevelEnum stores the kind
 * before SetLevel stores an id, and the queries look the row up again from those two values at
 * each call instead of keeping it. Both layouts of a level share one row, the second reading the
 * fields that end in 2. Challenges and dungeons have their own sources of rows, and other kinds go
 * to M3ConfigManager. For dealing, GetGenDifficultyData turns the difficulty row into settings,
 * after failures and adjustments have shifted which row is picked.
 */
#include "game/tile/progress/level_data_model.h"

#include "configs/challenge_configs_manager.h"
#include "configs/m3_config_manager.h"
#include "economy/energy/energy_model.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "framework/utils/string_utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/dealing/generators/gen_difficulty_data.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/ports.h"
#include "game/tile/props/dungeon_seats.h"
#include "liveops/core/activities/activity_helper.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr int kFirstLevelId = 10001;
constexpr int kDungeonMusicId = 905;

StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }
M3ConfigManager& Configs() { return M3ConfigManager::Instance(); }

// A challenge keeps the layout that it was given first; new ones take the layouts in turn.
int GetLayoutIndex(int challengeId) {
  // The first lookup writes to the profile, so even the const CurrLevel can change stored data.
  // With a play count of 7, a new challenge is given 7 and the count becomes 8; asking again still
  // gives 7.
  StorageDailyChallenge& challenges = Profile().ChallengeData();
  if (!challenges.DataToLayout().ContainsKey(challengeId)) {
    challenges.DataToLayout().Add(challengeId, challenges.DataPlayCount());
    challenges.SetDataPlayCount(challenges.DataPlayCount() + 1);
  }
  return challenges.DataToLayout()[challengeId];
}

bool NamesBonus(std::string_view bonusGenCfg, int face) {
  // The text is a list of pairs, and only the first number of a pair is compared: "5,2#9,1" names
  // the faces 5 and 9, not 2 or 1. A piece without a comma is passed over.
  return std::ranges::any_of(Strings::Split(bonusGenCfg, '#'), [&](const std::string& pair) {
    const auto numbers = Strings::Split(pair, ',');
    return numbers.size() >= 2 && StringExtension::ToInt(numbers[0]) == face;
  });
}

bool HasBonus(const LevelDataModel& model, int face) {
  const auto level = model.IsLevelEnum(LevelEnum::Normal) ? model.CurrLevel() : nullptr;
  return level && (NamesBonus(level->bonusGenCfg, face) || NamesBonus(level->bonusGenCfg2, face));
}

}  // namespace

void LevelDataModel::Init() {
  const LevelGroupSystem& groups = LevelGroupSystem::Instance();
  if (groups.IsReachLevelMax()) {
    SetLevel(groups.GetReachLimitLevel());
  } else {
    SetNextNormalLevel();
  }
}

void LevelDataModel::SetLevelEnum(LevelEnum kind) {
  // The kind has to be set first: CurrLevel, InitActivity and the bonus checks below all read it.
  levelEnum = kind;
  IsCollectReward = false;
  switch (kind) {
    case LevelEnum::Normal:
      SetNextNormalLevel();
      InitActivity();
      // Asked only after the new id is set, since the bonus is read from that level's row.
      IsCollectReward = IsCoinLevel() || IsKeyLevel();
      break;
    case LevelEnum::ActivityCollect:
      SetLevel(LevelDataHelper::GetCurLevelID());
      InitActivity();
      break;
    case LevelEnum::Challenge: SetLevel(dailyChallengeLevels->CurLevelId()); break;
    case LevelEnum::ChallengeNew: SetLevel(newChallengeLevels->CurLevelId()); break;
    case LevelEnum::Collect: break;
    default:
      if (const DungeonLevelsPort* dungeon = DungeonLevelsOf(kind)) SetLevel(dungeon->CurLevelID());
  }
}

void LevelDataModel::SetLevel(int levelId) {
  CurrLevelID = levelId;
  IsLevelSecond = false;
  // Taken once as the level is set, so unlimited lives that start or run out during play do not
  // change its easing.
  curAdjustDiffForInfinityEnergy = ExtraFailuresForUnlimitedLives();
}

int LevelDataModel::ExtraFailuresForUnlimitedLives() {
  const bool unlimited = EnergyModel::Instance().EnergyUnlimitedLeftShowTime() >= 1;
  const int levelNumber = LevelGroupSystem::Instance().GetCurLevelCountIdx();
  const bool applies = unlimited && levelNumber >= Configs().GetNumValue("AdjustDiffInfinityEnergyOpenLevel");
  return applies ? Configs().GetNumValue("AdjustDiffForInfinityEnergy") : 0;
}

void LevelDataModel::SetNextNormalLevel() {
  const int levelId = MaxUnlockedLevelId();
  SetLevel(levelId != 0 ? levelId : kFirstLevelId);
}

void LevelDataModel::InitActivity() {
  _activeActivityData.clear();
  ActivityHelper::ActiveActivity(_activeActivityData, levelEnum);
}

int LevelDataModel::MaxUnlockedLevelId() const { return LevelDataHelper::GetCurLevelID(); }

RowPtr<TableLevelConfig> LevelDataModel::CurrLevel() const {
  switch (levelEnum) {
    case LevelEnum::Challenge:
      // Stored indexes start at 0 and the table's at 1, hence the added one.
      return ChallengeConfigsManager::Instance().GetLevelConfigByIndex(GetLayoutIndex(CurrLevelID) + 1);
    case LevelEnum::ChallengeNew: return newChallengeLevels->GetLevelConfig(CurrLevelID);
    default:
      if (const DungeonLevelsPort* dungeon = DungeonLevelsOf(levelEnum))
        return dungeon->GetLevelConfigByLevelID(CurrLevelID);
      return Configs().GetLevelConfig(CurrLevelID);
  }
}

std::shared_ptr<const M3LevelLayout> LevelDataModel::CurrLevelLayout() const {
  return Configs().GetLevelLayout(GetCurrLayoutId(IsLevelSecond));
}

int LevelDataModel::GetCurrLayoutId(bool isLevelSecond) const {
  const auto level = CurrLevel();
  // Without a row the layout is 0, which CheckGameVictory takes, like anything below 1, to mean
  // that there is no second layout.
  if (!level) return 0;
  return isLevelSecond ? level->layout2 : level->layout;
}

int LevelDataModel::GetCurrDifficultyLevel(bool isLevelSecond) const {
  const auto level = CurrLevel();
  if (!level) return 0;
  return isLevelSecond ? level->difficultyLevel2 : level->difficultyLevel;
}

int LevelDataModel::GetMusicId() const {
  if (IsDungeonLevel()) return kDungeonMusicId;
  return Configs().GetNumValue("TileBgmStart") + Random::Range(0, Configs().GetNumValue("TileBgmCount"));
}

std::vector<int> LevelDataModel::MusicIds() const {
  if (IsDungeonLevel()) return {kDungeonMusicId};
  std::vector<int> ids;
  // A start of 10 and a count of 3 give 10, 11 and 12.
  for (int i = 0; i < Configs().GetNumValue("TileBgmCount"); ++i)
    ids.push_back(Configs().GetNumValue("TileBgmStart") + i);
  return ids;
}

bool LevelDataModel::IsDungeonLevel() const { return DungeonOfLevelKind(levelEnum).has_value(); }
bool LevelDataModel::IsCoinLevel() const { return HasBonus(*this, M3Const::kCoinFace); }
bool LevelDataModel::IsKeyLevel() const { return HasBonus(*this, M3Const::kKeyFace); }

bool LevelDataModel::IsCollectLevel() const {
  // The total belongs to the board, so this stays false until a board exists.
  return IsLevelEnum(LevelEnum::ActivityCollect) && M3GameManager::HasInstance() &&
         M3GameManager::Instance().ActivityCollectTotalCount > 0;
}

bool LevelDataModel::IsGoldLevel() const {
  if (!IsLevelEnum(LevelEnum::Normal) || IsCollectReward || !goldCollection->IsOpen()) return false;
  StorageGolden& golden = Profile().GoldenCollect();
  const int levelNumber = LevelGroupSystem::Instance().GetCurLevelCountIdx();
  // Zero means that no level has been noted yet. Storing the current number makes the next test
  // true, so this query changes the profile although it is const.
  if (golden.LastPlayLevel() == 0) golden.SetLastPlayLevel(levelNumber);
  // With 20 noted and a gap of 5, level 20 stays golden when asked again, 21 to 24 are not, and 25
  // onwards are. Winning a golden level notes its number, which starts the gap anew.
  return levelNumber == golden.LastPlayLevel() ||
         levelNumber >= golden.LastPlayLevel() + Configs().GetNumValue("GoldenTileLevelGap");
}

int LevelDataModel::GetCurrAdjustLevel(bool isLevelSecond) const {
  const bool isChallenge = IsLevelEnum(LevelEnum::Challenge) || IsLevelEnum(LevelEnum::ChallengeNew);
  if (!isLevelSecond || isChallenge || IsDungeonLevel()) return 0;
  const auto adSettings = AdConfigHandle::Instance().GetCommon();
  const int byAds = adSettings ? adSettings->DifficultyControl : 0;
  const int forAbsence = LevelGroupSystem::Instance().GetGlobalReduceDiffLevel();
  // A negative global reduction replaces the one earned by using props; the two never add up. With
  // byAds 1, forAbsence -2 and a prop reduction of -1 the result is -1, and with forAbsence 0 it
  // is 0.
  return byAds + (forAbsence < 0 ? forAbsence : Profile().UsePropReduceDiffLevel());
}

std::optional<LevelDiffLow> LevelDataModel::EasingRule(bool isLevelSecond) const {
  return Configs().GetDynamicLevelDiffLow(CurrLevelID, isLevelSecond, M3ConfigManager::DefaultGroup);
}

RowPtr<TableDynamicDifficulty> LevelDataModel::FindDifficultyRow(bool isLevelSecond) const {
  const int layout = GetCurrLayoutId(isLevelSecond);
  int difficulty = GetCurrDifficultyLevel(isLevelSecond);
  if (IsLevelEnum(LevelEnum::Challenge)) {
    // Challenges and dungeons return before the easing below, so failures do not shift their rows
    // here.
    return ChallengeConfigsManager::Instance().GetDynamicDifficulty(layout, difficulty, 0);
  }
  if (IsLevelEnum(LevelEnum::ChallengeNew)) return newChallengeLevels->GetDynamicDifficulty(layout, difficulty, 0);
  if (const DungeonLevelsPort* dungeon = DungeonLevelsOf(levelEnum)) return dungeon->GetDynamicDifficulty(layout);

  // The failure count belongs to the level played last, so it may ease only that one. Without a
  // rule the adjustment is skipped as well.
  if (const auto rule = EasingRule(isLevelSecond); rule && LevelDataHelper::IsLastPlayLevel(CurrLevelID)) {
    // From difficulty 5, an adjustment of -1 and 2 steps eased give 5 + (-1 - 2) = 2. On a first
    // layout the adjustment is 0, but the eased steps still count.
    difficulty += GetCurrAdjustLevel(isLevelSecond) -
                  StepsEased(*rule, LevelDataHelper::GetFailedCount(), curAdjustDiffForInfinityEnergy);
  }
  return Configs().GetDynamicDifficulty(layout, difficulty);
}

GenDifficultyData LevelDataModel::GetGenDifficultyData(int layoutTileCount, bool isLevelSecond) const {
  if (const auto row = FindDifficultyRow(isLevelSecond)) return GenDifficultyData::Create(*row);
  // The shifted difficulty may have no row. The nearest one is sought from the table's unshifted
  // difficulty, and the rule and failure count go along to CreateFallback. Only when that finds
  // nothing does the tile count alone decide.
  const auto nearest =
      Configs().GetDynamicDifficultyLastSimler(GetCurrLayoutId(isLevelSecond), GetCurrDifficultyLevel(isLevelSecond));
  if (!nearest) return GenDifficultyData::CreateDefault(layoutTileCount);
  return GenDifficultyData::CreateFallback(*nearest, EasingRule(isLevelSecond), LevelDataHelper::GetFailedCount());
}

}  // namespace velmora
