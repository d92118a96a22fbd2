/*
 * Carries a turn from the tap to its outcome. OnScrewTap finds holes, settles the level data at
 * once and starts the flights; the last screw to land calls HandleScrewBox, which decides between
 * a win, a failure, a move of the boxes, and sending waiting screws on to a box. Flights and box
 * moves both end in HandleScrewBox again, so the chain runs until nothing is left to do and the
 * next tap is awaited. Landings are counted together, and a count that began under another
 * _attempt is dropped.
 */
#include "modes/screw/core/level/screw_match_game_manager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/routines/routine.h"
#include "framework/core/debug_util.h"
#include "modes/screw/core/level/additional_play.h"
#include "modes/screw/core/level/screw_match_game_manager_factory.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/core/utils/client_utils.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/audio/haptics.h"

// A turn of the screw level: a tapped screw flies to a hole, the boxes fill and move on, and the level is won or lost
// once nothing more can move.

namespace velmora::ScrewScripts {
namespace {

constexpr const char* kGuideHand = "ScrewExport/Prefabs/Effects/vfx_GuideGS";
// Beside and below the screw, in front of the board.
constexpr Vec3 kGuideHandAt(0.5f, -0.5f, -10);

}  // namespace

// The checks run from the level's state down to the screw itself, and a tap that fails one moves
// nothing. A forced tap gets past the hammer's check alone: the game must still be running, the
// boxes in place and the screw on a panel.
void ScrewMatchGameManager::OnScrewTap(ScrewItem& view, bool force) {
  if (!inGameData || inGameData->CurGameState() != EGameState::InGame) return;
  if ((inGameData->HasItemPlayType(EItemPlayType::Broken) || _pressTakenByHammer) && !force) return;
  // Lowered by HandleScrewBox while the first of two open boxes leaves and the second slides over
  // to the middle; raised again when the boxes arrive. Until then the open boxes in the data are
  // still the old ones.
  if (!addCanPlaceScrewBoxAniComplete) return;
  ScrewItemData* screw = view.Data();
  if (!screw || screw->ScrewPlaceType() != EScrewPlaceType::Panel) return;
  if (ScrewMatchGameManagerFactory::Instance().gameType == ScrewMatchGameType::MiniGame)
    HideGuideHand();
  else
    ShowGuideHand(false);
  // A covered screw knocks hard; one held by its obstacles, or by a rope whose other end cannot go yet, softly.
  if (!screw->IsUncovered()) return ClientUtils::Vibrate(HapticTypes::Heavy);
  if (!screw->IsAllAdditionalPlayUnlock({EAdditionalPlayType::Rope, EAdditionalPlayType::SwapRope}))
    return ClientUtils::Vibrate(HapticTypes::Medium);
  // A roped screw goes only while the other end is uncovered and free as well, and both go together when both fit.
  ScrewItemData* partner = nullptr;
  if (const auto* rope = screw->GetAdditionPlay<AdditionalPlay_Rope>(EAdditionalPlayType::Rope)) {
    const auto other = inGameData->screws.find(rope->ConnectId());
    // If the other end has already left its panel, partner stays null and the rope holds nothing
    // back.
    if (other != inGameData->screws.end() && other->second->ScrewPlaceType() == EScrewPlaceType::Panel) {
      partner = other->second.get();
      if (!partner->IsUncovered() || !partner->IsAllAdditionalPlayUnlock()) {
        ClientUtils::Vibrate(HapticTypes::Medium);
        view.Jump();
        return;
      }
    }
  }
  // Both ends of a swap rope are told which screw was tapped. An id the level does not know is
  // passed over.
  for (const int id : {screw->GetScrewData().id, screw->GetScrewData().connectScrewId_SwapRope}) {
    const auto member = inGameData->screws.find(id);
    if (member == inGameData->screws.end()) continue;
    if (auto* swap = member->second->GetAdditionPlay<AdditionalPlaySwapRope>(EAdditionalPlayType::SwapRope))
      swap->curScrewId = screw->GetScrewData().id;
  }
  // A box is tried first, so a waiting hole is used up only when no open box takes the screw.
  const auto findHole = [&](const ScrewItemData& which) {
    ScrewHoleItemData* found = inGameData->FindCanPlaceScrewHoleInScrewBox(which);
    return found ? found : inGameData->FindCanPlaceScrewHoleInEmptyHole(which);
  };
  ScrewHoleItemData* hole = findHole(*screw);
  if (!hole) return;
  ScrewHoleItemData* partnerHole = nullptr;
  if (partner) {
    // The first hole is marked as taken just for the length of this search; otherwise both screws
    // could be given the same one.
    hole->tempPlace = true;
    partnerHole = findHole(*partner);
    hole->tempPlace = false;
  }
  std::vector<ScrewItemData*> moving{screw};
  std::vector<ScrewHoleItemData*> holes{hole};
  // With a single hole to be had, the tapped screw goes alone and its partner stays behind; the
  // rope between them is then ended in OnScrewArrived.
  if (partnerHole) {
    moving.push_back(partner);
    holes.push_back(partnerHole);
  }
  inGameData->beginTimer = true;
  inGameData->CollectScrewNum += static_cast<int>(moving.size());
  ClientUtils::Vibrate(HapticTypes::Medium);
  PlayScrewSound(1661);
  std::vector<ScrewItem*> views;
  std::vector<HoleItemBase*> holeViews;
  // The data is settled before anything flies: the screw is placed, its obstacles are told it is
  // leaving, and its pins come out so that the panels can swing or drop at once. Every panel is
  // asked, since one screw may hold several, and Unpin passes over ids it does not have.
  for (size_t i = 0; i < moving.size(); ++i) {
    moving[i]->Place(*holes[i]);
    moving[i]->UnlockCompleteAllAdditianalPlay(false);
    for (PanelItemData* panel : inGameData->panels) panel->HoldPanelItem()->Unpin(moving[i]->GetScrewData().id);
    views.push_back(moving[i]->HoldScrewItem());
    holeViews.push_back(holes[i]->HoldScrewHoldItem());
    // Set only when a roped partner stayed on the board. When both fly, each lets go of its own
    // obstacles on landing.
    ScrewItemData* other = moving.size() == 1 ? partner : nullptr;
    views.back()->onArrived = [this, landed = moving[i], other] { OnScrewArrived(*landed, other); };
  }
  HandleAllAdditionalPlay();
  ChangeAdditionalPlay(*screw);
  // The holes are captured by value because the landing comes after this method has returned and
  // its own lists are gone.
  ScrewMoveToScrewHole(views, holeViews, [holeViews] {
    for (HoleItemBase* hole : holeViews) hole->SetDefaultShow();
  });
  if (GetCurLevel() == 1)
    GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventFteLevel1Firstmove,
                                            std::to_string(GetCurLevel()));
}

