/*
 * Finds the dungeon and its ports for a kind of level, and manages the markers on the tray seats
 * that a dungeon keeps locked. The lock count is read from the board port each time and is not
 * stored, while the marker list only grows until Clear, so it can hold inactive markers beyond the
 * current count. Show and Hide share one list of fades, and each ends the running ones before it
 * starts its own.
 */
#include "game/tile/props/dungeon_seats.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "framework/scene/node_extensions.h"
#include "services/scene/game_object_pool.h"

namespace velmora {
namespace {

constexpr float kInvisible = 0.1f;

}  // namespace

std::optional<Dungeon> DungeonOfLevelKind(LevelEnum kind) {
  for (const DungeonDescription& description : kDungeons)
    if (description.levelKind == kind) return description.dungeon;
  return std::nullopt;
}

DungeonLevelsPort* DungeonLevelsOf(LevelEnum kind) {
  const std::optional<Dungeon> dungeon = DungeonOfLevelKind(kind);
  return dungeon ? &**Describe(*dungeon).levels : nullptr;
}

DungeonBoardPort& BoardPortOf(Dungeon dungeon) { return **Describe(dungeon).board; }

void DungeonSeatLocks::LayOut(const std::vector<Vec3>& seats) {
  // Markers are reused between layouts. Going from three locks to one leaves the second and third
  // in the list but inactive.
  for (const Ref<Node>& marker : _markers) marker->SetActive(false);
  const int locks = std::min<int>(BoardPortOf(_dungeon).GetCurLockCount(), seats.size());
  for (int i = 0; i < locks; ++i) {
    // The index equals the list's size just when the next marker is missing, so the list grows by
    // one at a time.
    if (i == std::ssize(_markers)) {
      const Ref<Node> marker = GameObjectPoolManager::Instance().SpawnGameObject(Describe(_dungeon).lockMarker);
      if (!marker) return;
      CommonUtils::AddChild(_tray->Find("FlowerDungeonLockPar"), marker);
      // It may have gone back to its pool faded out.
      for (const auto& sprite : marker->GetAllInChildren<SpriteRenderer>()) sprite->SetAlpha(1);
      _markers.push_back(marker);
    }
    _markers[i]->SetPosition(seats[i]);
    _markers[i]->SetActive(true);
  }
}

Ref<Node> DungeonSeatLocks::NextToOpen() const {
  const int locks = BoardPortOf(_dungeon).GetCurLockCount();
  // Seats open from the right, so with two locks the next is _markers[1]. The upper bound covers a
  // count for which LayOut has not made enough markers.
  return locks > 0 && locks <= std::ssize(_markers) ? _markers[locks - 1] : nullptr;
}

Vec3 DungeonSeatLocks::NextToOpenPosition() const {
  const Ref<Node> marker = NextToOpen();
  return marker ? marker->Position() : Vec3(0);
}

void DungeonSeatLocks::Clear() {
  if (_markers.empty()) return;
  // Must come before the recycling, or a running fade would go on changing sprites that the pool
  // has back.
  KillFades();
  for (const Ref<Node>& marker : _markers) GameObjectPoolManager::Instance().RecycleGameObject(marker);
  _markers.clear();
}

void DungeonSeatLocks::Show(float seconds) {
  KillFades();
  for (const auto& sprite : FadedSprites()) {
    sprite->SetAlpha(0);
    // With 0.3 seconds, the sprites stay clear for 0.3 and are opaque at 0.6.
    _fades.push_back(Tweens::Fade(sprite, 1, seconds).SetDelay(seconds));
  }
}

void DungeonSeatLocks::Hide(float seconds) {
  KillFades();
  for (const auto& sprite : FadedSprites()) {
    // A sprite that is almost gone is left alone, since setting it to full alpha first would make
    // it flash.
    if (sprite->Alpha() < kInvisible) continue;
    sprite->SetAlpha(1);
    _fades.push_back(Tweens::Fade(sprite, 0, seconds));
  }
}

void DungeonSeatLocks::KillFades() {
  for (const Tween& fade : _fades) fade.Kill();
  _fades.clear();
}

std::vector<Ref<SpriteRenderer>> DungeonSeatLocks::FadedSprites() const {
  // A copy, so that the garland never joins the markers that Clear recycles.
  std::vector<Ref<Node>> roots = _markers;
  roots.push_back(_tray->Find("Hua"));
  std::vector<Ref<SpriteRenderer>> sprites;
  for (const Ref<Node>& root : roots) {
    if (root && root->ActiveSelf())
      std::ranges::copy(root->GetAllInChildren<SpriteRenderer>(), std::back_inserter(sprites));
  }
  return sprites;
}

}  // namespace velmora
