/*
 * Runs the bubbles over the room and hands pieces to the style panel. UpdateBubble matches the
 * bubbles to the room's record and lets the layout spread them; a tap on a bubble or a piece goes
 * through OpenPanel, which hides the bubbles and fills the panel. When the panel closes, its event
 * comes back to OnSelectUIEvent, which shows the bubbles again, restores the lobby and may start a
 * guide. Bubbles are shown and hidden together by switching their shared parent.
 */
#include "home/decoration/main_decoration_controller.h"

#include "app/guide/guide_sub_system.h"
#include "engine/core/random.h"
#include "engine/tweens/tween.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/anim_control_manager.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/ports.h"
#include "home/rooms/room_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr int kBubbleSound = 200;
constexpr int kPieceSound = 202;

Ref<Room> ShownRoom() { return RoomManager::Instance().CurrentInRoom(); }

bool IsRoomViewShown() { return lobby->View() == LobbyView::Room; }

void ShowWaysOut(bool isShow) {
  for (const AnimKey key : {AnimKey::Main_Bottom, AnimKey::BackTileHomeBtn, AnimKey::HomeButtonPar})
    AnimControlManager::Instance().AnimShow(key, isShow);
}

// A newcomer who has decorated is led back to the lobby.
void GuideAfterDecoration() {
  GuideSubSystem& guides = GuideSubSystem::Instance();
  const bool isNewcomer = !guides.isFinished(GuideTrigger::RoomBackTileHome) &&
                          !guides.isFinished(GuideTrigger::ThreeHomeBtn) &&
                          LevelGroupSystem::Instance().GetPassedLevelCount() == 0;
  if (isNewcomer && IsRoomViewShown()) {
    guides.Trigger(GuideTrigger::RoomBackTileHome);
  } else {
    collectRoomLobby->CheckOrExecuteOpenDecoListGuide();
  }
}

}  // namespace

void Main_DecorationController::Awake() {
  mainController = this;
  _goScreenOrigin = Child("ScreenOrigin");
  _fullClose = Child("FullScreenClose");
  _uiSelectUI =
      std::make_unique<UIItemGroup>(Child("SelectUI"), Bind(this, &Main_DecorationController::OnSelectUIEvent));
  Lobby::OnClick(OwnNode(), "FullScreenClose", Guard(this, [this] {
                   // CloseSelectUI refuses to close under a guide, while CloseBubbleView would
                   // still restore the lobby around the open panel, so the click is dropped here.
                   if (!GuideSubSystem::Instance().IsShowingGuide()) CloseBubbleView();
                 }));
}

void Main_DecorationController::Start() {
  UpdateBubble();
  AnimControlManager::Instance().InitAnimControl(AnimKey::Der_Select, Child("SelectUI"));
  AnimShowUIs(false, true);
}

void Main_DecorationController::Hide() {
  // Closing the panel raises the event that shows the bubbles, so they must be hidden after it,
  // not before.
  _uiSelectUI->CloseSelectUI();
  _fullClose->SetActive(false);
  ShowHideBubbles(false);
}

void Main_DecorationController::ResetUI() {
  ShowHideBubbles(false);
  AnimShowUIs(false);
}

void Main_DecorationController::AnimShowUIs(bool isShow, bool isImmediately) {
  AnimControlManager::Instance().AnimShow(AnimKey::Der_Select, isShow, isImmediately);
}

void Main_DecorationController::UpdateBubble() {
  const auto record = RoomManager::Instance().GetStorageRoom();
  if (!record || !ShownRoom()) return;

  // With bubbles on 1 and 2, and a record where 1 and 3 are on offer and 2 is received, this loop
  // drops 2 and the next adds 3.
  for (const int nodeId : _uiBubbles.Keys()) {
    const auto node = record->RoomNodes().ValueOr(nodeId);
    if (node && StatusOf(*node) == RoomNodeStatus::UnLock) continue;
    Destroy(_uiBubbles[nodeId]->GameObject());
    _uiBubbles.erase(nodeId);
  }
  for (const auto& [id, node] : record->RoomNodes()) {
    const int nodeId = static_cast<int>(id);
    if (StatusOf(*node) != RoomNodeStatus::UnLock || _uiBubbles.contains(nodeId)) continue;
    if (const auto row = ShownRoom()->Data().GetRoomNode(nodeId)) AddBubble(row);
  }

  // Both loops come first, so that removed bubbles no longer push and new ones do. The raw
  // pointers are needed only during the call, which reports all positions before it returns.
  std::vector<const IFDGNode*> bubbles;
  for (const auto& [nodeId, bubble] : _uiBubbles) bubbles.push_back(bubble.get());
  BubbleFDG::StartSimulatePos(bubbles, Bind(this, &Main_DecorationController::onFDGSetPosition));
}