// Hangs the one guide hand on the first screw, in the level's order, that is still on a panel, and
// shows or hides it there. It does nothing outside level 1 or when no screw is left. The hand is
// kept between calls and made anew only if it is missing or doomed.
void ScrewMatchGameManager::ShowGuideHand(bool isShow) {
  if (GetCurLevel() != 1 || !inGameData) return;
  ScrewItem* target = nullptr;
  for (const int id : screwIdsInOrder) {
    const auto screw = inGameData->screws.find(id);
    if (screw != inGameData->screws.end() && screw->second->ScrewPlaceType() == EScrewPlaceType::Panel &&
        screw->second->HoldScrewItem()) {
      target = screw->second->HoldScrewItem();
      break;
    }
  }
  if (!target) return;
  if (!handGo || handGo->IsDoomed()) handGo = NewFromLayout(kGuideHand, &OwnNode());
  if (!handGo) return;
  handGo->SetParent(&target->OwnNode(), false);
  handGo->SetLocalPosition(kGuideHandAt);
  handGo->SetActive(isShow);
}

void ScrewMatchGameManager::OnCheckShowHand(const Game::EventData& data) { isCheckHandShow = data.Boolean; }

// Gives the place of the first screw still on a panel, measured from the middle of the screen and
// scaled to a 768 by 1366 one. On a screen 1080 wide, a screw at x 810 is 270 right of the middle,
// and 270 / 1080 * 768 gives 192. Width and height are scaled apart, so another aspect ratio is
// stretched to fit. Without a camera or a screw the answer is zero, the same as the middle.
Vec2 ScrewMatchGameManager::OnGetScrewPos() const {
  constexpr float kReferenceWidth = 768;
  constexpr float kReferenceHeight = 1366;
  // The level's camera shows the board; the scene's main camera is the interface's.
  const Camera* camera = inGameData ? inGameData->GameCamera() : nullptr;
  if (!camera) return Vec2(0);
  for (const int id : screwIdsInOrder) {
    const auto screw = inGameData->screws.find(id);
    if (screw == inGameData->screws.end() || screw->second->ScrewPlaceType() != EScrewPlaceType::Panel ||
        !screw->second->HoldScrewItem())
      continue;
    const Vec3 at = camera->WorldToScreenPoint(screw->second->HoldScrewItem()->OwnNode().Position());
    // The middle is rounded up on an odd size: 1081 - 1081 / 2 is 541.
    const int w = Screen::Width();
    const int h = Screen::Height();
    return Vec2((at.x - static_cast<float>(w - w / 2)) / static_cast<float>(w) * kReferenceWidth,
                (at.y - static_cast<float>(h - h / 2)) / static_cast<float>(h) * kReferenceHeight);
  }
  return Vec2(0);
}

