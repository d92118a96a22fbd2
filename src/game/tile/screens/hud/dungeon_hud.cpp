/*
 * Carries a dungeon's matched tiles from the tray to its target panel and opens the lock when a
 * target is complete. OnTriple takes the count and launches an icon for each tile; Arrive updates
 * the panel with the last one, and a completed target sends that icon on to the lock, through
 * BurstOnLock to Unlock. Icons come from a pool and tweens are kept in a list, so that EndFlights
 * can stop everything midway.
 */
#include "game/tile/screens/hud/dungeon_hud.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/image.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "framework/utils/common_screen.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/skin_data_model.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/tiles/m3_item_view.h"
#include "services/scene/game_object_pool.h"
#include "services/screens/ui_utils.h"
#include "ui/windows/ui_root.h"

namespace velmora {

using namespace LevelScreens;
using ShowType = DungeonFlyingIcon::ShowType;

namespace {

// On a tablet the board and the interface are not to the same scale.
float ScaleOfTrayFace() {
  constexpr float kPhoneCameraSize = 7.2f;

  if (!CommonUtils::IsAtMost16By10()) return 1;
  const auto canvas = UIRoot::Instance().mRootCanvas;
  // The canvas's height against its reference, times the phone's camera size against the current
  // one: a canvas 1.2 times the reference with a camera size of 9 gives 1.2 * 7.2 / 9 = 0.96.
  return canvas->GetRect()->Height() / canvas->Get<CanvasScaler>()->ReferenceResolution().y * kPhoneCameraSize /
         M3GameManager::Instance().sceneCameras->OrthographicSize();
}

}  // namespace

void DungeonHud::ShowPanel(Node& container) {
  _container = &container;
  container.SetActive(true);
  // The panel is made once and refilled afterwards. If none was given, the next call asks again.
  if (!_panel) _panel = ScreensOf(_dungeon).CheckShowDungeonPoint(&container);
  if (_panel) RefillPanel();
}

void DungeonHud::RefillPanel() { _panel->SetData(ScreensOf(_dungeon).GetTargetTileTypeNumUIDic()); }

void DungeonHud::CheckLevelGuide() {
  if (_panel) ScreensOf(_dungeon).CheckLevelGuide(Ref<Node>(&_panel->OwnNode()));
}

void DungeonHud::OnTriple(const M3ItemList& tiles) {
  if (tiles.empty()) return;

  M3GameManager& board = M3GameManager::Instance();
  DungeonScreensPort& dungeon = ScreensOf(_dungeon);
  const int tileType = tiles.front()->Type();
  const DungeonTargetResult result = dungeon.UpdateTargetTileTypeNumDic(tileType, tiles);
  if (result == DungeonTargetResult::None) {
    // These tiles advance no target, so nothing flies, but the panel and the lock are still
    // brought up to date.
    if (_panel) RefillPanel();
    return board.CheckDungeonLockItem(_dungeon);
  }

  // Without a panel, or a slot for the face, nothing flies: the count is taken and the lock opens at once, or the
  // board would stay held for a flight that never lands.
  const Ref<Node> targetIcon = _panel ? _panel->GetTargetIcon(tileType) : Ref<Node>();
  if (!targetIcon) {
    dungeon.SyncTargetTileTypeNumUIDic(tileType, result);
    if (_panel) RefillPanel();
    if (result == DungeonTargetResult::Completed) Unlock(tileType);
    return;
  }
  for (const M3ItemPtr& tile : tiles) {
    const auto node = GameObjectPoolManager::Instance().SpawnGameObject(dungeon.FlyingIconPath());
    // The parent comes first, because the position set next is local to the container.
    node->SetParent(_container, false);
    node->SetLocalPosition(FromScreen(board.sceneCameras->WorldToScreenPoint(tile->itemView->OwnNode().Position())));
    _icons.push_back(node->Require<DungeonFlyingIcon>());
    // Only the last tile's flight is marked as last. Of three icons, two merely land and the third
    // updates the panel, so the triple is counted once.
    Fly({_icons.back(), tileType, result, tile == tiles.back()}, *targetIcon);
  }
}

Vec2 DungeonHud::FromScreen(Vec3 screenPoint) const {
  return CommonUtils::ScreenToCanvasPos(_container->GetRect(), screenPoint);
}

void DungeonHud::Fly(const Flight& flight, Node& targetIcon) {
  constexpr float kDelay = 0.1f;
  constexpr float kSeconds = 0.75f;

  flight.icon->SetData(flight.result, flight.isLast, flight.tileType);
  const auto face = flight.icon->Icon();
  face->OwnNode().SetLocalScale(ScaleOfTrayFace());
  face->SetSprite(SkinDataModel::Instance().GetTileSprite(flight.tileType));
  flight.icon->SetShowType(ShowType::Flying);

  // Scale and move share their delay and length, so the face reaches the slot's size just as it
  // lands, 0.85 seconds after the start.
  Keep(Tweens::Scale(face, targetIcon.LocalScale(), kSeconds)).SetDelay(kDelay).SetEase(Ease::InSine);
  Keep(Tweens::LocalMove(flight.icon, CommonUtils::WorldToCanvasPos(_container->GetRect(), targetIcon.Position()),
                         kSeconds))
      .SetDelay(kDelay)
      .SetEase(Ease::InSine)
      .OnComplete(Guard(this, [this, flight] { Arrive(flight); }));
}

void DungeonHud::Arrive(const Flight& flight) {
  constexpr float kToLockSeconds = 0.6f;

  flight.icon->SetShowType(ShowType::Arrived);
  if (!flight.isLast) return Release(flight.icon);

  _panel->PlayTargetEffect(flight.tileType);
  Play(Sound::TargetHit);
  // The shown counts must be synced before RefillPanel, which reads them.
  ScreensOf(_dungeon).SyncTargetTileTypeNumUIDic(flight.tileType, flight.result);
  RefillPanel();
  // Only a completed target needs the icon any longer, for its second flight to the lock.
  if (flight.result != DungeonTargetResult::Completed) return Release(flight.icon);

  flight.icon->SetShowType(ShowType::Unlocking);
  const Vec2 lock = FromScreen(M3GameManager::Instance().GetDungeonCurLockObjScreenPos(_dungeon));
  Keep(Tweens::LocalMove(flight.icon, lock, kToLockSeconds))
      .SetEase(Ease::InQuint)
      .OnComplete(Guard(this, [this, flight] { BurstOnLock(flight); }));
}

void DungeonHud::BurstOnLock(const Flight& flight) {
  constexpr float kBurstSeconds = 0.35f;

  flight.icon->PlayBao();
  Play(Sound::LockBursts);
  // The icon goes back to the pool on its own timer, whether or not there is a marker to shrink.
  Keep(Tweens::DelayedCall(kBurstSeconds, Bind(this, &DungeonHud::Release, flight.icon)));

  const auto marker = M3GameManager::Instance().GetCurDungeonUnlockObj(_dungeon);
  // With no marker there is no sequence to wait for, so the lock opens at once.
  if (!marker) return Unlock(flight.tileType);
  Keep(Tweens::Sequence())
      .Append(Tweens::Scale(marker, M3Const::kHideScaleTo, M3Const::kHideScaleDuration))
      .Append(Tweens::Scale(marker, M3Const::kHideScaleTo2, M3Const::kHideScaleToZeroTime))
      .OnComplete(Bind(this, &DungeonHud::Unlock, flight.tileType));
}

void DungeonHud::Unlock(int tileType) {
  M3GameManager& board = M3GameManager::Instance();
  ScreensOf(_dungeon).SyncTargetTileTypeNumLockDic(tileType);
  board.CheckDungeonLockItem(_dungeon);
  board.RefreshCollectionBanner();
  // Lowered before a win that was held back is announced again below.
  board.IsDungeonUnlock(_dungeon) = false;
  // A win that came during the unlock has been held back for it.
  if (Level().IsGameOver) Level().GameVictory(true);
}

// The icon is taken by value: EndFlights passes an element of `_icons`, and a reference to it
// would not survive the erase.
void DungeonHud::Release(Ref<DungeonFlyingIcon> icon) {
  // Erased before the null check, so that a null entry leaves the list too; otherwise the loop in
  // EndFlights would never end.
  std::erase(_icons, icon);
  if (!icon) return;
  icon->ResetShowType();
  GameObjectPoolManager::Instance().RecycleGameObject(icon->GetNode());
}

Tween DungeonHud::Keep(Tween tween) {
  // Tweens whose handle has gone empty are dropped at each addition, which keeps the list from
  // growing throughout the level.
  std::erase_if(_tweens, [](const Tween& kept) { return !kept; });
  return _tweens.emplace_back(std::move(tween));
}

void DungeonHud::EndFlights() {
  // Tweens are killed before the icons are released, or one could go on moving an icon that is
  // already back in the pool.
  for (const Tween& tween : std::exchange(_tweens, {})) tween.Kill();
  while (!_icons.empty()) Release(_icons.back());
  // The flights that would have reached Unlock are gone, so the flag is lowered here.
  if (M3GameManager::HasInstance()) M3GameManager::Instance().IsDungeonUnlock(_dungeon) = false;
}

}  // namespace velmora
