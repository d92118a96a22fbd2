/*
 * Fills in the level's counters for gold, keys, coins and collected items, and sends things flying
 * from the board to them. The setup methods must run before the events arrive, because they set
 * the parent and the layouts that the flights use. An event carries a board position, at which
 * SpawnOverTile puts a copy of a layout; FlyToCounter then moves gold and trails to their counter,
 * and the number there changes on landing. The activity score is the exception: it plays its own
 * animation and touches no counter here.
 */
#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "framework/utils/common_utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/screens/base/target_counter.h"
#include "game/tile/screens/hud/game_main.h"
#include "liveops/core/activities/activity_helper.h"
#include "services/screens/ui_utils.h"
#include "ui/windows/common_animation.h"

namespace velmora {

using namespace LevelScreens;

namespace {

// Swings out to the left, swells on the way, and is destroyed when it arrives.
Tween FlyToCounter(Ref<Node> flyer, Vec3 end, Action<> finish) {
  constexpr float kSeconds = 1;
  constexpr float kBendShare = 0.3f;
  constexpr float kSwollen = 1.4f;
  constexpr float kSwellSeconds = 0.8f;
  constexpr float kShrinkSeconds = 0.4f;

  // The bend lies 30% of the way up, and its x is never right of the start, as an absolute value
  // is taken off. From (2, -1) to (0, 4), ahead is (-0.6, 1.5), so the bend is at x = 2 - 1.4 / 2
  // = 1.3 and y = 0.5.
  const Vec3 start = flyer->Position();
  const Vec3 ahead = (end - start) * kBendShare;
  const Vec3 bend(start.x - std::abs(start.x + ahead.x) / 2, start.y + ahead.y, start.z);

  flyer->SetLocalScale(0);
  // The shrink begins at 1 - 0.4 = 0.6 seconds, so that it ends with the path; by then the swell
  // has all but reached its full size. The sequence is returned so that a caller can add to it,
  // and whatever runs past one second would delay the landing.
  return Tweens::Sequence()
      .Insert(0, Tweens::Path(flyer, {bend, end}, kSeconds, PathType::CatmullRom).SetEase(Ease::OutExpo))
      .Insert(0, Tweens::Scale(flyer, kSwollen, kSwellSeconds).SetEase(Ease::OutExpo))
      .Insert(kSeconds - kShrinkSeconds, Tweens::Scale(flyer, 1, kShrinkSeconds).SetEase(Ease::OutExpo))
      .OnComplete([flyer, finish = std::move(finish)] {
        Destroy(flyer);
        finish();
      });
}

// The second step goes back to a scale of 1 and not to the size found at the start, so quick
// landings in a row don't leave the counter swollen.
void Bump(Node* counter) {
  constexpr float kSwollen = 1.1f;
  constexpr float kSeconds = 0.1f;
  Tweens::Sequence()
      .Append(Tweens::Scale(counter, kSwollen, kSeconds).SetEase(Ease::OutExpo))
      .Append(Tweens::Scale(counter, 1, kSeconds).SetEase(Ease::OutExpo));
}

}  // namespace

void UIGameMainController::InitFlyEffect() {
  effectParent = Child("Root/Effect");
  _goldFlyItem = ResourcesManager::Instance().LoadResource<Layout>("Prefabs/Home/CommonGoldItem");
  _collectFlyItem = ResourcesManager::Instance().LoadResource<Layout>("Prefabs/Effects/vfx_Trail_3");
}

void UIGameMainController::InitCounters() {
  const LevelDataModel& level = Level();
  const bool isNormal = level.IsLevelEnum(LevelEnum::Normal);

  // This must be settled before the column is placed, since the offset below reads the gold
  // group's active flag. With a gold row 80 high, the column moves to -80, and without gold to 0.
  _goldGroup->SetActive(level.IsGoldLevel() && isNormal);
  ShowGold(0);
  // The others stand in a column, which starts below the gold.
  _topGroup->Child("GroupCollect")
      ->GetRect()
      ->SetAnchoredY(_goldGroup->ActiveSelf() ? -_goldGroup->Parent()->GetRect()->Height() : 0);

  _targetCoinController->SetActive(level.IsCoinLevel() && isNormal);
  _targetCoinController->ShowCount(0);
  _targetKeyController->SetActive(level.IsKeyLevel() && isNormal);
  _targetKeyController->ShowCount(0);

  _targetController->SetActive(level.IsCollectLevel());
  if (!level.IsCollectLevel()) return;
  // Coins and keys start from zero above, while this counter starts from what is already
  // collected.
  _targetController->ShowCount(_targetController->CollectedCount());
  _targetController->GetTergetObject()->Require<Image>()->SetSprite(
      UserData::GetResourceIcon(LevelDataHelper::GetCurRoomKey(), ResourceSubType::Big));
}

void UIGameMainController::ShowGold(int collected) {
  _goldGroup->Child<Text>("TextTitleSmall")
      ->SetText(fmt::format("{}/{}", collected, M3GameManager::Instance().GoldenCount));
}

// The event's floats are a point of the board's world.
Ref<Node> UIGameMainController::SpawnOverTile(const Layout& layout, const Data& data) {
  const Vec3 onScreen =
      M3GameManager::Instance().sceneCameras->WorldToScreenPoint(Vec3(data.Floats.at(0), data.Floats.at(1), 0));
  const auto node = layout.Instantiate(effectParent);
  // The point goes from world to screen to the effect parent's own space, so the node has to be a
  // child of that parent for the local position to fit.
  node->SetLocalPosition(CommonUtils::ScreenToCanvasPos(effectParent->GetRect(), onScreen));
  return node;
}

void UIGameMainController::OnEventCollectGold(const Data& data) {
  constexpr float kTurnDelay = 0.2f;
  constexpr float kTurnSeconds = 0.7f;
  constexpr Vec3 kTurned{1, 1, -180};

  // The count is read on landing, not at take-off, so with several pieces in the air each landing
  // shows the latest total. The level may be gone by then, hence the check for the manager.
  const auto finish = Guard(this, [this] {
    Bump(_goldGroup);
    if (M3GameManager::HasInstance()) ShowGold(Level().LevelRuntime->CollectGoldenCount);
  });
  Play(Sound::ItemLands);
  // Without the layout nothing flies, but the counter still has to be brought up to date.
  if (!_goldFlyItem) return finish();

  const auto flyer = SpawnOverTile(*_goldFlyItem, data);
  flyer->Child("Root/Image")->SetLocalScale(M3GameManager::Instance().GetLayoutRootScale());
  // The turn ends at 0.2 + 0.7 = 0.9 seconds, inside the one-second flight, so it doesn't put off
  // the landing.
  FlyToCounter(flyer, _goldGroup->Child("Icon")->Position(), finish)
      .Insert(kTurnDelay, Tweens::Rotate(flyer, kTurned, kTurnSeconds).SetEase(Ease::OutExpo));
}

void UIGameMainController::FlyTrail(const Data& data, int resourceId, Node& target, Action<> finish) {
  if (!_collectFlyItem) return finish();
  const auto flyer = SpawnOverTile(*_collectFlyItem, data);
  flyer->Child<Image>("Root/IconImage")->SetSprite(UserData::GetResourceIcon(resourceId));
  // The target's position is taken once, at take-off; a counter that moves during the flight is
  // not followed.
  FlyToCounter(flyer, target.Position(), std::move(finish));
}

// The collection room's counter stands where the gold's would, and no level has both.
void UIGameMainController::OnEventActivityCollect(const Data& data) {
  FlyTrail(data, LevelDataHelper::GetCurRoomKey(), *_goldGroup->Child("Icon"),
           Bind(_targetController, &UIGameTargetController::OnItemLanded));
}

void UIGameMainController::OnEventNoramlCollect(const Data& data) {
  // The event's integer is a resource id: the key's goes to the key counter, and any other to the
  // coin counter.
  const auto counter = data.Integer == ToInt(ResourceId::Key) ? _targetKeyController : _targetCoinController;
  FlyTrail(data, data.Integer, *counter->GetTergetObject(), Bind(counter, &UIGameTargetController::OnItemLanded));
}

void UIGameMainController::OnEventActivityTileCollect(const Data& data) {
  Play(Sound::ItemLands);
  const auto layout = ActivityHelper::GetActivityCollectFly();
  if (!layout) return;

  const auto score = SpawnOverTile(*layout, data);
  CommonUtils::SetVisible(score->Find("double"), false);
  score->Child<Text>("normal")->SetText(fmt::format("+{}", data.Integer));
  // The score node has no other owner to remove it, so the end of its animation destroys it.
  StartRoutine(
      CommonUtils::PlayAnimation(score->Get<Animator>(), "FlyGameScore_appear", "", [score] { Destroy(score); }));
}

}  // namespace velmora
