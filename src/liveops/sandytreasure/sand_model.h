#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/math.h"
#include "liveops/core/activities/activity_choice.h"
#include "liveops/core/activities/opening_steps.h"
#include "liveops/sandytreasure/sand_config.h"
#include "liveops/sandytreasure/sand_traits.h"

// The rules of digging for treasure. Counted wins earn shovels; each of five layers is a square of sand over the
// items of one pool, a shovel digs one cell, an item is found when all of its cells are dug, and a layer whose items
// are all found is passed and its chest may be claimed.
namespace velmora {

class StorageSandyTreasureActivity;

// One buried item of a layer. The windows and the rules share these: a dig takes the cell out of `sandIds`.
struct SandItem {
  int index = 0;
  bool isComplete = false;
  std::string resId;
  Vec2 sourceShowPos{0};
  float sourceShowAngle = 0;
  float sourceShowScale = 1;
  Vec2 targetShowPos{0};
  float targetShowAngle = 0;
  float targetShowScale = 1;
  // The cells, from 0, that still cover it.
  std::vector<int> sandIds;
};
using SandItems = std::vector<SandItem>;

// What the rules ask of the activity that runs them.
struct SandHost {
  std::function<StorageSandyTreasureActivity&()> record;
  // The run is open or in its reward time.
  std::function<bool()> inWindow;
  std::function<bool()> inReward;
};

class SandTreasureRules : public OpeningSteps<SandTreasureRules> {
 public:
  // The last layer: layers and chests are 0 to 4.
  static constexpr int allProgress = 4;
  // The side of each layer's square of cells.
  static constexpr int gridTypes[allProgress + 1] = {4, 5, 6, 7, 8};
  // Every board is this wide and high, whatever its side. Its grid fills row by row from the top left: cell 1 of the
  // config is the top left one, and cell `side` the top right.
  static constexpr float kBoardSize = 640;
  // The centre of a cell (from 0) in the board's own space, whose origin is the board's centre and whose y is up.
  static Vec2 CellCentre(int side, int index);

  SandTreasureRules(const SandTraits& traits, SandHost host) : _traits(traits), _host(std::move(host)) {}

  // Chooses the run's config row and builds the model. True when there is a row.
  bool SetUp();
  void InitConfigHubData();
  void InitModel();

  const SandyTreasure::ActivityConfig* Current() const { return _curActivity.get(); }
  RowPtr<SandyTreasure::Mapping> GetCommon();

  bool IsShowEntrance();
  std::optional<int> GetLogicOpenLevel() const;

  // −1 without a config row or anything to draw from.
  int GetRewardGroupID();
  int GetShovelID();
  // The next entry of the shovel sequence, which starts again after its last; 0 for an empty one.
  int GetRewardShovelNum();

  std::string GetBoxResIdByProgress(int progress) const;
  int GetChestResIdByProgress(int index) const;
  ResList GetResDataByIndex(int index) const;
  int GetRewardIdByIndex(int index) const;
  // The pool of the layer being dug; nothing past the layers drawn.
  std::optional<int> CurrentPoolId();

  // The layer's own list, shared with the windows; an empty one when it has none.
  std::shared_ptr<SandItems> GetItemDatasByProgress(int progress) const;
  void FinishSand(int index);
  void FinishItem(int index);
  void ClearCurProgressInfo();
  // Marks the found items of the layer being dug, and passes the layer when all are found.
  void CheckData();
  // A dig of that cell in the layer being dug: the first unfound item under it loses the cell, and is found when it
  // has no cell left. Answers that item when the dig found it.
  std::optional<SandItem*> CheckSandIndex(int index);
  // After a layer's last item: the layer is passed.
  bool CheckProgress(const SandItems& items);

  bool IsAllPass();
  bool IsRewardAllGet();
  bool IsHaveReward();
  // Passed and claimed: nothing more to do this run.
  bool IsFinished() { return IsAllPass() && IsRewardAllGet(); }

  static Vec2 FormatStringToVector2(std::string_view text);

 private:
  friend OpeningSteps<SandTreasureRules>;
  StorageSandyTreasureActivity& Record() const { return _host.record(); }
  ActivityOpening Opening() const { return ActivityOpening::Of(*_curActivity, _traits.levels); }
  bool InWindow() const { return _host.inWindow(); }
  void Rechoose();
  void DrawPools();
  std::shared_ptr<SandItems> BuildItems(int layer, const SandyTreasure::SandyPool& pool);

  const SandTraits& _traits;
  SandHost _host;
  ActivityConfigs<SandyTreasure::ActivityConfig> _activityCfgDict;
  KeptRows<void, SandyTreasure::Mapping> _commons;
  RowPtr<SandyTreasure::ActivityConfig> _curActivity;
  Rows<SandyTreasure::RewardsTreasure> _rewardsMap;
  std::vector<int> _shovelData;
  std::map<int, RowPtr<SandyTreasure::SandyPool>> _sandyPoolsDic;
  std::map<int, std::shared_ptr<SandItems>> _itemDatasDic;
};

}  // namespace velmora
