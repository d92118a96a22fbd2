/*
 * Brings a dealt board into view, either by dropping its tiles group by group or by sliding the
 * whole root in from the side. Both ways then let the gift boxes give, report the level as ready
 * and release a touch block that they do not take themselves. The drop also runs the level's
 * lesson before it releases the touches. The lessons are chosen by level number, and a tile lesson
 * needs its target registered with the host before it is shown.
 */
#include <algorithm>
#include <array>

#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/board_host.h"
#include "game/tile/core/board_signals.h"
#include "game/tile/tiles/m3_item_view.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// None of these levels is in kSpecialTileLessons; Teach looks here first, so a level in both would
// get the prop guide alone.
constexpr std::array kPropLessonLevels{3, 5, 7, 9};

struct SpecialTileLesson {
  int level;
  CardEnum card;
  TileLesson lesson;
  // The node at which the guide points, and where it lies from the tile.
  const char* spotName;
  // Measured in the layer's local units from the tile's OriginPos; zero points at the tile itself,
  // and {0.5f, 0} half a unit to its right.
  Vec2 spotOffset{0};
};

constexpr SpecialTileLesson kSpecialTileLessons[] = {
    {6, CardEnum::Twins, TileLesson::Twins, "guide11pos", {0.5f, 0}},
    {14, CardEnum::Curtain_Open, TileLesson::Curtain, "guide12pos"},
    {30, CardEnum::Wrap, TileLesson::Wrap, "guide13pos"},
    {51, CardEnum::Gift, TileLesson::GiftBox, "guide14pos", {0, -0.5f}},
};

// Null on a level without a special tile. Otherwise the pointer leads into the constant table and
// stays valid.
const SpecialTileLesson* LessonOfLevel() {
  const auto found = std::ranges::find(kSpecialTileLessons, boardHost->LevelNumber(), &SpecialTileLesson::level);
  return found == std::end(kSpecialTileLessons) ? nullptr : found;
}

// The tile falls onto its place, bounces once, and can then be taken.
Tween DropIn(const M3ItemPtr& tile, float delay) {
  constexpr float kFallSeconds = 0.5f;
  constexpr float kBounceHeight = 0.2f;
  constexpr float kBounceSeconds = 0.2f;

  const Ref<Node> node = tile->itemView->GetNode();
  const Vec3 place = tile->itemInfo.OriginPos;
  tile->isLocked = true;
  // Only y is animated from here, so a tile lands on its place only if kLayerBirthPos shifts it in
  // y alone.
  node->SetLocalPosition(place + ToVec3(M3Const::kLayerBirthPos));
  // The fall and the bounce last 0.5 + 0.2 + 0.2 = 0.9 seconds after the delay. The callback holds
  // the tile's pointer, so the tile outlives the tween.
  return Tweens::Sequence()
      .AppendInterval(delay)
      .Append(Tweens::LocalMoveY(node, place.y, kFallSeconds))
      .Append(Tweens::LocalMoveY(node, place.y + kBounceHeight, kBounceSeconds))
      .Append(Tweens::LocalMoveY(node, place.y, kBounceSeconds))
      .SetTarget(node)
      .OnComplete([tile] {
        tile->RefreshView();
        tile->StartSlotAction();
      });
}

}  // namespace

