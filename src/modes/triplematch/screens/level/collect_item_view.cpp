/*
 * Counts the special items boosted during a level and shows each kind as a counter on the HUD
 * strip. A kind has to be registered after Awake, which empties the tallies, and before its first
 * boost, or that boost is ignored. Each boost then runs its own Count routine, which raises the
 * tally at once but changes the counter only when its trail lands. The win or fail event reports
 * the tallies, so boosts whose trails are still flying are included.
 */
#include "modes/triplematch/screens/level/collect_item_view.h"

#include "economy/items/item_sprites.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/layout/layout.h"
#include "engine/render/camera.h"
#include "engine/tweens/tween.h"
#include "framework/core/debug_util.h"
#include "modes/triplematch/core/config/tmatch_config.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "network/analytics/game_bi_manager.h"
#include "services/scene/camera_manager.h"

namespace velmora {

void IFRcMainCollectItemView::Awake() {
  propItem = OwnNode().Child("PropItem");
  propItem->SetActive(false);
  // The tallies are static and outlive the component, so the previous level's counts are dropped
  // here.
  collectItems = {};
  _listening.Add(TMatchEvents::kNeedCollectItem, Bind(this, &IFRcMainCollectItemView::OnNeedCollect));
  _listening.Add(TMatchEvents::kTripleBoost, Bind(this, &IFRcMainCollectItemView::OnTripleBoost));
  _listening.Add(TMatchEvents::kWin, Bind(this, &IFRcMainCollectItemView::OnLevelEnd));
  _listening.Add(TMatchEvents::kFail, Bind(this, &IFRcMainCollectItemView::OnLevelEnd));
}

void IFRcMainCollectItemView::OnDestroy() {
  // Count reads this flag when it resumes after a trail's flight.
  destory = true;
  _listening.Clear();
}

void IFRcMainCollectItemView::OnNeedCollect(const BaseEvent& event) {
  // Registering a kind twice keeps the count it already has.
  collectItems.try_emplace(event.As<GameItemEvent>().itemId, 0);
}

void IFRcMainCollectItemView::OnTripleBoost(const BaseEvent& event) {
  const auto& boost = event.As<MatchTripleBoostEvent>();
  if (!collectItems.contains(boost.id)) return;
  StartRoutine(Count(boost.id, boost.collectorPosIndex));
}

Routine IFRcMainCollectItemView::Count(int id, int posIndex) {
  // The number is taken before the first wait, so overlapping runs keep their own: two quick
  // boosts of one kind write 1 and 2 as their trails land.
  const int cnt = ++collectItems.at(id);
  const bool fresh = !collectObjs.contains(id);
  if (fresh) {
    const Ref<Node> counter = propItem->Clone(&OwnNode());
    counter->Child<Text>("NumberText")->SetText("");
    // The new counter takes its slot in the strip while blank and transparent; text and icon
    // appear when the trail lands.
    counter->Child<Image>("Icon")->SetColor(Color(1, 1, 1, 0));
    counter->SetActive(true);
    if (const Ref<Animator> animator = counter->Get<Animator>()) animator->SetEnabled(false);
    counter->SetAsFirstSibling();
    // Stored before the wait, so a second boost of this kind in those frames finds the counter and
    // clones no other.
    collectObjs[id] = counter;
    // The strip's layout places the new counter first.
    co_await Frames(2);
  }
  const Ref<IFRcMainController> hud = IFRcMainController::Opened();
  if (!hud || !MatchEnvSystemTM::HasInstance()) co_return;
  const auto trailLayout = Assets::TryFind<Layout>(kTrail);
  if (!trailLayout) co_return;
  const Ref<Node> trail = trailLayout->Instantiate(&hud->OwnNode());
  const MatchEnvSystemTM& env = MatchEnvSystemTM::Instance();
  const Ref<Camera> ui = CameraManager::UICamera();
  // With a camera lacking or the index out of range, the trail starts from where it was
  // instantiated.
  if (env.tMatchCamera && ui && posIndex >= 0 && posIndex < static_cast<int>(env.CollectorPos.size())) {
    // The bar is seen by the level's camera and the HUD by another, so the position passes through
    // screen pixels.
    const Vec3 screen = env.tMatchCamera->WorldToScreenPoint(env.CollectorPos[posIndex]);
    trail->SetPosition(ui->ScreenToWorldPoint({screen.x, screen.y, 0}));
  }
  const Ref<Node> counter = collectObjs[id];
  const Tween flight = Tweens::Path(trail, {trail->Position(), counter ? counter->Position() : trail->Position()},
                                    kTrailSeconds, PathType::CatmullRom)
                           .SetEase(Ease::OutQuad);
  co_await flight;
  // A trail that has landed is gone from the HUD.
  if (trail) trail->Destroy();
  if (destory || !counter) co_return;
  counter->Child<Text>("NumberText")->SetText(std::to_string(cnt));
  if (fresh) {
    const Ref<Animator> animator = counter->Get<Animator>();
    if (animator) {
      animator->SetEnabled(true);
      animator->Play("appear");
    }
    const auto row = TMatchConfigManager::Instance().FindItem(id);
    // A missing config is only logged; the sprite lookup goes on with -1.
    if (!row) DebugUtil::LogError(std::to_string(id) + " no find item config!!!!");
    const Ref<Image> icon = counter->Child<Image>("Icon");
    if (const auto sprite = CommonUtils3::GetItemSprite(row ? row->BoosterId : -1)) icon->SetSprite(sprite);
    icon->SetColor(Color(1, 1, 1, 1));
  } else {
    counter->SetActive(false);
    counter->SetActive(true);
    if (const Ref<Animator> animator = counter->Get<Animator>()) animator->Play("add");
  }
}

void IFRcMainCollectItemView::OnLevelEnd(const BaseEvent&) {
  std::string ids, counts;
  for (const auto& [id, count] : collectItems) {
    // Kinds registered but never boosted are left out of both lists, which stay in step: tallies
    // 7:2, 9:0, 12:1 give "7,12" and "2,1".
    if (count < 1) continue;
    ids += (ids.empty() ? "" : ",") + std::to_string(id);
    counts += (counts.empty() ? "" : ",") + std::to_string(count);
  }
  if (ids.empty() || !RcSystem::LevelCtl) return;
  const RcLevelData& level = RcSystem::LevelCtl->LevelData();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMatchSpecialItemCollected, level.level, ids, counts,
                                          level.win ? "succeeded" : "failed");
}

}  // namespace velmora
