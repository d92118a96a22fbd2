/*
 * Builds one analytics record from a run, its result and the board, if there still is one.
 * GetLevelInfoBI fills it in steps, and the activities get it last, after the fields set here. The
 * run and the board are only read.
 */
#include "game/tile/progress/level_info.h"

#include "configs/m3_config_manager.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_helper.h"

namespace velmora {
namespace {

using LevelInfo = proto::BiEventVelmora::LevelInfo;

// The side modes are told by the level type alone. Any other type falls to the default, where the
// reward flag parts bonus from normal levels.
const char* KindOfLevel() {
  const LevelDataModel& level = LevelDataModel::Instance();
  switch (level.levelEnum) {
    case LevelEnum::Challenge: return "monthly";
    case LevelEnum::ChallengeNew: return "monthlynew";
    case LevelEnum::FlowerDungeon: return "flowerdungeon";
    case LevelEnum::ParisDungeon: return "parisdungeon";
    case LevelEnum::ActivityCollect: return "room";
    default: return level.IsCollectReward ? "bonus" : "normal";
  }
}

// The fraction is cut before the multiplication, so 12.9 seconds become 12000 and not 12900. The
// time must not be negative: a float of -1 or less has no defined unsigned value.
uint64_t WholeSecondsInMilliseconds(float seconds) { return static_cast<uint64_t>(seconds) * 1000; }

// The fields without a number are those of the second layout.
void AddLevel(LevelInfo& info, const LevelRuntimeVO& run) {
  // Levels passed, not the number of the level to play, which is one higher.
  info.set_level_count(LevelGroupSystem::Instance().GetPassedLevelCount());
  info.set_level_group_id(run.LevelGroupId);
  info.set_level_group_type(run.LevelGroupType);
  info.set_level_difficulty(run.DiffLevel2);
  info.set_level_difficulty_1(run.DiffLevel1);
  // Without a config the ids of level and layouts stay unset, while the fields above are still
  // sent.
  if (!run.LevelConfig) return;
  info.set_level_id(run.LevelConfig->id);
  // One level holds both layouts, so the two level ids are equal and only the layout ids differ.
  info.set_level_id_1(run.LevelConfig->id);
  info.set_layout_id(run.LevelConfig->layout2);
  info.set_layout_id_1(run.LevelConfig->layout);
}

void AddPlay(LevelInfo& info, const LevelRuntimeVO& run) {
  info.set_retry_time(run.RetryCount);
  info.set_level_play_time(WholeSecondsInMilliseconds(run.LevelTime));
  info.set_level_play_time_2(WholeSecondsInMilliseconds(run.Level2Time));
  // The plain boost fields cover the whole run and those ending in 2 its second layout, so the
  // pairs must not be added up. Three undos, one of them in the second layout, are sent as 3 and
  // 1.
  info.set_boosts_undo(run.UseBackBoostTimes);
  info.set_boosts_superundo(run.UseSuperBackBoostTimes);
  info.set_boosts_shuffle(run.UseShuffleBoostTimes);
  info.set_boosts_extraspace(run.UseAddASeatBoostTimes);
  info.set_boosts_undo_2(run.UseBackBoostTimes2);
  info.set_boosts_superundo_2(run.UseSuperBackBoostTimes2);
  info.set_boosts_shuffle_2(run.UseShuffleBoostTimes2);
  info.set_boosts_extraspace_2(run.UseAddASeatBoostTimes2);
  info.set_respawn_count(run.ResurrectTimes);
  info.set_respawn_count_coin(run.ResurrectCoinTimes);
  info.set_level_fail_step_1(run.ClickCount1);
  info.set_level_fail_step_2(run.ClickCount2);
}

void AddBoard(LevelInfo& info, const M3GameManager& board) {
  info.set_golden_tile_count(board.GoldenCount);
  info.set_total_tile_count(board.curLevelInfoTileCount);
  // Despite its name, the server expects the tiles matched here.
  info.set_remaining_tile_count(board.curLevelDisTileCount);
  info.set_used_tile_count(board.curUsedTileCount);
}

}  // namespace

LevelInfo M3GameHelper::GetLevelInfoBI(const LevelRuntimeVO& runtimeVO, const LevelResultVO& resultVO) {
  LevelInfo info;
  AddLevel(info, runtimeVO);
  AddPlay(info, runtimeVO);
  // Without a board the tile counts stay unset, which keeps the rest of the record usable.
  if (M3GameManager::HasInstance()) AddBoard(info, M3GameManager::Instance());
  info.set_level_result(resultVO.levelResultStr);
  info.set_total_coin(resultVO.coin);
  info.set_golden_tile_get(resultVO.goldTile);
  info.add_params(KindOfLevel());
  ActivityHelper::HandleLevelInfoBiData(info, runtimeVO.RankScore);
  return info;
}

}  // namespace velmora