// Switches the physics of all panels on or off after a delay. The attempt is noted before the
// wait, so that a level restarted meanwhile does not have its new panels switched by the old call.
Routine ScrewMatchGameManager::OnOpenPanelSimulated(bool isOpen, float seconds) {
  const int attempt = _attempt;
  co_await Seconds(seconds);
  if (_attempt != attempt) co_return;
  for (const auto& [layer, panels] : dicPanelGos)
    for (const Ref<Node>& panel : panels)
      if (panel && !panel->IsDoomed())
        if (const Ref<Rigidbody2D> body = panel->Get<Rigidbody2D>()) body->SetSimulated(isOpen);
}

// Lets swap ropes trade after a tap. ScrewRules::SwapTrades decides from the two ends of the rope
// and the tapped screw. The level data must be there; OnScrewTap has checked it.
void ScrewMatchGameManager::ChangeAdditionalPlay(ScrewItemData& tapped) {
  for (auto& [id, screw] : inGameData->screws) {
    auto* swap = screw->GetAdditionPlay<AdditionalPlaySwapRope>(EAdditionalPlayType::SwapRope);
    if (!swap || !swap->HasGo()) continue;
    if (!ScrewRules::SwapTrades(id, swap->ConnectId(), tapped.GetScrewData().id)) continue;
    swap->ChangeAdditionalPlay();
  }
}

// Its flight over, a screw lets go of all it held, and of the rope to a screw left behind.
void ScrewMatchGameManager::OnScrewArrived(ScrewItemData& screw, ScrewItemData* partner) {
  if (partner) {
    // Only the rope: the screw left behind keeps its bomb's fuse and its key, which ending all it holds would defuse
    // and send to their lock while it stays on the board.
    if (AdditionalPlayBase* rope = partner->GetAdditionPlay(EAdditionalPlayType::Rope)) rope->UnlockComplete(true);
    partner->RemoveAdditionPlay(EAdditionalPlayType::Rope);
  }
  // The second of two calls: the tap made it with false at take-off, and here it is made with true
  // on landing. The list is cleared last, as until then it still holds the obstacles to be ended.
  screw.UnlockCompleteAllAdditianalPlay(true);
  screw.ClearAdditionalPlayList();
}

// OnScrewTap calls this once per accepted tap, after its loop, so a roped pair that leaves
// together counts as one step for the obstacles.
void ScrewMatchGameManager::HandleAllAdditionalPlay() {
  if (!inGameData) return;
  for (auto& [id, screw] : inGameData->screws) screw->HandleAllAdditonalPlay();
}

