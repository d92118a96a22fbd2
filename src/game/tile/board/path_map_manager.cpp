/*
 * Runs the shuffle as one routine: the tiles chase points that move along a path, the board
 * shuffles, and the tiles glide home. CreatePath loads the path and starts the routine; if the
 * layout fails to load, the routine still runs but skips both flights. Each flight asks for the
 * tiles afresh, so one that has gone to the tray by then is left alone. Cancel serves both the
 * normal end and an early stop.
 */
#include "game/tile/board/path_map_manager.h"

#include <algorithm>
#include <numeric>

#include "assets/resources_manager.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/props/path_map.h"
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {
namespace {

constexpr char kPathLayout[] = "Prefabs/Path/circular";
constexpr float kFlySpeedMax = 30;

M3ItemList TilesOnBoard() {
  M3ItemList tiles = M3GameManager::Instance().Model().AllItems();
  // The list is a local copy, so dropping the tiles that are taken or hidden leaves the model as
  // it is.
  std::erase_if(tiles, [](const M3ItemPtr& tile) {
    using enum M3ItemState;
    return tile->state == InBanner || tile->state == TweeningHide || tile->state == Hided;
  });
  return tiles;
}

// One frame of a move that eases out and is begun anew in every frame.
Vec3 Chase(Vec3 position, Vec3 target, float speed) {
  const float distance = Distance(position, target);
  // A step of 0.2 over a distance of 1 gives progress 0.2 and covers 0.2 * 1.8 = 0.36 of the way.
  // The clamp keeps a long frame from overshooting, and a distance of zero counts as arrived,
  // which avoids dividing by it.
  const float progress = distance > 0 ? Clamp01(speed * Time::DeltaTime() / distance) : 1;
  return Lerp(position, target, progress * (2 - progress));
}

}  // namespace

void PathMapManager::CreatePath() {
  Cancel();
  if (const LayoutPtr layout = ResourcesManager::Instance().LoadResource<Layout>(kPathLayout)) {
    _pathMap = layout->Instantiate(M3GameManager::Instance().OwnNode().Parent())->Require<PathMap>();
    _pathMap->InitPathMoveItems();
    RandomIndex();
  } else {
    Log::Error("CreatePath Failed pathPfb == null");
  }
  _animation = StartRoutine(Animate());
}

void PathMapManager::Cancel() {
  StopRoutine(_animation);
  if (_pathMap) Destroy(_pathMap->GetNode());
  _pathMap = nullptr;
}

Routine PathMapManager::Animate() {
  // The prop hides the special tiles' markers after it has started this; the end must come later than that.
  co_await NextFrame();
  if (_pathMap) co_await Circle();
  M3GameManager::Instance().Shuffle();
  if (_pathMap) co_await FlyBack();
  PathAnimEnd();
}

Routine PathMapManager::Circle() {
  for (float elapsed = 0; elapsed < _pathMap->showTime; elapsed += Time::DeltaTime()) {
    FlyUpdate();
    for (PathMoveItem& point : _pathMap->pathMoveItems) point.Update();
    co_await NextFrame();
  }
}

void PathMapManager::FlyUpdate() {
  int index = 0;
  for (const M3ItemPtr& tile : TilesOnBoard()) {
    // The index advances even for a tile that is skipped below, so the others keep their points.
    const Vec3 target = _pathMap->GetPathMovePosition(GetRandomIndex(index++));
    // One that a revive has sent to the holding area gets there first.
    if (tile->itemView->IsFlying()) continue;
    Node& node = tile->itemView->OwnNode();
    tile->ForceBright();
    Tweens::Kill(&node);
    node.SetPosition(Chase(node.Position(), target, _pathMap->flySpeed));
  }
  _pathMap->flySpeed = std::min(_pathMap->flySpeed + Time::DeltaTime() * _pathMap->flyStep, kFlySpeedMax);
}

Routine PathMapManager::FlyBack() {
  Tween last;
  for (const M3ItemPtr& tile : TilesOnBoard()) {
    const Vec3 home = tile->itemView->BirthPoint(tile->itemInfo.OriginPos);
    // These moves all take the same time, so waiting for the last one started covers the others.
    last = Tweens::Move(tile->itemView, home, _pathMap->hideTime).OnComplete([tile] { tile->RefreshView(); });
  }
  co_await last;
}

void PathMapManager::PathAnimEnd() {
  // The old path goes before the board and the listeners hear of the end, so a shuffle begun by
  // one of them keeps its own path.
  Cancel();
  M3GameManager::Instance().OnShuffleFinished();
  EventDispatcher::Instance().DispatchEvent("PathAnimationEnd");
}

void PathMapManager::RandomIndex() {
  _randomIndex.resize(_pathMap->pathMoveItems.size());
  std::iota(_randomIndex.begin(), _randomIndex.end(), 0);
  Random::Shared().Shuffle(_randomIndex);
}

int PathMapManager::GetRandomIndex(int index) const {
  // With 30 points, the 35th tile has index 34, which is clamped to 29, so it shares the last
  // entry's point.
  return _randomIndex.empty() ? index : _randomIndex[Clamp(index, 0, static_cast<int>(_randomIndex.size()) - 1)];
}

}  // namespace velmora
