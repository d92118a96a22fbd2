/*
 * Turns level results into moves on a stored ladder record and works out which boxes that leaves
 * to pay. SetUp has to run first: it picks the config row and the reward rows, and without a row
 * the ladder counts as ended. A level is then armed by OnGameEnter, and its result goes through
 * DisposeLevelResult, which climbs or drops. The record holds separate numbers for the current
 * layer, the highest one, the last one shown and the one on the home button, so views can lag
 * behind the rules and catch up later.
 */
#include "liveops/streak/streak_ladder.h"

#include <algorithm>

#include "engine/core/log.h"

namespace velmora {
namespace {

// A stored 0 means the first layer, and is stored as such when read.
int Layer(int stored, StorageStreakBallonActivity& record, void (StorageStreakBallonActivity::*set)(int)) {
  if (stored != 0) return stored;
  (record.*set)(StreakLadderRules::initLayerNum);
  return StreakLadderRules::initLayerNum;
}

}  // namespace

// CheckLevelResult comes last because it needs the row that InitModel finds: without one,
// IsAdvanceEnd is true and nothing is settled. A level still armed in the record at this point has
// had no result, so it drops the ladder.
bool StreakLadderRules::SetUp() {
  InitConfigHubData();
  InitModel();
  CheckLevelResult();
  return _curActivity != nullptr;
}

void StreakLadderRules::InitConfigHubData() {
  _activityCfgDict.Refill(_traits.config().GetConfig<StreakLadder::ActivityConfig>());
  // Has to run before InitModel, which looks its row up by the record's active id.
  ChooseActiveId(Record(), GetCommon());
}

void StreakLadderRules::InitModel() {
  _curActivity = _activityCfgDict.Find(Record().ActiveId());
  if (!_curActivity) return;
  // A ladder without a layer would have nothing to climb and could never end.
  if (_curActivity->LaayerData < initLayerNum) {
    Log::Warning("{}: config row {} has {} layers; the ladder stays closed", _traits.name, _curActivity->Id,
                 _curActivity->LaayerData);
    _curActivity = nullptr;
    return;
  }
  // Rows are kept in table order, since a row's position here is the box index that
  // GetResDataByIndex takes. Sorting or merging them would pay boxes with each other's rewards.
  _rewardsMap.clear();
  const int group = GetRewardGroupID();
  for (const auto& row : _traits.config().GetConfig<StreakLadder::RewardsBallon>()) {
    if (row->RewardGroupId == group) _rewardsMap.push_back(row);
  }
}

RowPtr<StreakLadder::Mapping> StreakLadderRules::GetCommon() { return FirstRow(_commons.Get(_traits.config())); }

bool StreakLadderRules::IsShowEntrance() {
  return (IsPreviewOpen() || IsOpen()) && !_host.inReward() && !IsAdvanceEnd();
}

// Leaves out validLevel, which Counts adds, so that CheckLevelResult can settle an earlier level
// even when the one being built does not count.
bool StreakLadderRules::Playing() { return IsOpen() && !_host.inReward() && !IsAdvanceEnd(); }

bool StreakLadderRules::Counts() { return Playing() && _host.validLevel(); }

int StreakLadderRules::GetRewardGroupID() {
  if (!_curActivity) return -1;
  StorageStreakBallonActivity& record = Record();
  return DrawOnce(record.RewardGroupID(), _curActivity->RewardsId, _traits.lastRewardGroup(), [&](int group) {
    // The group goes to two places: the run's record, from which later calls read it, and the
    // ladder's own last group, which is handed to the next draw.
    record.SetRewardGroupID(group);
    _traits.setLastRewardGroup(group);
  });
}

void StreakLadderRules::OnGameEnter(bool replay, bool secondLayout) {
  if (!Counts()) return;
  StorageStreakBallonActivity& record = Record();
  // A second layout of an armed level changes nothing; if the level is not armed, it goes on and
  // is armed like a first one.
  if (secondLayout && record.IsEnterLevel()) return;
  if (replay) {
    // A restart marks the level but does not settle it. LevelComplete reads the mark, so a win
    // after a restart drops the ladder as a loss does.
    record.SetIsLevelTryAgain(true);
    return;
  }
  // The level before this one is settled first: once the new level is armed, the two could not be
  // told apart. It also has to precede the flags below, since the drop may set isResetLayerNum and
  // a new level starts with both cleared.
  CheckLevelResult();
  record.SetIsEnterLevel(true);
  record.SetIsLevelTryAgain(false);
  isVictoryPlayAni = false;
  isResetLayerNum = false;
}

void StreakLadderRules::CheckLevelResult() {
  if (!Playing()) return;
  StorageStreakBallonActivity& record = Record();
  if (!record.IsEnterLevel()) return;
  record.SetIsEnterLevel(false);
  record.SetIsLevelTryAgain(false);
  ResetLayerNum();
}

void StreakLadderRules::LevelComplete() {
  if (!Counts() || !Record().IsEnterLevel()) return;
  DisposeLevelResult(!Record().IsLevelTryAgain());
}

void StreakLadderRules::LevelFail(LadderQuit quit) {
  if (!Counts() || !Record().IsEnterLevel()) return;
  // The two replay values leave the level armed, because the same level goes on; OnGameEnter then
  // marks it as a restart.
  if (quit == LadderQuit::ForceQuit || quit == LadderQuit::FailedQuit) DisposeLevelResult(false);
}

void StreakLadderRules::DisposeLevelResult(bool isSuccess) {
  StorageStreakBallonActivity& record = Record();
  // Disarming comes with the first result, so a second LevelComplete or LevelFail for the same
  // level returns early.
  record.SetIsEnterLevel(false);
  record.SetIsLevelTryAgain(false);
  isResetLayerNum = false;
  isVictoryPlayAni = isSuccess;
  if (isSuccess) {
    AddLayerNum();
  } else {
    ResetLayerNum();
  }
}

void StreakLadderRules::AddLayerNum() {
  if (!_curActivity) return;
  StorageStreakBallonActivity& record = Record();
  // On a ladder of 10, a win on layer 9 gives 10 and a win on 10 stays there. A fresh record reads
  // as layer 1, so the first win gives 2. The last layer shown is not touched: the gap between the
  // two is the climb still to be played.
  record.SetCurLayerNum(std::min(GetCurLayerNum() + 1, Top()));
  record.SetMaxLayerNum(std::max(record.CurLayerNum(), record.MaxLayerNum()));
  record.SetIsOpenActivityJoinUI(true);
}

void StreakLadderRules::ResetLayerNum() {
  StorageStreakBallonActivity& record = Record();
  // Judged by the last layer shown, not the current one: if the views still stand on layer 1,
  // there is no fall to show. The highest layer is kept, because CheckBeforeReward finds the boxes
  // owed through it.
  isResetLayerNum = record.LastLayerNum() != initLayerNum;
  record.SetCurLayerNum(initLayerNum);
  RefreshHomeBtnShowLayerNum();
}

int StreakLadderRules::GetCurLayerNum() {
  return Layer(Record().CurLayerNum(), Record(), &StorageStreakBallonActivity::SetCurLayerNum);
}
int StreakLadderRules::GetMaxLayerNum() {
  return Layer(Record().MaxLayerNum(), Record(), &StorageStreakBallonActivity::SetMaxLayerNum);
}
int StreakLadderRules::GetLastLayerNum() {
  return Layer(Record().LastLayerNum(), Record(), &StorageStreakBallonActivity::SetLastLayerNum);
}
int StreakLadderRules::GetHomeBtnShowLayerNum() {
  return Layer(Record().HomeBtnLayerNum(), Record(), &StorageStreakBallonActivity::SetHomeBtnLayerNum);
}

void StreakLadderRules::RefreshLastLayerNum(bool isUp) {
  // A step down from layer 1 would give 0, which is stored as 1.
  const int layer = GetLastLayerNum() + (isUp ? 1 : -1);
  Record().SetLastLayerNum(layer == 0 ? initLayerNum : layer);
}

void StreakLadderRules::RefreshHomeBtnShowLayerNum() { Record().SetHomeBtnLayerNum(GetCurLayerNum()); }

std::vector<int> StreakLadderRules::GetGameFailShowLayerNums() {
  if (!_curActivity) return {};
  const int current = GetCurLayerNum(), top = Top();
  // One layer below the current one, then upwards, held back at the top. With 10 layers, layer 4
  // shows 3 to 7, while layer 8 shows 6 to 10. From layer 1 the list starts with 0, the ground.
  const int first = current > top - 3 ? top - 4 : current - 1;
  std::vector<int> layers;
  for (int layer = first; layer < first + 5; ++layer) layers.push_back(layer);
  return layers;
}

bool StreakLadderRules::IsAdvanceEnd() {
  if (!_curActivity) return true;
  return GetCurLayerNum() == Top() && Record().ReceivedBoxLayerNums().Count() == BoxCount();
}

// A box on layer 0 or above the top can never be reached: it is no box.
int StreakLadderRules::BoxCount() const {
  // Layers are counted once because a paid layer is recorded once. With a top of 10, boxes on 0,
  // 3, 3, 7 and 12 count as two; a higher count could never be matched and IsAdvanceEnd would stay
  // false.
  std::vector<int> layers;
  for (const int layer : _curActivity->ChestId) {
    if (layer >= initLayerNum && layer <= Top() && std::ranges::find(layers, layer) == layers.end())
      layers.push_back(layer);
  }
  return static_cast<int>(layers.size());
}

int StreakLadderRules::BoxIndex(int layer) const {
  const auto& chests = _curActivity->ChestId;
  // The position found is shared by ChestId, ChestArtId and the reward rows. If a layer is listed
  // twice, the first entry decides.
  const auto found = std::ranges::find(chests, layer);
  return found == chests.end() ? -1 : static_cast<int>(found - chests.begin());
}

bool StreakLadderRules::IsHaveCanReceivedBoxReward() {
  if (!_curActivity) return false;
  const int current = GetCurLayerNum();
  return std::ranges::any_of(_curActivity->ChestId, [&](int layer) {
    return layer >= 1 && layer <= current && !Record().ReceivedBoxLayerNums().Contains(layer);
  });
}

std::vector<ResData> StreakLadderRules::CheckBeforeReward() {
  std::vector<ResData> owed;
  // Not below the highest layer means no fall, and unpaid boxes are left for the main window to
  // pay as its marker lands on them. After a fall from 6 to 1 with boxes on 3 and 5 and 3 already
  // paid, the rewards of 5 are returned, and a second call returns nothing.
  if (!_curActivity || GetCurLayerNum() >= GetMaxLayerNum()) return owed;
  for (int layer = 1; layer <= GetMaxLayerNum(); ++layer) {
    const int index = BoxIndex(layer);
    if (index < 0 || Record().ReceivedBoxLayerNums().Contains(layer)) continue;
    AddReceivedBoxLayerNums(layer);
    for (const ResData& reward : GetResDataByIndex(index)) owed.push_back(reward);
  }
  return owed;
}

void StreakLadderRules::AddReceivedBoxLayerNums(int layer) {
  _host.boxPaid(layer);
  Record().ReceivedBoxLayerNums().Add(layer);
}

std::vector<LayerData> StreakLadderRules::GetLayerDatas() {
  std::vector<LayerData> layers;
  if (!IsOpen()) return layers;
  const int current = GetCurLayerNum(), highest = GetMaxLayerNum();
  // The ground goes in first, so an entry's index equals its layer number.
  layers.push_back(LayerData{});
  for (int i = 1; i <= Top(); ++i) {
    LayerData& layer = layers.emplace_back();
    layer.layerNum = i;
    layer.isAchieve = current >= i;
    const int index = BoxIndex(i);
    layer.isHaveBox = index >= 0;
    if (!layer.isHaveBox) continue;
    // Measured by the highest layer, unlike isAchieve: after a fall from 5 to 1, a paid box on
    // layer 3 still reads 2 although the layer is no longer achieved.
    layer.boxState = highest < i ? 0 : Record().ReceivedBoxLayerNums().Contains(i) ? 2 : 1;
    layer.boxInfoIndex = index;
    const auto& art = _curActivity->ChestArtId;
    layer.boxResId = index < static_cast<int>(art.size()) ? art[index] : 0;
    layer.resDatas = GetResDataByIndex(index);
  }
  return layers;
}

std::vector<ResData> StreakLadderRules::GetResDataByIndex(int index) const {
  std::vector<ResData> rewards;
  if (index < 0 || index >= static_cast<int>(_rewardsMap.size())) return rewards;
  const StreakLadder::RewardsBallon& row = *_rewardsMap[index];
  // A reward without its amount is left out rather than read past its list.
  for (size_t j = 0; j < std::min(row.RewardIds.size(), row.Nums.size()); ++j) {
    rewards.emplace_back(static_cast<ResourceId>(row.RewardIds[j]), row.Nums[j]);
  }
  return rewards;
}

void StreakLadderRules::SetCurLayerNum(int layer) {
  if (!IsOpen()) return;
  StorageStreakBallonActivity& record = Record();
  // The inner max keeps the upper bound from going under the lower one, for which std::clamp is
  // undefined.
  record.SetCurLayerNum(std::clamp(layer, initLayerNum, std::max(Top(), initLayerNum)));
  record.SetHomeBtnLayerNum(record.CurLayerNum());
  record.SetMaxLayerNum(std::max(record.CurLayerNum(), record.MaxLayerNum()));
}

void StreakLadderRules::SetLastLayerNum(int layer) {
  if (!IsOpen()) return;
  Record().SetLastLayerNum(std::clamp(layer, initLayerNum, std::max(Top(), initLayerNum)));
}

void StreakLadderRules::ClearReceivedBoxRecord(int layer) {
  auto& paid = Record().ReceivedBoxLayerNums();
  if (layer == 0) {
    paid.Clear();
    return;
  }
  if (!_curActivity) return;
  // With a top of 10 and boxes 3, 5 and 8 paid, clearing from 5 leaves 3. The 0 case above needs
  // no config row, but this one does, for the top.
  paid.RemoveAll([&](int paidLayer) { return paidLayer >= layer && paidLayer <= Top(); });
}

}  // namespace velmora