// Sends screw i to hole i, and goes on when the last one has landed. Lists of unequal length are
// refused with an error, and with empty ones nothing runs, not even onComplete.
void ScrewMatchGameManager::ScrewMoveToScrewHole(const std::vector<ScrewItem*>& screws,
                                                 const std::vector<HoleItemBase*>& holes,
                                                 std::function<void()> onComplete) {
  if (screws.size() != holes.size()) {
    DebugUtil::LogError("螺丝移动失败，螺丝列表和螺丝孔列表数量不一致");
    return;
  }
  if (screws.empty()) return;
  // Shared by the landings, which outlive this call. With two screws the first landing counts to 1
  // and stops there; the second reaches 2 and carries on.
  auto arrived = std::make_shared<size_t>(0);
  const int attempt = _attempt;
  for (size_t i = 0; i < screws.size(); ++i) {
    screws[i]->StartMove(*holes[i], [this, arrived, total = screws.size(), onComplete, attempt] {
      if (++*arrived != total || _attempt != attempt) return;
      if (onComplete) onComplete();
      HandleScrewBox();
    });
  }
}

// Moves the whole row of boxes and goes on when the last has arrived. The position in the list is
// compared with the open boxes' indices, so the caller must pass the level's boxes complete and in
// order.
void ScrewMatchGameManager::ScrewBoxMoveToTargetPos(const std::vector<ScrewBoxItem*>& boxes,
                                                    const std::vector<Vec3>& targets,
                                                    std::function<void()> onComplete) {
  if (boxes.size() != targets.size()) {
    DebugUtil::LogError("螺丝箱移动失败，螺丝箱列表和目标位置列表数量不一致");
    return;
  }
  if (boxes.empty()) return;
  const std::vector<int>& active = inGameData->curCanPlaceScrewBoxIndexList;
  auto arrived = std::make_shared<size_t>(0);
  const int attempt = _attempt;
  for (size_t p = 0; p < boxes.size(); ++p) {
    boxes[p]->Data()->MoveAniComplete = false;
    const bool inActive = std::ranges::find(active, static_cast<int>(p)) != active.end();
    const bool first = !active.empty() && active.front() == static_cast<int>(p);
    boxes[p]->StartMove(targets[p], inActive, first, [this, arrived, total = boxes.size(), onComplete, attempt] {
      if (++*arrived != total || _attempt != attempt) return;
      // onComplete comes first, since it names the next open box, which HandleScrewBox then reads
      // to tell whether the level is won.
      if (onComplete) onComplete();
      addCanPlaceScrewBoxAniComplete = true;
      HandleScrewBox();
    });
  }
}

// When the last of 5 boxes leaves, the open list becomes {5}, one past the last index, and
// ScrewRules::Won is asked about 5 and 5. An empty list is no win.
bool ScrewMatchGameManager::CheckWin() const {
  const auto& active = inGameData->curCanPlaceScrewBoxIndexList;
  return !active.empty() && ScrewRules::Won(active.front(), static_cast<int>(inGameData->screwBoxes.size()));
}

