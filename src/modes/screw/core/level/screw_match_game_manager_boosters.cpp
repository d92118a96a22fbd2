/*
 * Brings a failed level back into play and applies board boosters, with inGameData as the shared
 * state that these methods read and change. Revive answers the one failure reason it is given,
 * while FreeRevive inspects the board and clears whatever blocks it; both finish by calling
 * HandleScrewBox so that box filling resumes. The hole and hammer boosters hand their later steps
 * to timers, and those callbacks compare a captured _attempt with the current one before they
 * touch level state. When no timer service exists, the same callbacks run at once in the same
 * order.
 */
#include "modes/screw/core/level/screw_match_game_manager.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "economy/core/resource_id.h"
#include "engine/animation/animator.h"
#include "engine/input/collider_2d.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/framework/timer.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/audio/haptics.h"

// What a lost screw level can still do and the boosters do to its board: a revive's spare holes or time, the extra
// hole, the second box and the hammer that breaks a panel.

namespace velmora::ScrewScripts {
namespace {

constexpr const char* kDrill = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/ElectricDrill";
constexpr const char* kFist = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Main/GameFist";
constexpr const char* kBreakEffect = "ScrewExport/ScrewMatch/Prefabs/GamePlay/Effect/UI_posui";
// What a revive gives a timed level, in seconds.
constexpr float kReviveSeconds = 30;
// Shared by the paid path and the free one, so changing it alters both.
constexpr int kReviveHoles = 2;

}  // namespace

// Records progress once per level data: the flag is cleared at the end, so later revives leave the
// first figures untouched. With no active box the box figure is 0, otherwise it is the index of
// the first active box.
void ScrewMatchGameManager::TakeFirstReviveStatistics() {
  if (!inGameData->isFirstRevive) return;
  inGameData->finishScrewCountAtFirstRevive = inGameData->FindFinishScrewCount();
  const auto& active = inGameData->curCanPlaceScrewBoxIndexList;
  inGameData->finishScrewBoxCountAtFirstRevive = active.empty() ? 0 : active.front();
  inGameData->finishPanelCountAtFirstRevive =
      inGameData->originPanelCount - static_cast<int>(inGameData->panels.size());
  inGameData->isFirstRevive = false;
}

// Stops at the first top screw that passes. The test receives a mutable reference, so it should
// only look, since how many screws it visits depends on where the first match lies.
bool ScrewMatchGameManager::AnyTopScrew(const std::function<bool(ScrewItemData&)>& test) {
  for (auto& [id, screw] : inGameData->screws)
    if (IsTopScrew(*screw) && test(*screw)) return true;
  return false;
}

// Only top screws lose the given play; screws still covered keep theirs and can block again once
// uncovered.
void ScrewMatchGameManager::StripAdditionalPlay(EAdditionalPlayType type) {
  for (auto& [id, screw] : inGameData->screws) {
    if (!IsTopScrew(*screw)) continue;
    if (AdditionalPlayBase* play = screw->GetAdditionPlay(type)) {
      // The play is completed before it is removed, because the pointer came from the screw that
      // is about to drop it.
      play->UnlockComplete(true);
      screw->RemoveAdditionPlay(type);
    }
  }
}

// The state returns to InGame before the closing HandleScrewBox, since box filling is held while
// the level counts as failed. A reason without a case still counts as a revive but changes nothing
// on the board.
void ScrewMatchGameManager::Revive(EGameFailReason reason) {
  if (!inGameData) return;
  inGameData->SetGameState(EGameState::InGame);
  TakeFirstReviveStatistics();
  inGameData->AddReviveCount(reason);
  switch (reason) {
    case EGameFailReason::EmptyHoleIsFull: AddEmptyHole(kReviveHoles, false); break;
    case EGameFailReason::TimeOut: inGameData->remainTime += kReviveSeconds; break;
    case EGameFailReason::Boom: StripAdditionalPlay(EAdditionalPlayType::Bomb); break;
    case EGameFailReason::AllFreeze: StripAdditionalPlay(EAdditionalPlayType::Ice); break;
    case EGameFailReason::AllLockSwitch: StripAdditionalPlay(EAdditionalPlayType::Switch); break;
    default: break;
  }
  OnGameOverSetNum();
  HandleScrewBox();
}

// Unlike Revive, the reason here is only counted. The help given follows from the board itself, so
// one call can add holes, strip plays and add time together.
void ScrewMatchGameManager::FreeRevive(EGameFailReason reason) {
  if (!inGameData) return;
  // Stuck means that every spare hole holds a resting screw for which no box has a place. One free
  // hole, one screw on its way or one matching box hole is enough to make this false. The
  // emptiness check is needed because all_of is true for an empty list.
  const bool bufferStuck = !inGameData->emptyHoles.empty() &&
                           std::ranges::all_of(inGameData->emptyHoles, [&](const ScrewHoleItemData* hole) {
                             const ScrewItemData* screw = hole->CurPlaceScrew();
                             return screw && screw->movingToScrewHoleType == EScrewHoleBelongType::None &&
                                    !inGameData->FindCanPlaceScrewHoleInScrewBox(*screw);
                           });
  if (bufferStuck) AddEmptyHole(kReviveHoles, false);
  const auto has = [](EAdditionalPlayType type) {
    return [type](ScrewItemData& screw) { return screw.GetAdditionPlay(type) != nullptr; };
  };
  const bool anyFree = AnyTopScrew([this](ScrewItemData& screw) { return IsFreeScrew(screw); });
  if (!anyFree && AnyTopScrew(has(EAdditionalPlayType::Ice))) StripAdditionalPlay(EAdditionalPlayType::Ice);
  // Freedom is tested again rather than reusing anyFree, because stripping ice may just have
  // released a screw. In that case the switches stay; they go only if there is still no free top
  // screw.
  if (!AnyTopScrew([this](ScrewItemData& screw) { return IsFreeScrew(screw); }) &&
      AnyTopScrew(has(EAdditionalPlayType::Switch)))
    StripAdditionalPlay(EAdditionalPlayType::Switch);
  // A bomb counts as spent at step 0 or below. One such bomb on a top screw strips the bombs from
  // all top screws, including those with steps left.
  if (AnyTopScrew([](ScrewItemData& screw) {
        const auto* bomb = screw.GetAdditionPlay<AdditionalPlayBoom>(EAdditionalPlayType::Bomb);
        return bomb && bomb->Step() < 1;
      }))
    StripAdditionalPlay(EAdditionalPlayType::Bomb);
  // Time is added to what remains, not set: -0.5 becomes 29.5. A level with time left gets none.
  if (inGameData->remainTime <= 0) inGameData->remainTime += kReviveSeconds;
  TakeFirstReviveStatistics();
  inGameData->AddReviveCount(reason);
  inGameData->SetGameState(EGameState::InGame);
  OnGameOverSetNum();
  // The box flow was held while the level was failed: screws that landed meanwhile go on to their boxes now.
  HandleScrewBox();
}

// Serves both the booster and the revives. Only the booster path counts an item use, disables the
// button and plays the drill; a revive passes false and leaves after generating the holes.
void ScrewMatchGameManager::AddEmptyHole(int count, bool isUseItem) {
  if (!inGameData) return;
  if (isUseItem) {
    inGameData->AddUseItemCount(ScrewBooster::kAddEmptyHole);
    inGameData->SetItemEnable(ScrewBooster::kAddEmptyHole, false);
    ClientUtils::Vibrate(HapticTypes::Medium);
    PlayScrewSound(1668);
  }
  for (int i = 0; i < count; ++i) {
    Node* made = nullptr;
    GenEmptyHole(!isUseItem, [&](Node& hole) {
      // From an odd count the row grows by turns to the right and to the left.
      const int n = static_cast<int>(inGameData->emptyHoles.size());
      // With 5 holes counted, odd is 1 and the place is +(2 + 1) = 3 spaces; with 6 it is -(3 + 0)
      // = -3; with 7 it is +4. The formula relies on the size at the moment the callback runs.
      const int odd = n % 2;
      const float side = odd == 1 ? 1.0f : -1.0f;
      hole.SetLocalPosition(Vec3(side * static_cast<float>(n / 2 + odd) * ScrewMatchConst::EmptyHoleSpace, 0, 0));
      made = &hole;
    });
    if (!isUseItem || !made) continue;
    const bool right = made->LocalPosition().x > 0;
    const Ref<Node> drill = NewFromLayout(kDrill, gameGoRoot ? gameGoRoot.Get() : gameScreen.Get());
    drill->SetPosition(made->Position());
    drill->SetLocalScale(Vec3(right ? 2.0f : -2.0f, 2, 2));
    // The negative x scale mirrors the whole drill for a hole on the left, so its screw child is
    // flipped once more to keep its original handedness.
    if (!right)
      if (const Ref<Node> screw = drill->Find("ElectricDrill/screw"))
        screw->SetLocalScale(Vec3(-screw->LocalScale().x, screw->LocalScale().y, screw->LocalScale().z));
    const Ref<Animator> animator = drill->GetInChildren<Animator>();
    const float shownAt = AnimatorUtils::GetAnimationClipEventTime(animator.Get(), 0);
    const float endsAt = AnimatorUtils::GetAnimationClipLength(animator.Get(), 0);
    Framework::Timer* timers = GameGlobal::Timer();
    const Ref<Node> hole(made);
    const int attempt = _attempt;
    // Touches only the hole node, so it needs no attempt check, just proof that the node is still
    // alive.
    const auto show = [hole] {
      if (hole && !hole->IsDoomed()) hole->SetActive(true);
    };
    // The drill is removed whatever happened to the level, but the button is enabled again only if
    // the same attempt is still running. Otherwise a late timer would change the button of a newer
    // attempt.
    const auto end = [this, drill, attempt] {
      if (drill && !drill->IsDoomed()) drill->Destroy();
      if (_attempt == attempt && inGameData) inGameData->SetItemEnable(ScrewBooster::kAddEmptyHole, true);
    };
    if (!timers) {
      show();
      end();
      continue;
    }
    // Both timers ignore the time scale, so the drill sequence finishes even if game time is
    // slowed or stopped.
    timers->Register(shownAt, {.ignoreTimeScale = true, .onComplete = show});
    timers->Register(endsAt, {.ignoreTimeScale = true, .onComplete = end});
  }
}

void ScrewMatchGameManager::AddCanPlaceScrewBox() {
  if (!inGameData || inGameData->curCanPlaceScrewBoxIndexList.empty()) return;
  const int a = inGameData->curCanPlaceScrewBoxIndexList.front();
  // The second box must exist: with 5 boxes and box 4 active, the method returns before any use is
  // counted.
  if (a + 1 >= static_cast<int>(inGameData->screwBoxes.size())) return;
  PlayScrewSound(1669);
  addCanPlaceScrewBoxAniComplete = false;
  inGameData->ChangeItemPlayType(EItemPlayType::AddCanPlaceScrewBox, true);
  inGameData->AddUseItemCount(ScrewBooster::kAddCanPlaceScrewBox);
  const Vec3 root = inGameData->screwBoxRoot ? inGameData->screwBoxRoot->Position() : Vec3(0);
  const Vec3 offset(ScrewMatchConst::ScrewBoxCenterOffset, 0, 0);
  // The current box slides to +offset and the next one to -offset around the root. The active list
  // becomes {a, a + 1} only when the move is done, so the second box takes no part as an active
  // box while it is still travelling.
  ScrewBoxMoveToTargetPos(
      {inGameData->screwBoxes[a]->HoldScrewBoxItem(), inGameData->screwBoxes[a + 1]->HoldScrewBoxItem()},
      {root + offset, root - offset}, [this, a] { inGameData->curCanPlaceScrewBoxIndexList = {a, a + 1}; });
}

// A panel wins over a screw even if the screw is hit first: the loop merely remembers the first
// screw and goes on looking. Colliders sit on a child, so the piece is found through the parent
// node.
void ScrewMatchGameManager::HammerPress(Vec2 screenPoint) {
  if (!inGameData || !inGameData->GameCamera()) return;
  Vec3 world;
  ScrewItem* screw = nullptr;
  // The uppermost panel under the finger breaks.
  for (const Ref<Collider2D>& hit : PiecesPressed(screenPoint, world)) {
    const Ref<Node> piece = hit->OwnNode().Parent();
    if (!piece) continue;
    if (const Ref<PanelItem> panel = piece->Get<PanelItem>(); panel && panel->Data()) {
      BreakPanel(*panel, world);
      return;
    }
    if (const Ref<ScrewItem> found = piece->Get<ScrewItem>(); found && !screw) screw = found.Get();
  }
  // Anything but a panel puts the hammer down unspent.
  inGameData->ChangeItemPlayType(EItemPlayType::Broken, false);
  // Hammer mode is ended before the press is passed on, so the screw is clicked with the booster
  // already put away.
  if (screw) screw->OnClick(true);
}

// The hammer is spent and its mode ended at once, before the animation. The panel then stays in
// the data until the end callback, with its gravity off so that it does not fall away from under
// the fist.
void ScrewMatchGameManager::BreakPanel(PanelItem& view, Vec3 clickPoint) {
  PanelItemData* panel = view.Data();
  ClientUtils::ConsumeResource(ResourceId::Hammer, 1, {}, {}, true,
                               ItemChangeReasonArgs(ItemChangeReason::SmitemChangeReasonLevelBoostUse, "602"));
  inGameData->AddUseItemCount(ScrewBooster::kHammer);
  inGameData->ChangeItemPlayType(EItemPlayType::Broken, false);
  view.SetGravity(false);
  const Ref<Node> fist = NewFromLayout(kFist, inGameData->Root() ? inGameData->Root().Get() : gameScreen.Get());
  // The struck point lies on the camera's own plane: the fist stands just in front of it.
  fist->SetPosition(clickPoint + Vec3(0, 0, 1));
  PlayScrewSound(1667);
  const Ref<Animator> animator = fist->GetInChildren<Animator>();
  const float impactAt = AnimatorUtils::GetAnimationClipEventTime(animator.Get(), 0);
  // Keeps the removal from coming before the blow: an event at 0.6 s in a clip of 0.5 s gives an
  // end at 0.6 s.
  const float endsAt = std::max(impactAt, AnimatorUtils::GetAnimationClipLength(animator.Get(), 0));
  const Ref<Node> node(&view.OwnNode());
  const int attempt = _attempt;
  // The attempt check comes first because panel is a plain pointer into the level data. Colliders
  // are switched off at the blow, so the cracked panel no longer takes part in presses or physics
  // while the fist finishes.
  const auto impact = [this, panel, node, clickPoint, attempt] {
    if (_attempt != attempt || !inGameData) return;
    ClientUtils::Vibrate(HapticTypes::Heavy);
    if (node && !node->IsDoomed()) ShowBreak(*node, *panel, clickPoint);
    panel->SetColliderActive(false);
  };
  // The fist is destroyed even after a change of attempt, as it belongs to this animation alone.
  // The panel leaves the data before its node is destroyed, and HandleScrewBox runs last so that
  // it sees the board without it.
  const auto end = [this, panel, node, fist, attempt] {
    if (fist && !fist->IsDoomed()) fist->Destroy();
    if (_attempt != attempt || !inGameData) return;
    RemovePanelObj(panel);
    if (node && !node->IsDoomed()) node->Destroy();
    HandleScrewBox();
  };
  Framework::Timer* timers = GameGlobal::Timer();
  if (!timers) {
    impact();
    end();
    return;
  }
  timers->Register(impactAt, {.onComplete = impact});
  timers->Register(endsAt, {.onComplete = end});
}

// The panel's body cracks from the point struck, and chips of its colour fly from there.
void ScrewMatchGameManager::ShowBreak(Node& panelNode, const PanelItemData& panel, Vec3 clickPoint) {
  const PanelItem* view = panel.HoldPanelItem();
  // Falls back to the colour table when the data has no view attached.
  const Color color = view ? view->Colors().panel : PanelColorsOf(panel.GetPanelData().colorType).panel;
  const Ref<Node> picture = panelNode.Find("Body/Picture");
  const Ref<SpriteRenderer> body = picture ? picture->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
  if (body) {
    const Vec3 p = picture->InverseTransformPoint(clickPoint);
    // The lower limit keeps the divisions below from dividing by zero for a body without size.
    const Vec2 half = glm::max(body->Size() * 0.5f, Vec2(0.01f));
    const MaterialPtr& material = body->OwnMaterial();
    material->SetFloat("_ShowBreakTex", 1);
    // Turns the local point into 0..1 across the body, with the centre at 0.5. For half sizes (2,
    // 1), a hit at (1, -0.5) gives (0.75, 0.25).
    material->SetVector("_ClickPos", Vec4(p.x / half.x * 0.5f + 0.5f, p.y / half.y * 0.5f + 0.5f, 0, 0));
    const Vec2 pixels = body->GetSprite() ? body->GetSprite()->size : Vec2(512);
    // Sized by the longer side and never below 1: a 256 by 128 sprite gives 2, and a 1024 one
    // gives 0.5, raised to 1. Without a sprite, 512 is assumed, which gives 1.
    material->SetFloat("_BreakScale", std::max(512 / std::max({pixels.x, pixels.y, 1.0f}), 1.0f));
  }
  const Ref<Node> effect = ClientUtils::PlayEffect(kBreakEffect, clickPoint, 1);
  if (!effect) return;
  if (Camera* camera = inGameData->GameCamera()) ClientUtils::SetPositionZ(*effect, camera->OwnNode().Position().z + 1);
  ClientUtils::SetSortingLayer(*effect, "Top", true);
  ClientUtils::SetOrderInLayer(*effect, 11111, true, true);
  if (const Ref<Node> chips = effect->Find("suipian"))
    if (const Ref<ParticleSystem> particles = chips->Get<ParticleSystem>()) particles->main.startColor = color;
}

// An item without a config row counts as locked. The unlock level itself is included: with
// UnlockLevelId 10, level 10 already passes.
bool ScrewMatchGameManager::IsItemUnlock(int resourceId) const {
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const RowPtr<TableItemConfig> row = configs ? configs->GetConfig<TableItemConfig>(resourceId, false) : nullptr;
  return row && GetCurLevel() >= row->UnlockLevelId;
}

// Counts unoccupied spare holes, not the length of the row: 7 holes with 5 screws placed give 2.
int ScrewMatchGameManager::GetEmptyHoleNum() const {
  if (!inGameData) return 0;
  return static_cast<int>(std::ranges::count_if(
      inGameData->emptyHoles, [](const ScrewHoleItemData* hole) { return hole->CurPlaceScrew() == nullptr; }));
}

}  // namespace velmora::ScrewScripts
