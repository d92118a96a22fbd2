// What follows the style panel's confirmation: paying, the keys' flight, and the piece's arrival.

#include <algorithm>
#include <utility>

#include "app/backhome/back_home_control.h"
#include "app/guide/guide_sub_system.h"
#include "app/ports.h"
#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/layout/layout.h"
#include "framework/core/coroutine_manager.h"
#include "framework/scene/transform_fly.h"
#include "framework/utils/common_tweens.h"
#include "home/decoration/main_decoration_controller.h"
#include "home/decoration/ui_item_group.h"
#include "home/lobby/anim_control_manager.h"
#include "home/rooms/room_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// Needs a current room, since the pointer is dereferenced as it comes.
Room& ShownRoom() { return *RoomManager::Instance().CurrentInRoom(); }

GameBIManager& Analytics() { return GameBIManager::Instance(); }

// This switches the event system of the whole interface, not of the panel alone. Whoever turns it
// off must lead on to a path that turns it on again. Here that is the report in Finish.
void EnableInput(bool enable) { UIRoot::Instance().SetEnableEventSystem(enable); }

// Leaves the screen to the room.
void HideInterface() {
  using enum AnimKey;
  // AnimShow moves nothing for a key that has no registered group.
  for (const AnimKey key : {Main_Top, Main_Bottom, Der_Select, BackTileHomeBtn, HomeButtonPar})
    AnimControlManager::Instance().AnimShow(key, false);
}

// The waits run one after the other: with a sound of 2 seconds and a closing one of 1.5, the music
// returns after 3.5. A closing sound of 0 or less is skipped.
Routine ResumeMusicAfter(float seconds, int closingSound) {
  co_await Seconds(seconds);
  const float closing = closingSound > 0 ? AudioManager::Instance().PlaySound(closingSound) : 0;
  if (closing > 0) co_await Seconds(closing);
  AudioManager::Instance().ResumeAllMusic();
}

}  // namespace

// Sorts the confirmation by what is still owed. A piece already received is only restyled, a mess
// goes to its purchase without a style, and any other piece is bought only while its status is
// UnLock. With another status nothing happens beyond the click sound and the guide's step.
void UIItemGroup::Confirm(bool afterVideo) {
  PlayButtonSound();
  GuideSubSystem::Instance().FinishCurrent();
  // Only a mess can go on without a chosen style; for other pieces there would be nothing to
  // place.
  if (!_nodeCfg->isClear && !_selectItem) return _onEvent(Event::SelectionCancel);

  const RoomNodeStatus status = ShownRoom().Data().GetNodeStatus(_nodeCfg->id);
  if (status == RoomNodeStatus::Received) {
    HideInterface();
    ReplaceRoomNode(true);
  } else if (_nodeCfg->isClear) {
    Analytics().SendClickNodeBI(_nodeCfg->id);
    afterVideo ? OnNodeBuy() : OnNodeBuyBuildCoins();
  } else if (status == RoomNodeStatus::UnLock) {
    !afterVideo&& HasPrice() ? OnNodeBuyBuildCoins() : OnNodeBuy();
  }
}

void UIItemGroup::OnNodeBuy() {
  // Without isRvGet a piece takes the key route, whichever button was pressed. That route leaves
  // out the check, the charge and the flight when there is no price, so a free piece passes
  // through it too.
  if (!_nodeCfg->isRvGet) return OnNodeBuyBuildCoins();
  CommitPurchase();
  HideInterface();
  if (!_nodeCfg->isClear) return ReplaceRoomNode(true);
  PlayAudio(*_nodeCfg, _nodeCfg->sound);
  RoomManager::Instance().PlayCleanRoomAnim(*_nodeCfg, Guard(this, [this] { ReplaceRoomNode(true); }));
}

void UIItemGroup::OnNodeBuyBuildCoins() {
  constexpr float kCountDownSeconds = 1;
  const TableRoomNode& row = *_nodeCfg;
  const ResData cost(row.unLockResType, row.unLockPrice);
  // A player who is short leaves here, before anything is charged, recorded or switched off, so
  // the panel stays usable behind the popup.
  if (HasPrice() && !UserData::Instance().CanAford(cost)) {
    const bool isCollectRoom = RoomManager::Instance().IsCollectRoom(row.roomId);
    UIManager::Instance().OpenWindow(isCollectRoom ? UINameConst::UIPopupNoCollection : UINameConst::UIPopupNoMoney);
    return;
  }
  Analytics().SendBuyNodeBI(row.id);
  Analytics().SendDecoEventPurchaseStyle(row.roomId, row.id, row.unLockPrice);
  if (HasPrice()) {
    lobby->MoneyAnim(cost.id, cost.count, kCountDownSeconds);
    // The charge comes before CommitPurchase, so that the save made there holds it.
    UserData::Instance().CosumeRes(cost, {ItemChangeReason::Build, row.id});
  }
  CommitPurchase();
  // OnPaid follows in both cases: after the last key has landed, or at once when there was nothing
  // to pay.
  HasPrice() ? FlyKeys(lobby->BarIcon(ResourceId::Unkown)->Position()) : OnPaid();
}

void UIItemGroup::CommitPurchase() {
  ShownRoom().BuyNode(_nodeCfg->id);
  ShownRoom().Data().UnLockNextNode(_nodeCfg->id);
  // A mess is bought with no style, and then there is no selection to store.
  if (_selectItem) ShownRoom().Data().SetSelectId(_nodeCfg->id, _selectItem->Id());
  // The piece in the style chosen and what paid for it, keys or a video, go to the disk in one save, before it is
  // shown arriving.
  KeptClaims::SaveWithProfile();
  Main_DecorationController::mainController->UpdateBubble();
  EnableInput(false);
}

