/*
 * Turns the config tables and the run's saved record into the state of a treasure dig, and moves
 * that state on. InitConfigHubData settles the config row, then InitModel keeps the chest rows and
 * the shovel sequence, draws the pools if the run has none, and builds the item lists by layer. A
 * dig goes through FinishSand and CheckSandIndex, and CheckProgress passes a layer whose items are
 * all complete. Progress lives in the record; the item lists are derived from it and the pools, so
 * a rebuild restores the same position.
 */
#include "liveops/sandytreasure/sand_model.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "storage/records/activities/streak_records.h"

namespace velmora {
namespace {

using SandyTreasure::ActivityConfig;
using SandyTreasure::Mapping;
using SandyTreasure::RewardsTreasure;
using SandyTreasure::SandyPool;
using SandyTreasure::ShovelData;

// One chest for each layer from 0 to allProgress, so five.
constexpr size_t kChests = SandTreasureRules::allProgress + 1;

// An index past the column falls back without a log, and text that does not parse falls back with
// one. BuildItems passes 0 for an angle and 1 for a scale, so a bad entry leaves the item unturned
// at its plain size rather than shrunk to nothing.
float FloatOr(const std::vector<std::string>& entries, size_t i, float fallback, std::string_view column, int pool) {
  if (i >= entries.size()) return fallback;
  if (const auto value = Numbers::TryParseFloat(entries[i])) return *value;
  Log::Error("pool {}: {} entry {} '{}' is no number", pool, column, i, entries[i]);
  return fallback;
}

}  // namespace

bool SandTreasureRules::SetUp() {
  // Must run before InitModel, which searches the dictionary filled here for the record's active
  // id.
  InitConfigHubData();
  InitModel();
  return _curActivity != nullptr;
}

void SandTreasureRules::InitConfigHubData() {
  _activityCfgDict.Refill(_traits.config().GetConfig<ActivityConfig>());
  ChooseActiveId(Record(), GetCommon());
}

RowPtr<Mapping> SandTreasureRules::GetCommon() { return FirstRow(_commons.Get(_traits.config())); }

void SandTreasureRules::InitModel() {
  ConfigManagerBase& module = _traits.config();
  _curActivity = _activityCfgDict.Find(Record().ActiveId());
  // The reward group, the shovel sequence and the layers are all read from this row, so nothing
  // can be built without it.
  if (!_curActivity) return;

  _rewardsMap.clear();
  const int group = GetRewardGroupID();
  for (const RowPtr<RewardsTreasure>& row : module.GetConfig<RewardsTreasure>()) {
    // Stops at five rows: the position in this list is the chest's index, in table order.
    if (_rewardsMap.size() >= kChests) break;
    if (row->RewardGroupId == group) _rewardsMap.push_back(row);
  }

  _shovelData.clear();
  const int shovel = GetShovelID();
  for (const RowPtr<ShovelData>& row : module.GetConfig<ShovelData>()) {
    // Rows that share the Id are joined in table order: {3, 5} followed by {2} gives the sequence
    // 3, 5, 2.
    if (row->Id == shovel) _shovelData.insert(_shovelData.end(), row->ShovelNums.begin(), row->ShovelNums.end());
  }

  // Pools already in the record are kept, since a second draw would change the layers under a
  // player who has begun to dig.
  if (Record().PoolIds().Count() == 0) DrawPools();

  _sandyPoolsDic.clear();
  // The first row with an Id wins, because emplace leaves an existing entry alone.
  for (const RowPtr<SandyPool>& row : module.GetConfig<SandyPool>()) _sandyPoolsDic.emplace(row->Id, row);

  _itemDatasDic.clear();
  Log::Debug("{}: building the buried items", _traits.name);
  const auto& pools = Record().PoolIds();
  for (int layer = 0; layer < pools.Count(); ++layer) {
    Log::Debug("poolId: {}", pools[layer]);
    const auto found = _sandyPoolsDic.find(pools[layer]);
    // A pool that is not in the table leaves its layer without an entry. GetItemDatasByProgress
    // then answers an empty list for it, and CheckData does not pass it.
    if (found != _sandyPoolsDic.end()) _itemDatasDic[layer] = BuildItems(layer, *found->second);
  }
  // Comes last, as it reads the item lists just built.
  CheckData();
}

// Once for each run: a layer with several pools draws one of them.
void SandTreasureRules::DrawPools() {
  auto& pools = Record().PoolIds();
  // The position in LayerDatas is the layer's number: "1,2:3" gives layer 0 one of the pools 1 and
  // 2, and layer 1 the pool 3.
  for (const std::string& layer : Strings::Split(_curActivity->LayerDatas, ':')) {
    const std::vector<std::string> choices = Strings::Split(layer, ',');
    const std::string& choice =
        choices.size() == 1 ? choices.front() : choices[Random::Range(0, static_cast<int>(choices.size()))];
    const std::optional<int> pool = Numbers::TryParseInt(choice);
    if (!pool) Log::Error("{}: LayerDatas names the pool '{}'", _traits.name, choice);
    // A pool that cannot be read keeps its layer's place, with no items.
    pools.Add(pool.value_or(0));
  }
}

// A column with fewer entries than the pool's items leaves the items that it does not describe out of the layer,
// rather than reading past its list.
std::shared_ptr<SandItems> SandTreasureRules::BuildItems(int layer, const SandyPool& pool) {
  // Scalar columns part their items by ','. Positions and cell lists use ',' inside an entry, so
  // those columns part their items by ':'.
  const auto resIds = Strings::Split(pool.ItemResourceId, ',');
  const auto sourcePos = Strings::Split(pool.ItemResourcePosId, ':');
  const auto sourceAngle = Strings::Split(pool.ItemResourceAngle, ',');
  const auto sourceScale = Strings::Split(pool.ItemResourceZoom, ',');
  const auto targetPos = Strings::Split(pool.ItemTargetPosId, ':');
  const auto targetAngle = Strings::Split(pool.ItemTargetAngle, ',');
  const auto targetScale = Strings::Split(pool.ItemTargetZoom, ',');
  const auto sandIds = Strings::Split(pool.ItemPosId, ':');
  // A negative count becomes 0 here, as the cast to size_t below would turn it into a huge number.
  const int count = std::max(pool.ItemData, 0);
  size_t described = static_cast<size_t>(count);
  const std::pair<const std::vector<std::string>*, const char*> columns[] = {{&resIds, "resIdArr"},
                                                                             {&sourcePos, "sourcePosArr"},
                                                                             {&sourceAngle, "sourceAngleArr"},
                                                                             {&sourceScale, "sourceScaleArr"},
                                                                             {&targetPos, "targetPosArr"},
                                                                             {&targetAngle, "targetAngleArr"},
                                                                             {&targetScale, "targetScaleArr"},
                                                                             {&sandIds, "sandIdsArr"}};
  // Ends with the shortest column: for 4 items with 3 angles, `described` is 3 and the items 0 to
  // 2 are built. A column that is too long is logged as well, but its extra entries are not used.
  for (const auto& [entries, label] : columns) {
    if (entries->size() != static_cast<size_t>(count)) Log::Error("{} 配置长度与道具数量不匹配", label);
    described = std::min(described, entries->size());
  }
  if (described < static_cast<size_t>(count)) {
    Log::Error("{}: pool {} describes {} of its {} items; the others are left out", _traits.name, pool.Id, described,
               count);
  }

  // The record's dug cells belong to the layer being dug, so the other layers are built with all
  // their cells in place.
  const bool current = layer == Record().CurProgerss();
  const auto& dug = Record().FinishSandIndex();
  // Callers hold raw pointers to the items inside this vector, so it must not grow or shrink once
  // it has been returned.
  auto items = std::make_shared<SandItems>();
  for (size_t i = 0; i < described; ++i) {
    SandItem& item = items->emplace_back();
    item.index = static_cast<int>(i);
    item.resId = resIds[i];
    item.sourceShowPos = FormatStringToVector2(sourcePos[i]);
    item.sourceShowAngle = FloatOr(sourceAngle, i, 0, "ItemResourceAngle", pool.Id);
    item.sourceShowScale = FloatOr(sourceScale, i, 1, "ItemResourceZoom", pool.Id);
    item.targetShowPos = FormatStringToVector2(targetPos[i]);
    item.targetShowAngle = FloatOr(targetAngle, i, 0, "ItemTargetAngle", pool.Id);
    item.targetShowScale = FloatOr(targetScale, i, 1, "ItemTargetZoom", pool.Id);
    for (const std::string& cell : Strings::SplitNonEmpty(sandIds[i], ',')) {
      const std::optional<int> number = Numbers::TryParseInt(cell);
      // The config counts cells from 1 and the code from 0, so "1" is stored as 0, while "0" would
      // give −1 and is refused. The item keeps its other cells.
      if (!number || *number < 1) {
        Log::Error("{}: pool {} item {} lies under the cell '{}'", _traits.name, pool.Id, i, cell);
        continue;
      }
      // Leaving out the cells dug earlier brings a half-dug item back as it was. One with no cell
      // left is marked complete by CheckData.
      if (current && dug.Contains(*number - 1)) continue;
      item.sandIds.push_back(*number - 1);
    }
  }
  return items;
}

// Adding 0.5 moves from a cell's corner to its middle, and half the board is taken off to measure
// from the centre. With side 4 a cell is 160 wide, so index 7 is column 3, row 1, and its centre
// is (240, 80).
Vec2 SandTreasureRules::CellCentre(int side, int index) {
  const float cell = kBoardSize / static_cast<float>(side);
  const int column = index % side, row = index / side;
  return {(static_cast<float>(column) + 0.5f) * cell - kBoardSize / 2,
          kBoardSize / 2 - (static_cast<float>(row) + 0.5f) * cell};
}

// "12,-30" gives (12, −30). Parts after the second are ignored, and text with fewer than two parts
// or an unreadable number is logged and gives (0, 0).
Vec2 SandTreasureRules::FormatStringToVector2(std::string_view text) {
  const std::vector<std::string> parts = Strings::Split(text, ',');
  const std::optional<float> x = parts.size() >= 2 ? Numbers::TryParseFloat(parts[0]) : std::nullopt;
  const std::optional<float> y = parts.size() >= 2 ? Numbers::TryParseFloat(parts[1]) : std::nullopt;
  if (x && y) return {*x, *y};
  Log::Error("_str: {} {}", text, "not two numbers parted by ','");
  return Vec2(0);
}

// An unlock chooses the config row anew and builds the model; a treasure that draws its chests' reward group afresh
// for each new run forgets the last one first.
void SandTreasureRules::Rechoose() {
  InitConfigHubData();
  // Must come before InitModel, which asks for the group to choose the chest rows.
  if (_traits.redrawsRewardGroup) Record().SetRewardGroupID(0);
  InitModel();
}

bool SandTreasureRules::IsShowEntrance() {
  if (!IsPreviewOpen() && !IsOpen()) return false;
  // In the reward time the entrance stays only for a passed chest that is still unclaimed.
  if (_host.inReward() && !IsHaveReward()) return false;
  return !IsFinished();
}

std::optional<int> SandTreasureRules::GetLogicOpenLevel() const {
  // Opening() dereferences the config row, so the row is tested first.
  return _curActivity ? Opening().OpenLevel() : std::nullopt;
}

// The callback stores a drawn group twice: in the run's record, which later calls pass in as the
// current value, and as the treasure's last group, which is passed in beside it. GetShovelID works
// the same way.
int SandTreasureRules::GetRewardGroupID() {
  if (!_curActivity) return -1;
  StorageSandyTreasureActivity& record = Record();
  return DrawOnce(record.RewardGroupID(), _curActivity->RewardIds, _traits.lastRewardGroup(), [&](int group) {
    record.SetRewardGroupID(group);
    _traits.setLastRewardGroup(group);
  });
}

int SandTreasureRules::GetShovelID() {
  if (!_curActivity) return -1;
  StorageSandyTreasureActivity& record = Record();
  return DrawOnce(record.ShovelID(), _curActivity->ShovelIds, _traits.lastShovel(), [&](int shovel) {
    record.SetShovelID(shovel);
    _traits.setLastShovel(shovel);
  });
}

// Each call moves the saved index on, so call it once for each grant. With 3, 5, 2 and a saved
// index of 2 it answers 2 and saves 3; the next call finds 3 out of range, starts again at 0 and
// answers 3.
int SandTreasureRules::GetRewardShovelNum() {
  if (_shovelData.empty()) return 0;
  StorageSandyTreasureActivity& record = Record();
  int index = record.ShovelRewardIndex();
  if (index < 0 || index >= static_cast<int>(_shovelData.size())) index = 0;
  record.SetShovelRewardIndex(index + 1);
  return _shovelData[index];
}

std::string SandTreasureRules::GetBoxResIdByProgress(int progress) const {
  if (!_curActivity || progress < 0) return {};
  const std::vector<std::string> boxes = Strings::Split(_curActivity->BoxArtId, ',');
  return progress < static_cast<int>(boxes.size()) ? boxes[progress] : std::string();
}

int SandTreasureRules::GetChestResIdByProgress(int index) const {
  if (!_curActivity || index < 0 || index >= static_cast<int>(_curActivity->ChestArtId.size())) return 0;
  return _curActivity->ChestArtId[index];
}

ResList SandTreasureRules::GetResDataByIndex(int index) const {
  ResList rewards;
  if (index < 0 || index >= static_cast<int>(_rewardsMap.size())) return rewards;
  const RewardsTreasure& row = *_rewardsMap[index];
  // A reward without its amount is left out rather than read past its list.
  for (size_t j = 0; j < std::min(row.RewardIds.size(), row.Nums.size()); ++j) {
    rewards.emplace_back(static_cast<ResourceId>(row.RewardIds[j]), row.Nums[j]);
  }
  return rewards;
}

int SandTreasureRules::GetRewardIdByIndex(int index) const {
  return index >= 0 && index < static_cast<int>(_rewardsMap.size()) ? _rewardsMap[index]->Id : 0;
}

std::optional<int> SandTreasureRules::CurrentPoolId() {
  const auto& pools = Record().PoolIds();
  const int layer = Record().CurProgerss();
  // After the last layer is passed the progress is one past the drawn pools, so there is no
  // current pool.
  if (layer < 0 || layer >= pools.Count()) return std::nullopt;
  return pools[layer];
}

// The result is not null. The empty list is made for this call alone, so changes to it do not
// reach the model.
std::shared_ptr<SandItems> SandTreasureRules::GetItemDatasByProgress(int progress) const {
  const auto found = _itemDatasDic.find(progress);
  return found != _itemDatasDic.end() ? found->second : std::make_shared<SandItems>();
}

void SandTreasureRules::FinishSand(int index) {
  auto& dug = Record().FinishSandIndex();
  // The test keeps a repeated call from storing the cell twice.
  if (!dug.Contains(index)) dug.Add(index);
}

void SandTreasureRules::FinishItem(int index) {
  auto& found = Record().FinishItemIndex();
  if (!found.Contains(index)) found.Add(index);
}

void SandTreasureRules::ClearCurProgressInfo() {
  Record().FinishSandIndex().Clear();
  Record().FinishItemIndex().Clear();
}

// A layer whose last item was found but not passed, because the window closed during the item's flight or the game
// stopped, is passed here, at the next build of the model.
void SandTreasureRules::CheckData() {
  const auto found = _itemDatasDic.find(Record().CurProgerss());
  if (found == _itemDatasDic.end()) return;
  for (SandItem& item : *found->second) {
    // An item no longer covered by any cell counts as found. FinishItem ignores one already
    // recorded, so running this at every build does no harm.
    if (!item.sandIds.empty()) continue;
    FinishItem(item.index);
    item.isComplete = true;
  }
  CheckProgress(*found->second);
}

// Call it once for a finished layer: the items stay complete, so a second call with the same list
// would pass another layer. An empty list counts as complete.
bool SandTreasureRules::CheckProgress(const SandItems& items) {
  if (!std::ranges::all_of(items, &SandItem::isComplete)) return false;
  // Both lists describe the layer being left. If they stayed, the next layer would open with the
  // same cell numbers already dug.
  ClearCurProgressInfo();
  Record().SetCurProgerss(Record().CurProgerss() + 1);
  return true;
}

std::optional<SandItem*> SandTreasureRules::CheckSandIndex(int index) {
  const std::shared_ptr<SandItems> items = GetItemDatasByProgress(Record().CurProgerss());
  for (SandItem& item : *items) {
    if (item.isComplete) continue;
    const auto cell = std::ranges::find(item.sandIds, index);
    if (cell == item.sandIds.end()) continue;
    item.sandIds.erase(cell);
    // A miss and a hit on an item that is still partly covered both answer nothing; the caller is
    // told only of a completed item.
    if (!item.sandIds.empty()) return std::nullopt;
    FinishItem(item.index);
    item.isComplete = true;
    // The pointer outlives the local `items`, because the model's own map still holds the list. It
    // lasts until the next InitModel, or longer if a caller shares the list.
    return &item;
  }
  return std::nullopt;
}

// Progress is the layer being dug, from 0, so 5 means that the layers 0 to 4 are behind the
// player.
bool SandTreasureRules::IsAllPass() { return Record().CurProgerss() > allProgress; }

bool SandTreasureRules::IsRewardAllGet() { return Record().GetChestsIndex().Count() > allProgress; }

bool SandTreasureRules::IsHaveReward() {
  const int passed = Record().CurProgerss();
  // Chests open in the order of the layers: with a progress of 2, the chests 0 and 1 are checked
  // for a claim.
  for (int chest = 0; chest <= allProgress && chest < passed; ++chest) {
    if (!Record().GetChestsIndex().Contains(chest)) return true;
  }
  return false;
}

}  // namespace velmora
