#include "engine/canvas/image.h"
#include "journeys/level_journey.h"
#include "services/scene/game_object_pool.h"
#include "support/kept_slots.h"

namespace velmora {
namespace {

constexpr auto kIconPath = "Prefabs/Effects/vfx_Trail_3";

struct PlainPanel : DungeonTargetPanel {
  void SetData(const OrderedMap<int, int>&) override {}
  // The panel's own node serves for each tile type, so an icon has somewhere to fly whatever the
  // triple holds.
  Ref<Node> GetTargetIcon(int) const override { return GetNode(); }
  void PlayTargetEffect(int) override {}
};

struct PlainIcon : DungeonFlyingIcon {
  Ref<Image> Icon() const override { return Child<Image>("Root/IconImage"); }
  void SetData(DungeonTargetResult, bool, int) override {}
  void SetShowType(ShowType) override {}
  void ResetShowType() override {}
  void PlayBao() override {}
};

// Every triple completes a target.
struct EasyDungeon : DungeonScreensPort {
  Ref<DungeonTargetPanel> CheckShowDungeonPoint(Node* parent) override {
    return Node::Create("Panel", parent)->Add<PlainPanel>();
  }
  std::string FlyingIconPath() const override { return kIconPath; }
  DungeonTargetResult UpdateTargetTileTypeNumDic(int, const M3ItemList&) override {
    return DungeonTargetResult::Completed;
  }
  void SyncTargetTileTypeNumLockDic(int tileType) override { unlocked.push_back(tileType); }

  // One entry per call, so comparing with a one-element list also catches a second unlock of the
  // same seat.
  std::vector<int> unlocked;
};

// The same without a panel of targets, as when the level has no three of them.
struct PanellessDungeon : EasyDungeon {
  Ref<DungeonTargetPanel> CheckShowDungeonPoint(Node*) override { return nullptr; }
};

using LevelDungeon = LevelJourney;

TEST_F(LevelDungeon, AWinDuringAnUnlockComesOnceWhenTheSeatHasOpened) {
  using namespace Game::M3GameEvent;
  Enter(1);
  const KeptPort kept(parisDungeonScreens);
  const EasyDungeon& dungeon = parisDungeonScreens.Emplace<EasyDungeon>();
  GameObjectPool& icons = GameObjectPoolManager::Instance().GetGameObjectPool(kIconPath, 3);
  // All three are out before any goes back, so three separate nodes get the component.
  for (int i = 0; i < 3; ++i) icons.SpawnObject()->Add<PlainIcon>();
  icons.RecycleAllObjects();
  int wins = 0;
  LevelScreens::LevelEvents().AddEvent(M3_GAME_VICTORY, [&wins] { ++wins; });

  Level().levelEnum = LevelEnum::ParisDungeon;
  LevelScreens::LevelEvents().DispatchEvent(M3_LEVEL_ENTER);
  // The first three items left, whatever their types: the port accepts any, and the first one's
  // type is expected below.
  const M3ItemList triple(Board().LeftItemList().begin(), Board().LeftItemList().begin() + 3);
  Board().IsDungeonUnlock(Dungeon::Paris) = true;
  LevelScreens::LevelEvents().DispatchEvent(M3_ITEM_CRASH_FD, {.Data = triple});
  Level().GameVictory();
  game.Wait(1);
  EXPECT_EQ(wins, 0);

  game.Wait(3);
  // Four seconds in all have passed; exactly one win rules out both a lost and a repeated victory.
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(dungeon.unlocked, std::vector{triple.front()->Type()});
  EXPECT_FALSE(Board().IsDungeonUnlock(Dungeon::Paris));
  EXPECT_EQ(icons.FreeCount(), 3);
}

TEST_F(LevelDungeon, WithoutAPanelACompletedTargetOpensItsSeatAtOnce) {
  using namespace Game::M3GameEvent;
  Enter(1);
  const KeptPort kept(parisDungeonScreens);
  const PanellessDungeon& dungeon = parisDungeonScreens.Emplace<PanellessDungeon>();
  Level().levelEnum = LevelEnum::ParisDungeon;
  LevelScreens::LevelEvents().DispatchEvent(M3_LEVEL_ENTER);
  const M3ItemList triple(Board().LeftItemList().begin(), Board().LeftItemList().begin() + 3);
  Board().IsDungeonUnlock(Dungeon::Paris) = true;
  LevelScreens::LevelEvents().DispatchEvent(M3_ITEM_CRASH_FD, {.Data = triple});
  // No frame is played since the event, so the seat must have opened inside its dispatch.
  EXPECT_EQ(dungeon.unlocked, std::vector{triple.front()->Type()});
  EXPECT_FALSE(Board().IsDungeonUnlock(Dungeon::Paris)) << "nothing flies, so nothing is waited for";
}

}  // namespace
}  // namespace velmora
