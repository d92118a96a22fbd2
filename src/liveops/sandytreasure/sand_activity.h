#pragma once

#include <string>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/args.h"
#include "engine/core/ref.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/sandytreasure/sand_model.h"

namespace velmora {

class Node;
namespace Game {
struct EventData;
}

// The tile mode's treasure.
extern const SandTraits kTileSandTreasure;

// The kinds of part that the main window borrows, and gives back when it is destroyed.
enum class SandPoolKind { Grid = 1, Source = 2, Target = 3, Flying = 4, ChestReward = 5 };

// A sand treasure as a live activity: its times come from the server's list, its rules from SandTreasureRules. It
// hears the levels that are built and won, decides its popups on the way home, pays the chests and lends the main
// window the parts that come and go.
class SandTreasureActivity : public ActivityEntityBase {
 public:
  explicit SandTreasureActivity(const SandTraits& traits);

  // The one activity of those traits.
  static SandTreasureActivity& Of(const SandTraits& traits);

  const SandTraits& Traits() const { return _traits; }
  SandTreasureRules& Rules() { return _rules; }
  // The record of the current run, made on first use.
  StorageSandyTreasureActivity& StorageSandyTreasure() const;

  std::string Guid() const override { return std::string(_traits.activityType); }
  void InitFromServerData(const ActivityServerData& data) override;
  void InitServerDataFinish() override;
  void UpdateActivityState() override;
  void Release() override;

  // Open, outside its reward time: a level may earn shovels and a cell may be dug.
  bool IsPlaying();
  // On the way home: the join popup until the player has joined, then the main window once a day.
  bool CanShowUI();
  // The same as two checks of a home queue that opens the windows itself: the join popup's, which comes first, and
  // the main window's, which never accepts in the pass that showed the join popup.
  bool CanShowUIPop();
  bool CanShowUIMain();
  // What the queue opens them with: the join form, and that the queue opened them.
  static Args GetPopOpenParams();
  static Args GetMainOpenParams();
  // Pays the chest and records it, on the disk before this returns and so before anything shows it.
  void ReceiveChestReward(int index, const ResList& rewards);
  // The level about to be played counts when it is won.
  void OnGameEnterEvt(const Game::EventData& evt);
  void OnGameWinEvt(const Game::EventData& evt);

  void OpenMain(bool isPop);
  // `showType` 1 invites to the open treasure, 0 announces it.
  void OpenPop(bool isPop, int showType);
  void OpenInfo();

  // A part of that kind, under the pool's holder until it is placed.
  Ref<Node> GetPoolObjByType(SandPoolKind kind);
  void ReleasePoolObj(SandPoolKind kind, Node* object);
  void ReleaseAllPoolObj();
  // How many parts the pools have had to make: a second visit makes none.
  static int PartsMade();

  void BITileSandytreasureIcon() const;
  void BITileSandytreasureRewards(int rewardId, int index) const;
  void BITileSandytreasureIconPop(int type) const;
  void BITileSandytreasureClick();
  void BITileSandytreasureGetshovel(int shovels) const;

  // For testers.
  void ClearCache();
  void SetSandyTreasureShovelNum(int shovels);

  // A counted win is yet to be shown by the entrance, with the shovels that it earned.
  bool isPlayHomeBtnAni = false;
  int homeShowShovelNum = 0;

 private:
  void InitUI();
  bool InWindow() { return IsActivityOpened() || IsActivityInReward(); }
  // Closed, in its reward time or done: no popup of either kind.
  bool DeclinesPopups();
  std::vector<Ref<Node>>& Lent(SandPoolKind kind);
  std::string_view PoolPath(SandPoolKind kind) const;

  const SandTraits& _traits;
  SandTreasureRules _rules;
  bool _uiRegistered = false;
  bool uiPopOpened = false;
  std::vector<Ref<Node>> sandObjs, sourceObjs, targetObjs, itemAniObjs, chestAniObjs;
};

}  // namespace velmora
