/*
 * Runs a deal from start to finish: it sets the random state, picks the strategy and the faces,
 * adds the bonus layer, lets the chosen generator deal, and hands the result on. Golden and
 * collect tiles are placed by separate calls, which set the random state anew. The board, the
 * player's profile and the level data are shared objects, and a deal writes to them. The text
 * about the deal is kept in _levelInfo and sent out as an event.
 */
#include "game/tile/dealing/match3_map_strategy.h"

#include <algorithm>

#include "configs/m3_config_manager.h"
#include "engine/core/random.h"
#include "engine/timing/date_time.h"
#include "framework/core/debug_util.h"
#include "framework/events/game_events.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/dealing/generators/gen_map_base.h"
#include "game/tile/dealing/level_info_text.h"
#include "game/tile/dealing/shuffle_map_default.h"
#include "game/tile/dealing/tile_marks.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/ports.h"
#include "game/tile/props/dungeon_seats.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }
LevelDataModel& Level() { return LevelDataModel::Instance(); }
LevelGroupSystem& Groups() { return LevelGroupSystem::Instance(); }

int CountTiles(const M3LayerList& layerList) {
  size_t count = 0;
  for (const auto& layer : layerList) count += layer->itemList.size();
  return static_cast<int>(count);
}

// The player has spent nothing for some levels, or is on a run of wins.
bool IsPlayerCoasting() {
  // After spending at level 10, level 14 is the first that counts, as 14 - 10 > 3. Two wins in a
  // row are enough by themselves.
  constexpr int kLevelsWithoutSpending = 3;
  constexpr int kWinsInARow = 2;
  return Groups().GetCurLevelCountIdx() - Profile().LastUseCoinOrPropLevel() > kLevelsWithoutSpending ||
         Profile().DynamicWinContinuouNums() >= kWinsInARow;
}

// Records the current level as one with spending and drops the win count, so that both tests of
// IsPlayerCoasting start over.
void TriggerClearToZeroMatchEight() {
  Profile().SetLastUseCoinOrPropLevel(Groups().GetCurLevelCountIdx());
  Profile().SetDynamicWinContinuouNums(0);
}

std::vector<int> ChooseFaces(GenStrategyEnum strategy, int kinds) {
  if (strategy != GenStrategyEnum::FlowerDungeon) {
    return Level().GetGenTiles(std::clamp(kinds, M3Const::kM3ItemTypeMin, M3Const::kM3ItemTypeMax));
  }
  const DungeonLevelsPort* dungeon = DungeonLevelsOf(Level().levelEnum);
  return dungeon ? dungeon->GetTileCons() : std::vector<int>();
}

void HandOver(M3GameManager& board, const DealResult& result) {
  board.curLevelInfoTileCount = result.tileCount;
  board.FinalPushCardsList.clear();
  if (result.takeOrder) {
    board.GenSimpleReachedEightTime = result.reachedEightTime;
    board.GenSimpleReachedNineTime = result.reachedNineTime;
    board.GenSimpleOver(*result.takeOrder);
  }
  if (result.endsCoasting) TriggerClearToZeroMatchEight();
  // Targets go to the dungeon only if the level has one and the generator chose some.
  if (DungeonLevelsPort* dungeon = DungeonLevelsOf(Level().levelEnum); dungeon && result.dungeon) {
    dungeon->SetTargetTileTypeNumInfo(result.dungeon->targets, result.dungeon->totals);
  }
}

// Answers by how much the difficulty differs from the level's own.
int RecordPlayedDifficulty(const LevelDiffLow& easing) {
  LevelDataModel& level = Level();
  // An adjustment of 1 and 2 eased steps give -1, so a level of difficulty 5 is stored as 4.
  const int offset =
      level.GetCurrAdjustLevel(level.IsLevelSecond) -
      StepsEased(easing, LevelDataHelper::GetFailedCount(), LevelDataModel::ExtraFailuresForUnlimitedLives());
  level.SetDiffLevel(level.GetCurrDifficultyLevel(level.IsLevelSecond) + offset);
  return offset;
}

bool ShuffleHelps(const M3GameManager& board) {
  constexpr int kPercent = 100;
  if (!board.isRvShuffle) {
    const auto ads = AdConfigHandle::Instance().GetCommon();
    // A ShuffleControl of 30 helps on 30 of the 101 possible draws. Without an ad config the
    // shuffle never helps here.
    return Random::Range(0, kPercent + 1) < (ads ? ads->ShuffleControl : 0);
  }
  const int passed = Groups().GetPassedLevelCount();
  // Noted once for each count of passed levels; a later shuffle at the same count adds nothing.
  if (!Profile().UseShuffleuData().ContainsKey(passed)) Profile().UseShuffleuData().Add(passed, 1);
  return true;
}

}  // namespace

void Match3MapStrategy::Awake() {
  Game::EventManager::Instance().EventFilter().AddFilter<std::string>(Game::M3GameFilter::M3_LEVEL_INFO,
                                                                      Bind(this, &Match3MapStrategy::GetLevelInfo));
}

// Names the same filter key and bound method as Awake, or the filter would stay behind with a
// pointer to a destroyed object.
void Match3MapStrategy::OnDestroy() {
  Game::EventManager::Instance().EventFilter().RemoveFilter<std::string>(Game::M3GameFilter::M3_LEVEL_INFO,
                                                                         Bind(this, &Match3MapStrategy::GetLevelInfo));
}

