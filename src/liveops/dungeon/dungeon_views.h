#pragma once

#include <array>

#include "game/tile/props/dungeon_seats.h"
#include "liveops/contests/contest_entrance.h"
#include "liveops/dungeon/dungeon_manager.h"

namespace velmora {

class Image;

// The level's panel of targets: a slot for each face that holds seats locked, with what is left of it.
class DungeonPointPanel : public DungeonTargetPanel {
 public:
  struct TargetItem {
    Ref<Node> tran;
    Ref<Image> icon;
    Ref<Node> num, complete, effect;
    int tileType = 0;

    void SetData(int type, int count);
    void PlayEffect();
  };

  void SetData(const OrderedMap<int, int>& countsByFace) override;
  Ref<Node> GetTargetIcon(int tileType) const override;
  void PlayTargetEffect(int tileType) override;
  const TargetItem* GetTileTargetItem(int tileType) const;

 private:
  void Awake() override;

  std::array<TargetItem, 3> targetItems;
};

// A face on its way from the tray to its slot, and on to the lock that its triple opens.
class DungeonFlyingTile : public DungeonFlyingIcon {
 public:
  Ref<Image> Icon() const override;
  void SetData(DungeonTargetResult countResult, bool last, int type) override;
  void SetShowType(ShowType type) override;
  void ResetShowType() override;
  void PlayBao() override;

  DungeonTargetResult result = DungeonTargetResult::None;
  bool isLast = false;
  int tileType = 0;
};

// The dungeon's entry on the lobby's left side bar: its time left, and the join window or the map.
class DungeonButtonController : public ContestEntrance {
 public:
  static Ref<Component> CreateHomeUI(Dungeon dungeon, Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  explicit DungeonButtonController(Dungeon dungeon) : _dungeon(dungeon) {}

 private:
  void Awake() override;
  bool OnSecond() override;
  ActivityDungeonManager& Manager() const { return ActivityDungeonManager::Of(_dungeon); }

  Dungeon _dungeon;
};

template <Dungeon kDungeon>
class DungeonButtonOf : public DungeonButtonController {
 public:
  DungeonButtonOf() : DungeonButtonController(kDungeon) {}
};
using FlowerDungeonButtonController = DungeonButtonOf<Dungeon::Flower>;
using ParisDungeonButtonController = DungeonButtonOf<Dungeon::Paris>;

void RegisterDungeonViews();

}  // namespace velmora