void UIItemGroup::FlyKeys(Vec3 from) {
  constexpr int kMostKeys = 10;
  constexpr int kLandingSound = 11;
  // The number of keys follows the price up to ten. A price of 3 sends 3 keys, and the last index
  // is 2; a price of 25 sends 10, and the last index is 9.
  const TransformFly::FlyData flight{.objCount = std::min(_nodeCfg->unLockPrice, kMostKeys),
                                     .duration = 0.4f,
                                     .scaleAnimate = true,
                                     .scaleTo = 0.7f,
                                     .controlType = TransformFly::ControlType::Right};
  const Action<int> onLanded = Guard(this, [this, last = flight.objCount - 1](int index) {
    AudioManager::Instance().PlaySound(kLandingSound);
    // Each landing key plays the sound, but the purchase may go on only once, so it waits for the
    // last index.
    if (index == last) OnPaid();
  });
  const Ref<Node> key = GetItem("DecorationGroup/DecorationIcon");
  TransformFly::FlyToTargetPos(from, key->Position(), key, nullptr, GetParent(), flight, onLanded);
  CallNextFrame(Guard(this, [this, from, to = key->Position()] { FlyTrail(from, to); }));
}

void UIItemGroup::FlyTrail(Vec3 from, Vec3 to) {
  constexpr float kFlightSeconds = 0.6f;
  constexpr float kLingerSeconds = 1;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>("Prefabs/Effects/vfx_Trail_0");
  if (!layout) return EnableInput(true);
  const Ref<Node> trail = layout->Instantiate(GetParent());
  trail->SetPosition(from);
  const Vec2 bend = TransformFly::getControlType(from, to, TransformFly::ControlType::Right);
  FlyUnit::Start(Vec2(from), to, bend, trail, kFlightSeconds, 0, [trail] { Destroy(trail, kLingerSeconds); });
}

void UIItemGroup::OnPaid() {
  HideInterface();
  if (!_nodeCfg->isClear) return ReplaceRoomNode(true);
  Analytics().SendCleanNodeBI(_nodeCfg->id);
  PlayAudio();
  RoomManager::Instance().PlayCleanRoomAnim(*_nodeCfg, Guard(this, [this] {
    Analytics().SendCleanFinishNodeBI(_nodeCfg->id);
    // The cleaning sound has already been played above, so it is not asked for again.
    ReplaceRoomNode(false);
  }));
}

void UIItemGroup::ReplaceRoomNode(bool isPlayAudio) {
  // Repeated here because restyling a received piece does not pass through CommitPurchase.
  EnableInput(false);
  // A mess has no style to show, but may be the last thing that the room lacked.
  if (!_selectItem) return Finish();
  // Must precede the exchange below, since PlayAudio reads _selectItem to choose the sound.
  if (isPlayAudio) PlayAudio();

  const Ref<RoomItem> style = std::exchange(_selectItem, nullptr);
  RoomData& data = ShownRoom().Data();
  // Compared before SetSelectId overwrites the stored id. After a purchase, CommitPurchase has
  // already stored this same id.
  const bool isChange = data.GetNodeSelectedItemId(_nodeCfg->id) != style->Id();
  data.SetSelectId(_nodeCfg->id, style->Id());
  Analytics().SendDecoEventChangeItem(_nodeCfg->roomId, _nodeCfg->id, style->Id());
  style->SetPlayEffect(true);
  style->GetNode().SetShowNodes(false, true);
  const Action<> onEnd = Bind(this, &UIItemGroup::Finish);
  isChange ? style->OnChangeDifferentItem(onEnd) : style->OnConfirm(onEnd);
  style->SaveSelection();
}

void UIItemGroup::Finish() {
  // Before the closing show, which must find every piece in its place.
  if (const Ref<RoomNode> piece = ShownRoom().GetNode(_nodeCfg->id)) piece->SetChoiceNodes(true);
  // Copies the callback instead of capturing the panel, so the report does not depend on the panel
  // still being there. Input returns first, so that the listener finds it on.
  const auto report = [onEvent = _onEvent] {
    EnableInput(true);
    onEvent(Event::SelectionConfirm);
  };
  CoroutineManager::Run(BackHomeControl::RoomDecorationBoxLogic(report, /*isDec=*/true));
}

void UIItemGroup::PlayAudio() {
  // The one-time sound needs a chosen style, the row's flag and the style's consent. A mess
  // without a style gets the ordinary sound.
  const bool isOneTime = _selectItem && _nodeCfg->oneTimeClean && _selectItem->CanOneTimeChoice();
  PlayAudio(*_nodeCfg, isOneTime ? _nodeCfg->oneTimeSound : _nodeCfg->sound);
}

void UIItemGroup::PlayAudio(const TableRoomNode& nodeCfg, int soundId) {
  const float seconds = AudioManager::Instance().PlaySound(soundId);
  // No length means that nothing is playing, so the music is left alone.
  if (seconds <= 0) return;
  AudioManager::Instance().PauseAllMusic();
  // The routine gets plain numbers and not the panel, so the music can resume without it.
  CoroutineManager::Run(ResumeMusicAfter(seconds, nodeCfg.starSfx));
}

}  // namespace velmora