// Takes the first step that applies: win, failure, box move, then waiting screws. Flights and box
// moves come back here when they end, so one step at a time is enough.
void ScrewMatchGameManager::HandleScrewBox() {
  if (!inGameData) return;
  // A failed level waits for its revive, which runs this again; it is neither won nor failed meanwhile.
  if (inGameData->CurGameState() == EGameState::Fail) return;
  if (CheckWin()) {
    SendScrewEvent(ScrewMatchEventConst::GameWin);
    return;
  }
  if (CheckAndHandleFail(
          {EGameFailReason::EmptyHoleIsFull, EGameFailReason::AllFreeze, EGameFailReason::AllLockSwitch}))
    return;
  const std::vector<int> movable = inGameData->FindCanMoveScrewBoxIndexList();
  if (movable.empty()) {
    std::vector<ScrewItem*> screws;
    std::vector<HoleItemBase*> holes;
    // No box can leave, so the waiting holes are searched for screws an open box would now take.
    // Screws still in flight are left alone. Each is placed before the next is looked at, so that
    // two cannot be given the same box hole, and its waiting hole is freed.
    for (ScrewHoleItemData* buffer : inGameData->emptyHoles) {
      ScrewItemData* screw = buffer->CurPlaceScrew();
      if (!screw || screw->movingToScrewHoleType != EScrewHoleBelongType::None) continue;
      ScrewHoleItemData* target = inGameData->FindCanPlaceScrewHoleInScrewBox(*screw);
      if (!target) continue;
      screw->Place(*target);
      screws.push_back(screw->HoldScrewItem());
      holes.push_back(target->HoldScrewHoldItem());
      buffer->SetPlaceScrew(nullptr);
    }
    if (screws.empty()) return;
    ScrewMoveToScrewHole(screws, holes, [holes] {
      for (HoleItemBase* hole : holes) hole->SetDefaultShow();
    });
    return;
  }
  // With two open boxes the row stays put while a screw is on its way into a box. That screw's
  // landing brings control back here.
  const bool twoBoxes = inGameData->HasItemPlayType(EItemPlayType::AddCanPlaceScrewBox);
  if (twoBoxes && std::ranges::any_of(inGameData->screws, [](const auto& entry) {
        return entry.second->movingToScrewHoleType == EScrewHoleBelongType::ScrewBoxHole;
      }))
    return;
  const int last = movable.back();
  const int front = inGameData->curCanPlaceScrewBoxIndexList.front();
  const float space = inGameData->ScrewBoxSpace();
  std::vector<ScrewBoxItem*> boxes;
  std::vector<Vec3> targets;
  const int count = static_cast<int>(inGameData->screwBoxes.size());
  if (twoBoxes && last == front) addCanPlaceScrewBoxAniComplete = false;
  // How far each box goes to the right. With one open box, those up to the leaving one go two
  // spaces and the rest one: with a space of 3 and box 1 leaving, boxes 0 and 1 go 6 and box 2
  // goes 3. With two open and the first leaving, the second moves just by the centre offset. If a
  // later one leaves, the whole row goes two spaces.
  for (int i = 0; i < count; ++i) {
    float d = 0;
    if (twoBoxes && last == front) {
      d = i == last ? 2 * space : i == last + 1 ? ScrewMatchConst::ScrewBoxCenterOffset : i <= last ? 2 * space : space;
    } else if (twoBoxes) {
      d = 2 * space;
    } else {
      d = i <= last ? 2 * space : space;
    }
    ScrewBoxItem* box = inGameData->screwBoxes[i]->HoldScrewBoxItem();
    boxes.push_back(box);
    targets.push_back(box->OwnNode().Position() + Vec3(d, 0, 0));
  }
  ScrewBoxMoveToTargetPos(boxes, targets, [this, last] {
    inGameData->ChangeItemPlayType(EItemPlayType::AddCanPlaceScrewBox, false);
    SendScrewEvent(ScrewMatchEventConst::GroupScrewBoxMoveComplete);
    // From two open boxes or one, the row always goes on with a single open box, the one after the
    // last that left.
    inGameData->curCanPlaceScrewBoxIndexList = {last + 1};
    inGameData->emptyHoleScrewCountWhenfinishScrewBox.push_back(inGameData->FindEmptyHoleScrewCount());
    // The first levels report their first box that leaves, for the newcomer's funnel.
    if (GetCurLevel() == 1) GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventFteLevel1Remove);
    if (GetCurLevel() == 2) GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventFteLevel2Remove1);
  });
}

// Asks the scene which object lies on top at the screw and compares it with the screw's own node.
// The place is checked first, so screws off the panels are not looked up.
bool ScrewMatchGameManager::IsTopScrew(ScrewItemData& screw) {
  return screw.ScrewPlaceType() == EScrewPlaceType::Panel &&
         screw.FindTheTopSceneObject().Get() == &screw.HoldScrewItem()->OwnNode();
}

bool ScrewMatchGameManager::IsFreeScrew(const ScrewItemData& screw) const { return screw.IsAllAdditionalPlayUnlock(); }