// The level's own state is tried first, a debug state then overrides it, and the clock serves only
// if neither was restored. The state is saved before anything is drawn from it.
void Match3MapStrategy::RestoreRandomState() {
  bool restored = false;
  if (const auto level = Level().CurrLevel(); level && !level->randomState.empty()) {
    restored = Random::RestoreState(level->randomState);
    if (restored) {
      DebugUtil::Log("Level {0} use fix random {1}", level->id, level->randomState);
    } else {
      DebugUtil::LogError("Level {0} has an unreadable random state {1}", level->id, level->randomState);
    }
  }
  // The debug state is cleared as it is read, so it serves for one call.
  if (DebugUtil::kDebugBuild && Random::RestoreState(std::exchange(_debugRepeatState, {}))) restored = true;
  if (!restored) Random::Seed(static_cast<int32_t>(DateTime::Now().Ticks()));
  _lastRandomState = Random::SaveState();
}

void Match3MapStrategy::GenMatch3Map(const M3LayerList& layerList, M3ItemList& leftItemList,
                                     const M3ItemList& topItemList) {
  // Has to come before anything below draws a random number, or a level's fixed state would not
  // give the same board each time.
  RestoreRandomState();
  const bool isSecond = Level().IsLevelSecond;
  const auto row = Level().CurrLevel();
  const GenDifficultyData difficulty = Level().GetGenDifficultyData(CountTiles(layerList), isSecond);
  const GenStrategyEnum strategy = tileDebugTools->AlwaysSimple() ? GenStrategyEnum::Simple : difficulty.GenStrategy;
  const std::vector<int> faces = ChooseFaces(strategy, difficulty.NumberOfCards);
  if (faces.empty()) DebugUtil::LogError("Level {0} has no faces to deal", Level().CurrLevelID);
  // Works on the same layers that the generator then reads, so it has to come before it.
  if (strategy != GenStrategyEnum::FlowerDungeon)
    GenBonusLayer(GenBonusLayerData::Create(row.get(), isSecond), layerList);

  const DealResult result = GeneratorFor(strategy).GenMatch3Map({
      .layerList = layerList,
      .leftItemList = leftItemList,
      .topItemList = topItemList,
      .allTileType = faces,
      .difficultyData = difficulty,
      .mapTileRatio = M3ConfigManager::Instance().GetNumValue("MapTileRatio"),
      .playerIsCoasting = IsPlayerCoasting(),
  });
  M3GameManager& board = M3GameManager::Instance();
  // Comes before the facts below, which read the seat counts back from the board, and after the
  // IsPlayerCoasting call above, whose answer it may reset.
  HandOver(board, result);
  // Only a simple deal records the way through that the board can play by itself.
  M3GameManager::isSimpleGen = strategy == GenStrategyEnum::Simple;

  const auto easing = Level().EasingRule(isSecond);
  if (easing) tileDebugTools->ActiveOrHideBtn(board.GenSimpleReachedEightTime + board.GenSimpleReachedNineTime == 0);
  // Filling in the facts also changes the level data: RecordPlayedDifficulty stores the played
  // difficulty when there is an easing rule.
  const DealFacts facts{
      .level = row ? *row : TableLevelConfig(),
      .strategy = strategy,
      .difficulty = difficulty,
      .easing = easing,
      .difficultyOffset = easing ? RecordPlayedDifficulty(*easing) : 0,
      .failures = LevelDataHelper::GetFailedCount(),
      .group = LevelDataHelper::CurrentLevelGroup(),
      .tiles = result.tileCount,
      .kinds = static_cast<int>(faces.size()),
      .reachedEightTime = board.GenSimpleReachedEightTime,
      .reachedNineTime = board.GenSimpleReachedNineTime,
  };
  if (strategy != GenStrategyEnum::FlowerDungeon) {
    _levelInfo = DescribeDeal(facts);
  } else if (const DungeonLevelsPort* dungeon = DungeonLevelsOf(Level().levelEnum)) {
    _levelInfo = DescribeDungeonDeal(facts, dungeon->GetTargetDebugInfoStr());
  }
  Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(
      Game::M3GameEvent::M3_UI_LEVEL_INFO, {.Boolean = strategy == GenStrategyEnum::Simple, .String = _levelInfo});
}

int Match3MapStrategy::GenMatch3Golden(const M3ItemList& leftItemList, int goldenCount) {
  // Starts again from the level's fixed state, if it has one, so the choice does not depend on how
  // many numbers the board's deal used up.
  RestoreRandomState();
  return GenGoldenTileLucky::GenMatch3Golden(leftItemList, goldenCount);
}

int Match3MapStrategy::GenMatch3Collect(const M3ItemList& leftItemList, const M3ItemList& topItemList, int collectCount,
                                        const SpritePtr& collectIcon) {
  RestoreRandomState();
  return GenCollectTile::GenMatch3Collect(leftItemList, topItemList, collectCount, collectIcon);
}

void Match3MapStrategy::Shuffle(const M3ItemList& leftItemList, const M3ItemList& topItemList, Action<> onFinish) {
  const M3GameManager& board = M3GameManager::Instance();
  const M3GameCollectionBanner* tray = board.CollectionBanner();
  if (!tray) return;
  const int expected = tray->ExpectType();
  // The random state is not set anew here, so a shuffle draws on from wherever the last use left
  // it, and repeated shuffles can differ.
  ShuffleMapDefault::Shuffle(ShuffleHelps(board) ? expected : -1, leftItemList, topItemList, tray->Items());
  onFinish();
}

}  // namespace velmora
