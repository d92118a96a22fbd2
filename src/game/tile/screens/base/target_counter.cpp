/*
 * Shows one target of the level as "collected/total". Totals and progress are read from the board
 * on demand, so the counter itself holds just the kind of target it stands for, which Init must
 * set first. Its canvas order can be raised over a window and put back.
 */
#include "game/tile/screens/base/target_counter.h"

#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "game/tile/board/m3_game_manager.h"
#include "ui/windows/ui_window.h"

namespace velmora {

void UIGameTargetController::Init(TargetEnum target) {
  _targetEnum = target;
  RestoreSortingOrder();
}

int UIGameTargetController::TotalCount() const {
  if (!M3GameManager::HasInstance()) return 0;
  const M3GameManager& board = M3GameManager::Instance();
  if (_targetEnum == TargetEnum::Key) return board.KeyCount;
  // Whatever is neither Key nor Coin is counted as the activity's collection.
  return _targetEnum == TargetEnum::Coin ? board.CoinCount : board.ActivityCollectTotalCount;
}

int UIGameTargetController::CollectedCount() const {
  if (!M3GameManager::HasInstance()) return 0;
  const M3GameManager& board = M3GameManager::Instance();
  if (_targetEnum == TargetEnum::Key) return board.CurKeyCount;
  return _targetEnum == TargetEnum::Coin ? board.CurCoinCount : board.CurCollectCount;
}

void UIGameTargetController::ShowCount(int count) {
  Child<Text>("TextTitleSmall")->SetText(fmt::format("{}/{}", count, TotalCount()));
}

void UIGameTargetController::OnItemLanded() {
  Get<Animator>()->Play("feedback_01");
  // Shows the board's own count instead of adding one: if the board already counts 3 when the
  // first item lands, 3 appears at once.
  ShowCount(CollectedCount());
}

void UIGameTargetController::StartAction(int from, int to, float seconds) {
  Tweens::Int(from, to, seconds, Bind(this, &UIGameTargetController::ShowCount));
}

void UIGameTargetController::SetSortingOrder(const UIWindow& window) {
  constexpr int kLift = 2;
  const auto canvas = Get<Canvas>();
  // A window at order 10 puts the counter at 12.
  if (canvas && window.canvas) canvas->SetSortingOrder(window.canvas->SortingOrder() + kLift);
}

void UIGameTargetController::RestoreSortingOrder() {
  constexpr int kBelowAllWindows = -1;
  if (const auto canvas = Get<Canvas>()) canvas->SetSortingOrder(kBelowAllWindows);
}

}  // namespace velmora