// Sorts the waiting holes for ScrewRules::BufferFull. A hole whose screw is still in flight counts
// as empty; a landed screw fits if an open box would take it now, and waits otherwise.
bool ScrewMatchGameManager::EmptyHoleIsFull() const {
  std::vector<ScrewRules::Buffered> buffer;
  for (const ScrewHoleItemData* hole : inGameData->emptyHoles) {
    const ScrewItemData* screw = hole->CurPlaceScrew();
    if (!screw || screw->movingToScrewHoleType != EScrewHoleBelongType::None)
      buffer.push_back(ScrewRules::Buffered::Empty);
    else
      buffer.push_back(inGameData->FindCanPlaceScrewHoleInScrewBox(*screw) ? ScrewRules::Buffered::Fits
                                                                           : ScrewRules::Buffered::Waits);
  }
  return ScrewRules::BufferFull(buffer);
}

std::vector<ScrewRules::OnBoard> ScrewMatchGameManager::ScrewsOnBoard() {
  std::vector<ScrewRules::OnBoard> board;
  for (auto& [id, screw] : inGameData->screws) {
    if (screw->ScrewPlaceType() != EScrewPlaceType::Panel) continue;
    // A covered screw is listed as not free even when no obstacle holds it, since it cannot be
    // taken out either way.
    const bool uncovered = IsTopScrew(*screw);
    board.push_back(
        {.uncovered = uncovered, .free = uncovered && IsFreeScrew(*screw), .obstacles = screw->Obstacles()});
  }
  return board;
}

bool ScrewMatchGameManager::AllFreeze() { return ScrewRules::AllFrozen(ScrewsOnBoard()); }

bool ScrewMatchGameManager::AllLockSwitch() { return ScrewRules::AllSwitchedOff(ScrewsOnBoard()); }

// Tries the reasons in the order given and reports the first that holds. True also means the level
// had failed before, so the caller stops in both cases.
bool ScrewMatchGameManager::CheckAndHandleFail(const std::vector<EGameFailReason>& reasons) {
  if (inGameData->CurGameState() == EGameState::Fail) return true;
  for (const EGameFailReason reason : reasons) {
    // Nothing is judged while a box or screw moves or a full box can still leave, because the end
    // of that move may open a way out.
    if (inGameData->HasMovingScrewBox() || inGameData->HasMovingScrew() ||
        !inGameData->FindCanMoveScrewBoxIndexList().empty())
      continue;
    bool holds = false;
    switch (reason) {
      case EGameFailReason::EmptyHoleIsFull: holds = EmptyHoleIsFull(); break;
      case EGameFailReason::AllFreeze: holds = AllFreeze(); break;
      case EGameFailReason::AllLockSwitch: holds = AllLockSwitch(); break;
      default: break;
    }
    if (holds) {
      GameFail(reason);
      return true;
    }
  }
  return false;
}

void ScrewMatchGameManager::GameFail(EGameFailReason reason) {
  if (!inGameData) return;
  // The state changes before the event goes out, so whoever hears it finds the level failed
  // already.
  inGameData->SetGameState(EGameState::Fail);
  SendScrewEvent(ScrewMatchEventConst::GameFail, static_cast<int>(reason));
}

// Takes the panel out of the level's list and its node out of the layer's list, where it is found
// by name. The panel itself is not destroyed here.
void ScrewMatchGameManager::RemovePanelObj(PanelItemData* panel) {
  if (!panel || !inGameData) return;
  std::erase(inGameData->panels, panel);
  const int L = panel->GetPanelData().layerIndex;
  const std::string name = panel->HoldPanelItem() ? panel->HoldPanelItem()->OwnNode().Name() : "";
  const auto list = dicPanelGos.find(L);
  if (L < 0 || name.empty() || list == dicPanelGos.end()) return;
  auto& gos = list->second;
  for (auto at = gos.begin(); at != gos.end(); ++at) {
    if (!*at || (*at)->IsDoomed()) break;
    if ((*at)->Name() == name) {
      gos.erase(at);
      break;
    }
  }
  // The layer's entry goes before the shadows are updated, so that the update no longer finds the
  // empty layer.
  if (gos.empty()) {
    dicPanelGos.erase(list);
    OnUpdateShadowLayer(L);
  }
}

}  // namespace velmora::ScrewScripts
