#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/tweens/tween.h"
#include "game/tile/props/dungeon_seats.h"

namespace velmora {

// One dungeon's part of the level's frame: its panel of targets, the faces that fly there from the tray, and the seat
// that a finished target unlocks.
class DungeonHud : public Object {
 public:
  explicit DungeonHud(Dungeon dungeon) : _dungeon(dungeon) {}

  Dungeon Kind() const { return _dungeon; }
  void ShowPanel(Node& container);
  void CheckLevelGuide();
  void OnTriple(const M3ItemList& tiles);
  void EndFlights();

 private:
  struct Flight {
    Ref<DungeonFlyingIcon> icon;
    int tileType = 0;
    DungeonTargetResult result = DungeonTargetResult::None;
    bool isLast = false;
  };

  void RefillPanel();
  Vec2 FromScreen(Vec3 screenPoint) const;
  void Fly(const Flight& flight, Node& targetIcon);
  void Arrive(const Flight& flight);
  void BurstOnLock(const Flight& flight);
  void Unlock(int tileType);
  void Release(Ref<DungeonFlyingIcon> icon);
  Tween Keep(Tween tween);

  Dungeon _dungeon;
  Ref<Node> _container;
  Ref<DungeonTargetPanel> _panel;
  std::vector<Ref<DungeonFlyingIcon>> _icons;
  std::vector<Tween> _tweens;
};

// A part of the frame for each dungeon, in the order of kDungeons.
using DungeonHuds = std::array<DungeonHud, kDungeons.size()>;
inline DungeonHuds MakeDungeonHuds() {
  return []<size_t... each>(std::index_sequence<each...>) {
    return DungeonHuds{DungeonHud(kDungeons[each].dungeon)...};
  }(std::make_index_sequence<kDungeons.size()>());
}

}  // namespace velmora