// Groups start 0.1 seconds apart, and tiles within a group 0.05 apart. The second tile of the
// third group thus starts after 0.5 + 0.2 + 0.05 = 0.75 seconds. Each group must hold at least one
// tile, as its front is read unchecked.
Routine M3GameManager::DropTilesIn(bool retry) {
  constexpr float kFirstGroupSeconds = 0.5f;
  constexpr float kGroupSeconds = 0.1f;
  constexpr float kTileSeconds = 0.05f;

  Tween lastHead;
  float groupDelay = kFirstGroupSeconds;
  for (const M3ItemList& group : _model.StartGroups()) {
    lastHead = DropIn(group.front(), groupDelay);
    for (size_t i = 1; i < group.size(); ++i) DropIn(group[i], groupDelay + kTileSeconds * static_cast<float>(i));
    groupDelay += kGroupSeconds;
  }
  // This waits for the first tile of the last group; later tiles of a long group may still be
  // falling.
  co_await lastHead;

  // A box cannot give while it or its children are still in the air.
  co_await While([this] {
    return std::ranges::any_of(_model.AllItems(), [](const M3ItemPtr& tile) {
      return tile->isLocked && (tile->IsGiftBox() || tile->IsGiftChild);
    });
  });
  RefreshAllGiftBox();
  SendBoardEvent(Game::M3GameEvent::M3_PROPS_AUTOLOCK);
  boardHost->OnLevelReady(*this, retry);
  // Touches stay blocked until the lesson is on screen.
  co_await Teach();
  UIRoot::Instance().RemoveTouchBlock();
}

Routine M3GameManager::SlideBoardIn(bool retry) {
  constexpr float kOffScreen = 12;

  AudioManager::Instance().PlaySound("sfx_gamestart");
  // Moved away before the delayed tween starts, or the board would show in its place during the
  // delay.
  _layerRoot->SetLocalPosition(WithX(_layerRoot->LocalPosition(), kOffScreen));
  co_await Tweens::LocalMoveX(_layerRoot, 0, M3Const::kLayerAppearDuration).SetDelay(M3Const::kLayerAppearDelay);
  RefreshAllGiftBox();
  boardHost->OnLevelReady(*this, retry);
  UIRoot::Instance().RemoveTouchBlock();
}

// At most one lesson runs, and a level with none passes through without a wait.
Routine M3GameManager::Teach() {
  constexpr float kBeforePropGuide = 1.04f;
  constexpr float kBeforeTileGuide = 0.1f;
  constexpr float kAfterTileGuide = 0.3f;

  if (std::ranges::count(kPropLessonLevels, boardHost->LevelNumber()) > 0) {
    co_await Seconds(kBeforePropGuide);
    boardHost->ShowPropGuide();
  } else if (LessonOfLevel()) {
    boardHost->FinishGuide();
    FindItemsTryToRegisterTarget();
    co_await Seconds(kBeforeTileGuide);
    boardHost->ShowSpecialTileLesson();
    co_await Seconds(kAfterTileGuide);
  }
}

// Call this only on a level that has a lesson, as the pointer is not tested.
void M3GameManager::FindItemsTryToRegisterTarget() {
  const SpecialTileLesson* lesson = LessonOfLevel();
  const M3ItemList tiles = _model.AllItems();
  // Searched from the back, so the last match in the order of AllItems is taken as the topmost.
  const auto topmost = std::ranges::find(tiles.rbegin(), tiles.rend(), lesson->card, &M3Item::CurCardEnum);
  if (topmost == tiles.rend()) return;

  // A node of its own, because the guide gives its target a rectangle, and the tile may not have settled yet.
  const Ref<Node> layer = (*topmost)->itemView->OwnNode().Parent();
  const Ref<Node> spot = Node::Create(lesson->spotName, layer);
  spot->SetLocalPosition((*topmost)->itemInfo.OriginPos + ToVec3(lesson->spotOffset));
  boardHost->RegisterLessonTarget(lesson->lesson, spot);
}

// Runs after each accepted tap, whichever tile was taken, so on a lesson level the host gets this
// call repeatedly.
void M3GameManager::TryToFinishTeachSpBlock() {
  if (LessonOfLevel()) boardHost->FinishSpecialTileLesson();
}

// Points at the first tile that can be taken now, and does nothing while another guide or a window
// is up.
void M3GameManager::OnClickGuide() {
  if (boardHost->IsShowingGuide() || UIManager::Instance().HavePopUpWindow()) return;
  const M3ItemList tiles = SelectableItemList();
  if (tiles.empty()) return;
  boardHost->RegisterLessonTarget(TileLesson::Click, tiles.front()->itemView->GetNode());
  boardHost->ShowClickLesson();
}

}  // namespace velmora