void Main_DecorationController::AddBubble(const RowPtr<TableRoomNode>& row) {
  // Two bubbles on the very same spot would not push each other.
  constexpr float kJitter = 5;
  const Ref<Node> node = _goScreenOrigin->Child("FurniturePointButton")->Clone(_goScreenOrigin);
  _uiBubbles[row->id] = std::make_shared<UIBubble>(row, node, Guard(this, [this, row] { OnBubbleClick(row); }));

  const UIRoot& root = UIRoot::Instance();
  // The piece's place comes in screen pixels; dividing by the canvas scale gives canvas units, so
  // 600 at a scale of 2 becomes 300.
  node->SetLocalPosition(Vec2(ShownRoom()->GetRoomNodeScreenPos(row->id)) / root.GetScreenCanvasScale());
  root.FitUIPos(node->GetRect(), Child("SafeArea")->GetRect());
  node->SetActive(true);
  GuideSubSystem::Instance().RegisterTarget(GuideTargetType::Deco1, node);
  // Added after the fit, so that bubbles which the fit leaves on one spot still come apart.
  const Vec3 jitter{Random::Range(-kJitter, kJitter), Random::Range(-kJitter, kJitter), 0};
  node->SetLocalPosition(node->LocalPosition() + jitter);
}

void Main_DecorationController::onFDGSetPosition(int nodeId, Vec2 position) {
  constexpr float kMoveSeconds = 1;
  if (const auto bubble = _uiBubbles.ValueOr(nodeId)) Tweens::LocalMove(bubble->GameObject(), position, kMoveSeconds);
}

void Main_DecorationController::ShowHideBubbles(bool isShow) {
  constexpr float kPopSeconds = 0.5f;
  constexpr float kPopInterval = 0.15f;
  if (_goScreenOrigin->ActiveSelf() == isShow) return;
  _goScreenOrigin->SetActive(isShow);
  if (!isShow) return;

  float delay = 0;
  for (const auto& [nodeId, bubble] : _uiBubbles) {
    const Ref<Node> node = bubble->GameObject();
    Tweens::Kill(node);
    node->SetLocalScale(0);
    Tweens::Scale(node, 1, kPopSeconds).SetDelay(delay).SetEase(Ease::OutBack);
    delay += kPopInterval;
  }
  // Comes after the loop, whose Kill would otherwise stop the moves that the layout has just
  // started.
  UpdateBubble();
}

void Main_DecorationController::OnBubbleClick(const RowPtr<TableRoomNode>& row) {
  PlayButtonSound();
  const RoomNodeStatus status = ShownRoom()->Data().GetNodeStatus(row->id);
  // Finished before OpenPanel, because filling the panel tries to trigger the guide for buying.
  GuideSubSystem::Instance().FinishCurrent(GuideTargetType::Deco1);
  if (status == RoomNodeStatus::Lock) return;
  AudioManager::Instance().PlaySound(kBubbleSound);
  OpenPanel(row);
  if (status == RoomNodeStatus::UnLock) MakeRoomForPanel();
}

void Main_DecorationController::OnPointerUp(const PointerEvent& event) {
  if (event.dragging || !IsRoomViewShown() || GuideSubSystem::Instance().IsShowingGuide() || !ShownRoom()) return;
  const Ref<RoomNode> piece = ShownRoom()->TapNode(event.position);
  // A tap that hits no piece closes the panel; its event then brings the bubbles back.
  if (!piece) return _uiSelectUI->CloseSelectUI();
  AudioManager::Instance().PlaySound(kPieceSound);
  MakeRoomForPanel();
  OpenPanel(piece->Config());
  PlayButtonSound();
}

void Main_DecorationController::OpenPanel(const RowPtr<TableRoomNode>& row) {
  _fullClose->SetActive(true);
  ShowHideBubbles(false);
  _uiSelectUI->SetData(row);
}

void Main_DecorationController::MakeRoomForPanel() {
  ShowWaysOut(false);
  AnimShowUIs(true);
}

void Main_DecorationController::OnSelectUIEvent() {
  ShowHideBubbles(true);
  RestoreLobby();
  if (ShownRoom()) ShownRoom()->FocusOff();
  GuideAfterDecoration();
}

void Main_DecorationController::CloseBubbleView() {
  _uiSelectUI->CloseSelectUI();
  // The event from CloseSelectUI may have shown the bubbles already; hiding them first lets the
  // next call get past its early return and pop them anew.
  ShowHideBubbles(false);
  ShowHideBubbles(true);
  RestoreLobby();
}

bool Main_DecorationController::ClosePanel() {
  // OpenPanel switches this node on and RestoreLobby switches it off, so it tells whether the
  // panel is open.
  if (!_fullClose->ActiveInHierarchy()) return false;
  PlayButtonSound();
  CloseBubbleView();
  return true;
}

void Main_DecorationController::RestoreLobby() {
  AnimControlManager::Instance().AnimShow(AnimKey::Main_Top, true);
  ShowWaysOut(true);
  AnimShowUIs(false);
  _fullClose->SetActive(false);
}

}  // namespace velmora
