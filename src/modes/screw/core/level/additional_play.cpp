/*
 * Carries out what the obstacles on screws do when a move steps them or their screw leaves. Apart
 * from the swap rope's step, an override of UnlockOnce or UnlockComplete asks the base version
 * first, which applies the shared flags, and only then changes its own state and plays the
 * matching sound, clip or fall. Obstacles tied to a second screw keep its id and look it up
 * through ScrewOf at each use, so a partner that is gone shows up as null. A chain link steps the
 * chain lock on its partner, and a key flies to its lock through the game manager.
 */
#include "modes/screw/core/level/additional_play.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/physics2d/hinge_joint_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/text/world_text.h"
#include "engine/tweens/tween.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "ui/audio/audio_manager.h"

namespace velmora::ScrewScripts {
namespace {

// Sound rows of the obstacles.
constexpr int kIceCrackSound = 1662;
constexpr int kBombSound = 1663;
constexpr int kKeySound = 1670;
constexpr int kSwitchSound = 1671;
// Released pieces stay a moment as they fall away.
constexpr float kReleasedSeconds = 5;

// Silent when there is no game manager, so callers need no check of their own.
void PlaySound(int id) {
  if (ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance()) manager->PlayScrewSound(id);
}

// Taking the piece off its parent lets it outlast the screw it hung on for the seconds it needs to
// drop.
void LetFall(const Ref<Node>& go) {
  if (!go || go->IsDoomed()) return;
  go->SetParent(nullptr, true);
  go->DestroyAfter(kReleasedSeconds);
}

// One empty result stands for a missing piece, a doomed one and one without an animator, so
// callers test only once.
Ref<Animator> AnimatorOf(const Ref<Node>& go) {
  return go && !go->IsDoomed() ? go->GetInChildren<Animator>(true) : Ref<Animator>();
}

// Plays a state of the piece's animator, where it has one.
void PlayOn(const Ref<Node>& go, std::string_view state) {
  if (const Ref<Animator> animator = AnimatorOf(go))
    if (animator->HasState(state)) animator->Play(state);
}

void PlayOnScrew(ScrewItem* screw, std::string_view state) {
  if (screw) PlayOn(Ref<Node>(&screw->OwnNode()), state);
}

// The joint is switched off and not removed: the end comes free of its screw while the piece's
// other joints still hold its links together.
void LetGo(const Ref<HingeJoint2D>& joint) {
  if (joint) joint->SetEnabled(false);
}

}  // namespace

// Null when there is no manager, no running level or no screw of that id. The level's map owns the
// result, so it is looked up afresh for each call and not stored.
ScrewItemData* AdditionalPlayBase::ScrewOf(int id) {
  ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance();
  ScrewMatchData* level = manager ? manager->InGameData() : nullptr;
  if (!level) return nullptr;
  const auto screw = level->screws.find(id);
  return screw == level->screws.end() ? nullptr : screw->second.get();
}

// The reference is not cleared here, so later code has to ask HasGo and not just test the pointer.
void AdditionalPlayBase::DestroyGo() {
  if (HasGo()) additionalPlayGo->Destroy();
}

// Rope

AdditionalPlay_Rope::AdditionalPlay_Rope(Ref<Node> go, ScrewItem* screw, int connectId, Ref<HingeJoint2D> startJoint,
                                         Ref<HingeJoint2D> endJoint)
    : AdditionalPlayBase(std::move(go), screw),
      connectId(connectId),
      hightJoint_start(std::move(startJoint)),
      hightJoint_end(std::move(endJoint)) {
  // The base now refuses an unforced completion, so the rope drops only when UnlockComplete is
  // called with force.
  manualUnlockComplete = true;
}

// A partner that is no longer in the level cannot hold this screw, so the rope counts as unlocked.
bool AdditionalPlay_Rope::IsUnlock() const {
  ScrewItemData* other = ScrewOf(connectId);
  return !other || other->IsUncovered();
}

bool AdditionalPlay_Rope::UnlockComplete(bool force) {
  if (!AdditionalPlayBase::UnlockComplete(force)) return false;
  // With no partner the call reports success but leaves the rope and the flag as they are.
  if (!ScrewOf(connectId)) return true;
  // Both ends let go and the rope drops away.
  LetGo(hightJoint_start);
  LetGo(hightJoint_end);
  LetFall(additionalPlayGo);
  isUnlockComplete = true;
  return true;
}

// Ice

AdditionalPlayFreeze::AdditionalPlayFreeze(Ref<Node> go, ScrewItem* screw) : AdditionalPlayBase(std::move(go), screw) {
  // Lets the unforced UnlockOnce calls through the base check.
  autoUnlock = true;
}

bool AdditionalPlayFreeze::UnlockOnce(bool force) {
  // The base is asked first, so a refused step leaves curStep alone. CrackIce also has a say: when
  // it returns false, neither sound nor clip plays.
  if (!AdditionalPlayBase::UnlockOnce(force) || !ScrewRules::CrackIce(curStep)) return false;
  PlaySound(kIceCrackSound);
  // The clip takes its number from curStep as CrackIce left it: a count of 2 plays IceCrack2.
  PlayOn(additionalPlayGo, fmt::format("IceCrack{}", curStep));
  return true;
}

bool AdditionalPlayFreeze::UnlockComplete(bool force) {
  if (!AdditionalPlayBase::UnlockComplete(force)) return false;
  DestroyGo();
  isUnlockComplete = true;
  // IsUnlock reads the crack count and not the completion flag, so the count has to be filled as
  // well.
  curStep = ScrewRules::kIceCracks;
  return true;
}

// Switch

AdditionalPlaySwitch::AdditionalPlaySwitch(Ref<Node> go, ScrewItem* screw, bool isOpen)
    : AdditionalPlayBase(std::move(go), screw), isOpen(isOpen) {
  autoUnlock = true;
  // The parameter go has already been moved into the base, so the member is used to show the
  // starting state.
  PlayOn(additionalPlayGo, isOpen ? "Switch_Open" : "Switch_Close");
}

bool AdditionalPlaySwitch::UnlockOnce(bool force) {
  if (!AdditionalPlayBase::UnlockOnce(force)) return false;
  // Flipped before the clip is chosen, so the animation shows the new state and not the one being
  // left.
  ScrewRules::FlipSwitch(isOpen);
  PlaySound(kSwitchSound);
  PlayOn(additionalPlayGo, isOpen ? "Switch_Open" : "Switch_Close");
  return true;
}

bool AdditionalPlaySwitch::UnlockComplete(bool force) {
  if (!AdditionalPlayBase::UnlockComplete(force)) return false;
  DestroyGo();
  isUnlockComplete = true;
  // Whatever position the moves had left it in, a completed switch stays open for IsUnlock.
  isOpen = true;
  return true;
}

// Bomb

AdditionalPlayBoom::AdditionalPlayBoom(Ref<Node> go, ScrewItem* screw, int step)
    : AdditionalPlayBase(std::move(go), screw), step(step) {
  autoUnlock = true;
  ShowStep();
}

// A piece without that child, or a child without a text component, simply shows no number.
void AdditionalPlayBoom::ShowStep() {
  if (!HasGo()) return;
  if (const Ref<Node> number = additionalPlayGo->Find("Root/txt_remainStep"))
    if (const Ref<WorldText> text = number->Get<WorldText>()) text->SetText(std::to_string(step));
}

void AdditionalPlayBoom::OnIsShowFire(bool show) {
  if (!HasGo()) return;
  // Looked up on first use and then kept, since this runs each frame. The state is compared before
  // SetActive so that an unchanged fire is not set again.
  if (!fireObj) fireObj = additionalPlayGo->Find("Root/TEX");
  if (fireObj && fireObj->ActiveSelf() != show) fireObj->SetActive(show);
}

// A fuse already at zero or below is refused, so a further move cannot burst the bomb a second
// time.
bool AdditionalPlayBoom::UnlockOnce(bool force) {
  if (!AdditionalPlayBase::UnlockOnce(force) || step <= 0) return false;
  const bool burst = ScrewRules::BurnFuse(step);
  ShowStep();
  // The step tested is what BurnFuse left: 2 or more plays the ordinary idle, while a lower one
  // that has not burst plays Screw_Boom_Idle1.
  if (!burst && step >= 2) {
    PlayOnScrew(holdScrewItem, "Screw_Boom_Idle");
    return true;
  }
  if (!burst) {
    PlayOnScrew(holdScrewItem, "Screw_Boom_Idle1");
    return true;
  }
  // The burst: the level fails once the bomb's hiding clip has played.
  PlaySound(kBombSound);
  PlayOnScrew(holdScrewItem, "Screw_Default");
  // Stands only when the bomb has no animator; otherwise the length of its hiding clip replaces
  // it.
  float seconds = kBurstSeconds;
  if (const Ref<Animator> animator = AnimatorOf(additionalPlayGo)) {
    animator->Play("Boom_Hide");
    seconds = AnimatorUtils::GetAnimationClipLength(animator.Get(), "Boom_Hide");
  }
  // The position has to be read before DestroyGo below.
  if (HasGo()) {
    const Vec3 at = additionalPlayGo->Position();
    const int layer = holdScrewItem && holdScrewItem->Data() ? holdScrewItem->Data()->GetScrewData().layerIndex : 0;
    // The depth follows the screw's layer, 20 units a layer with 15 more in front: layer 0 gives
    // -15 and layer 2 gives -55.
    ClientUtils::PlayEffect(kBurstEffect, Vec3(at.x, at.y, -20.0f * static_cast<float>(layer) - 15), 1);
  }
  DestroyGo();
  if (ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance()) manager->BombBurst(seconds);
  return true;
}

bool AdditionalPlayBoom::UnlockComplete(bool force) {
  if (!AdditionalPlayBase::UnlockComplete(force)) return false;
  DestroyGo();
  isUnlockComplete = true;
  // Ends the idle clip that UnlockOnce may have started on the screw, which would otherwise go on
  // after the bomb is gone.
  PlayOnScrew(holdScrewItem, "Screw_Default");
  return true;
}

// Chain lock and its links

AdditionalPlayChainLock::AdditionalPlayChainLock(Ref<Node> go, ScrewItem* screw, std::vector<Ref<Node>> rings)
    : AdditionalPlayBase(std::move(go), screw), lockChainGos(std::move(rings)) {}

// This kind leaves autoUnlock false, so a move alone drops no ring; the forced call from a chain
// link's completion does.
bool AdditionalPlayChainLock::UnlockOnce(bool force) {
  if (!AdditionalPlayBase::UnlockOnce(force) || lockChainGos.empty()) return false;
  // The first ring drops, turning as it goes.
  const Ref<Node> ring = lockChainGos.front();
  if (ring && !ring->IsDoomed()) {
    LetFall(ring);
    if (const Ref<Rigidbody2D> body = ring->Get<Rigidbody2D>()) body->SetGravityScale(1);
    // Adds 100 degrees about z, spread over the same seconds that LetFall keeps the ring.
    Tweens::Rotate(ring, ring->EulerAngles() + Vec3(0, 0, 100), kReleasedSeconds, RotateMode::Full);
  }
  // Erased even when the ring's node was already gone, because IsUnlock waits for an empty list.
  // Three rings take three calls.
  lockChainGos.erase(lockChainGos.begin());
  return true;
}

AdditionalPlay_ChainLink::AdditionalPlay_ChainLink(Ref<Node> go, ScrewItem* screw, int connectScrewId,
                                                   Ref<HingeJoint2D> startJoint, Ref<HingeJoint2D> endJoint)
    : AdditionalPlayBase(std::move(go), screw),
      hightJoint_start(std::move(startJoint)),
      hightJoint_end(std::move(endJoint)),
      connectScrewId(connectScrewId) {}

// Completing the link frees one ring of the lock at its other end. When that screw or its lock is
// missing, it returns true with nothing dropped and the flag unset.
bool AdditionalPlay_ChainLink::UnlockComplete(bool force) {
  if (!AdditionalPlayBase::UnlockComplete(force)) return false;
  ScrewItemData* locked = ScrewOf(connectScrewId);
  AdditionalPlayBase* lock = locked ? locked->GetAdditionPlay(EAdditionalPlayType::ChainLock) : nullptr;
  if (!lock) return true;
  LetFall(additionalPlayGo);
  // Forced, because the lock's base check would turn down a plain step.
  lock->UnlockOnce(true);
  LetGo(hightJoint_start);
  LetGo(hightJoint_end);
  isUnlockComplete = true;
  return true;
}

// Lock and key

AdditionalPlayLock::AdditionalPlayLock(Ref<Node> go, ScrewItem* screw, int connectId)
    : AdditionalPlayBase(std::move(go), screw), connectId(connectId) {
  manualUnlockComplete = true;
}

bool AdditionalPlayLock::UnlockComplete(bool force) {
  if (!AdditionalPlayBase::UnlockComplete(force)) return false;
  isUnlockComplete = true;
  // Set before the clip starts, so the screw counts as free while the lock is still seen opening.
  isUnlock = true;
  if (const Ref<Animator> animator = AnimatorOf(additionalPlayGo)) {
    animator->Play("Lock_Open");
    // The piece lives exactly as long as its opening clip; without an animator it goes at once.
    additionalPlayGo->DestroyAfter(AnimatorUtils::GetAnimationClipLength(animator.Get(), "Lock_Open"));
  } else {
    DestroyGo();
  }
  return true;
}

AdditionalPlayLockKey::AdditionalPlayLockKey(Ref<Node> go, ScrewItem* screw, int connectId)
    : AdditionalPlayBase(std::move(go), screw), connectId(connectId) {}

bool AdditionalPlayLockKey::UnlockComplete(bool force) {
  if (!AdditionalPlayBase::UnlockComplete(force)) return false;
  ScrewItemData* locked = ScrewOf(connectId);
  // With no locked screw to fly to, the key stays in place and is not marked complete.
  if (!locked) return true;
  // Place and layer are gathered before DestroyGo, since the flight starts from where the key was.
  // Without a piece it starts from the origin.
  const Vec3 from = HasGo() ? additionalPlayGo->Position() : Vec3(0);
  const ScrewItemData* carrier = holdScrewItem ? holdScrewItem->Data() : nullptr;
  const int layer = carrier ? carrier->GetScrewData().layerIndex : 0;
  DestroyGo();
  isUnlockComplete = true;
  if (ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance()) {
    // The sound is handed over as a callback, so the manager settles when it is heard.
    manager->FlyKey(from, layer, connectId, [] { PlaySound(kKeySound); });
  }
  return true;
}

// Swap rope

AdditionalPlaySwapRope::AdditionalPlaySwapRope(Ref<Node> go, ScrewItem* screw, int connectId)
    : AdditionalPlayBase(std::move(go), screw), connectId(connectId) {
  autoUnlock = true;
}

// Free when the partner is gone, no longer carries a swap rope, or has nothing covering it.
bool AdditionalPlaySwapRope::IsUnlock() const {
  ScrewItemData* other = ScrewOf(connectId);
  return !other || !other->GetAdditionPlay(EAdditionalPlayType::SwapRope) || other->IsUncovered();
}

// Does not ask the base, so force has no effect here. SwapTrades decides from the two ids and
// curScrewId, which must therefore be set to the tapped screw beforehand.
bool AdditionalPlaySwapRope::UnlockOnce(bool force) {
  const int own = holdScrewItem && holdScrewItem->Data() ? holdScrewItem->Data()->GetScrewData().id : 0;
  if (!ScrewRules::SwapTrades(own, connectId, curScrewId)) return false;
  ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance();
  ScrewItemData* other = ScrewOf(connectId);
  // Returns true without trading when IsSwapRopeMainScrew turns connectId down. Were both screws
  // of a pair to trade, the second swap would undo the first.
  if (!other || !manager || !manager->IsSwapRopeMainScrew(connectId) || !holdScrewItem->Data()) return true;
  // Both are copies taken before either screw changes. With references, the partner would be given
  // back the colour it had just handed over.
  const ScrewData mine = holdScrewItem->Data()->GetScrewData();
  const ScrewData theirs = other->GetScrewData();
  holdScrewItem->ChangeScrewColor(theirs.screwShape, theirs.colorType);
  if (ScrewItem* partner = other->HoldScrewItem()) partner->ChangeScrewColor(mine.screwShape, mine.colorType);
  if (HasGo())
    if (const Ref<SwapRopeItem> rope = additionalPlayGo->Get<SwapRopeItem>()) rope->ChangeColor();
  return true;
}

void AdditionalPlaySwapRope::ChangeAdditionalPlay() {
  ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance();
  ScrewItemData* other = ScrewOf(connectId);
  if (!other || !manager || !manager->IsSwapRopeMainScrew(connectId) || !holdScrewItem || !holdScrewItem->Data())
    return;
  // Once a screw of the pair has left its panel, its rope is going and there is nothing to trade with.
  if (holdScrewItem->Data()->ScrewPlaceType() != EScrewPlaceType::Panel ||
      other->ScrewPlaceType() != EScrewPlaceType::Panel || !other->HoldScrewItem())
    return;
  // Both lists as they stand, then each screw takes the other's.
  const auto listOf = [](const ScrewItemData& screw) {
    std::map<EAdditionalPlayType, std::shared_ptr<AdditionalPlayBase>> list;
    for (const auto& [kind, play] : screw.AdditionalPlayList()) list.emplace(kind, play);
    return list;
  };
  // The copied lists share ownership of the obstacles, which keeps them alive while the two
  // screws' own lists are replaced.
  const auto mine = listOf(*holdScrewItem->Data());
  const auto theirs = listOf(*other);
  if (ScrewItem* partner = other->HoldScrewItem()) partner->ChangeScrewPlay(mine);
  holdScrewItem->ChangeScrewPlay(theirs);
  // Ropes, keys and chain links elsewhere may still name one of the two screws, so their ids are
  // turned round to match the trade.
  manager->FollowTrade(holdScrewItem->Data()->GetScrewData().id, connectId);
}

bool AdditionalPlaySwapRope::UnlockComplete(bool force) {
  if (!AdditionalPlayBase::UnlockComplete(force)) return false;
  ScrewItemData* other = ScrewOf(connectId);
  // Without a partner or a piece there is nothing to break: the call succeeds and the flag stays
  // unset.
  if (!other || !HasGo()) return true;
  // Detached so that the breaking rope does not go with the screw it hung on.
  additionalPlayGo->SetParent(nullptr, true);
  isUnlockComplete = true;
  // The rope breaks from the end of the screw that was taken, told by which of the two lies to the left.
  const int own = holdScrewItem && holdScrewItem->Data() ? holdScrewItem->Data()->GetScrewData().id : 0;
  // Finds the node for either id of the pair, and null for any other id or a screw without a view.
  const auto placeOf = [&](int id) -> const Node* {
    if (id == own && holdScrewItem) return &holdScrewItem->OwnNode();
    if (id == connectId && other->HoldScrewItem()) return &other->HoldScrewItem()->OwnNode();
    return nullptr;
  };
  const Node* tapped = placeOf(curScrewId);
  // With own 4, connectId 9 and curScrewId 9, tapped is screw 9 and rest is screw 4. If either is
  // null, isLeft stays false.
  const Node* rest = placeOf(curScrewId == own ? connectId : own);
  bool isLeft = false;
  if (tapped && rest) {
    const Vec3 t = tapped->LocalPosition();
    const Vec3 o = rest->LocalPosition();
    // A tolerance relative to the larger x, with a tiny floor for values near zero. For x of -1.5
    // and 2 it is 0.000002, so -1.5 counts as left. When the two x are that close, the lower screw
    // counts as left.
    const float tolerance = std::max(1e-6f * std::max(std::abs(t.x), std::abs(o.x)), 8 * FLT_TRUE_MIN);
    isLeft = std::abs(t.x - o.x) < tolerance ? t.y < o.y : t.x < o.x;
  }
  if (const Ref<SwapRopeItem> rope = additionalPlayGo->Get<SwapRopeItem>()) {
    rope->OnDisaper(isLeft);
  } else {
    LetFall(additionalPlayGo);
  }
  return true;
}

}  // namespace velmora::ScrewScripts
