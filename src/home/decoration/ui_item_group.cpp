/*
 * Runs the panel in which the player picks a style for one piece. SetData loads the piece's
 * styles, fills the cells, previews the saved or first style in the room and sets up the price and
 * video buttons. Each later pick goes through SelectItem, which changes the preview at once.
 * CloseSelectUI takes back what was not bought, then tells the owner through the event. The panel
 * works on the current room, which must exist while a piece is shown.
 */
#include "home/decoration/ui_item_group.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/guide/guide_sub_system.h"
#include "configs/ad_const_define.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "framework/core/debug_util.h"
#include "framework/utils/utils.h"
#include "home/decoration/ui_bubble.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/ports.h"
#include "home/rooms/room_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

constexpr int kStyleCells = 3;
// Cells count from 0, so styles take 0 to 2 and this one comes right after them.
constexpr int kCleaningCell = 3;

constexpr auto kCancel = "CloseSelectButton";
constexpr auto kConfirm = "SureSelectButton";
constexpr auto kSignIn = "CollectionJumpButton";
// The long forms are for a piece that can also be paid for.
constexpr auto kVideo = "ADSButton";
constexpr auto kVideoLong = "ADSButtonBottomLong";
constexpr auto kNoVideo = "ADSLoadingButton";
constexpr auto kNoVideoLong = "ADSLoadingButtonBottomLong";

constexpr auto kKeyImage = "DecorationGroup/DecorationIcon";
constexpr auto kKeyNum = "DecorationGroup/RewardText";
constexpr auto kLockTips = "DecBottomGroup/DecorationText";

// The name is used twice, for a holder and the button inside it: ADSButton gives
// SelectFurnituresGroup/ADSButton/ADSButton.
std::string ButtonPath(std::string_view name) { return fmt::format("SelectFurnituresGroup/{0}/{0}", name); }

std::string CellPath(int index) { return fmt::format("SelectFurnituresGroup/FurnituresLayout/FurnitureItem{}", index); }

Room& ShownRoom() { return *RoomManager::Instance().CurrentInRoom(); }

bool CanPlayVideo() { return AdSubSystem::Instance().CanPlayRV(ADConstDefine::RV_Dectoration); }

void SayNoVideo() { CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("&key.UI_button_loading_ADS")}); }

}  // namespace

UIItemGroup::UIItemGroup(Node* panel, Action<Event> onEvent)
    : UIGameObjectWrapper(panel), _onEvent(std::move(onEvent)) {
  BindButtons();
  GuideSubSystem::Instance().RegisterTarget(GuideTargetType::BuyNode, GetItem(ButtonPath(kConfirm)));
}

void UIItemGroup::BindButtons() {
  for (const auto name : {kVideo, kVideoLong}) BindButton(ButtonPath(name), Bind(this, &UIItemGroup::OnVideoClick));
  for (const auto name : {kNoVideo, kNoVideoLong}) {
    BindButton(ButtonPath(name), [] {
      PlayButtonSound();
      // A video may have become available since this button was shown, so the notice depends on a
      // fresh check.
      if (!CanPlayVideo()) SayNoVideo();
    });
  }
  BindButton(ButtonPath(kSignIn), Guard(this, [this] {
               PlayButtonSound();
               signInCalendar->OpenMainUI();
               CloseSelectUI();
             }));
  BindButton(ButtonPath(kConfirm), Bind(this, &UIItemGroup::onSelectionConfirmClick_BuildCoins));
  BindButton(ButtonPath(kCancel), Bind(this, &UIItemGroup::OnSelectionCancelClick));
}

void UIItemGroup::SetData(RowPtr<TableRoomNode> nodeCfg) {
  if (!GuideSubSystem::Instance().Trigger(GuideTrigger::BuyNode)) collectRoomLobby->CheckOrExecuteBuyNodeGuide();
  _nodeCfg = std::move(nodeCfg);
  _selectItem = nullptr;
  const Ref<RoomNode> piece = ShownRoom().GetNode(_nodeCfg->id);
  _itemList = piece ? piece->ItemListWithOutOld() : std::vector<Ref<RoomItem>>();
  GetItem<Image>(kKeyImage)->SetSprite(RoomManager::Instance().GetRoomKeyIcon(_nodeCfg->roomId));
  FillCells();

  RoomData& data = ShownRoom().Data();
  // A piece with no saved style gets its first one saved, so that there is something to preview;
  // CloseSelectUI clears it again if the piece is not bought.
  if (data.GetNodeSelectedItemId(_nodeCfg->id).empty() && !_itemList.empty())
    data.SetSelectId(_nodeCfg->id, _itemList.front()->Id());
  SelectItem(data.GetNodeSelectedItemId(_nodeCfg->id), true);
  InitDecorationText();
}

void UIItemGroup::FillCells() {
  _uiItems.clear();
  for (int index = 0; index < kStyleCells; ++index) {
    const Ref<Node> node = GetItem(CellPath(index));
    // With two styles, cells 0 and 1 are filled and 2 is hidden. Since only the tail is left out,
    // cell and style share an index, on which SelectItem relies; a fourth style would get no cell.
    node->SetActive(index < std::ssize(_itemList));
    if (!node->ActiveSelf()) continue;
    const RoomItem& style = *_itemList[index];
    auto cell =
        std::make_unique<UISelectableItem>(node, Guard(this, [this, id = style.Id()] { SelectItem(id, false); }));
    cell->ShowBadge(true, false);
    cell->SetIcon(style.Icon() ? style.Icon() : PieceSprite(_nodeCfg->decoraResName));
    _uiItems.push_back(std::move(cell));
  }
  const Ref<Node> mess = GetItem(CellPath(kCleaningCell));
  mess->SetActive(_nodeCfg->isClear);
  if (_nodeCfg->isClear) mess->Child<Image>("UIIconMask/IconTesture")->SetSprite(PieceSprite(_nodeCfg->decoraResName));
}

void UIItemGroup::SelectItem(const std::string& itemId, bool onSelect) {
  constexpr int kStyleSound = 203;
  const auto found = std::ranges::find_if(_itemList, [&](const Ref<RoomItem>& style) { return style->Id() == itemId; });
  _selectItem = found != _itemList.end() ? *found : nullptr;
  // An unknown id, or an empty one when the piece has no styles, ends here with nothing selected
  // and the room untouched.
  if (!_selectItem) return;

  SetOKBtnEnable(true);
  AudioManager::Instance().PlaySound(kStyleSound);
  for (size_t index = 0; index < _uiItems.size(); ++index)
    _uiItems[index]->SetSelected(_itemList[index] == _selectItem);
  // This puts the style into the room before it is bought; CloseSelectUI is what undoes it.
  ShownRoom().SetItem(_nodeCfg->id, itemId, false, false);
  _selectItem->GetNode().SetChoiceNodes(false);
  _selectItem->OnSelected();
  // Only opening the panel moves the focus; switching between styles leaves it as it is.
  if (onSelect) ShownRoom().FocusOn(_nodeCfg->id);
}

void UIItemGroup::SetOKBtnEnable(bool enable) { GetItem<Button>(ButtonPath(kConfirm))->SetInteractable(enable); }

void UIItemGroup::updateConfirmButton() { _selectItem ? SetOKBtnEnable(true) : DebugUtil::LogError("item is null"); }

void UIItemGroup::ShowHideNodeBuy(bool /*isShow*/) {
  Lobby::SetText(*GameObject(), kKeyNum, CommonUtils::FormatNumber(UserData::Instance().GetRes(ResourceId::Key)));
}

void UIItemGroup::InitDecorationText() {
  const Node& panel = *GameObject();
  const RoomNodeStatus status = ShownRoom().Data().GetNodeStatus(_nodeCfg->id);
  // The same nodes serve every piece, so each is set back to the plain priced form before
  // ShowVideoButtons changes it for a piece on offer that a video can unlock.
  Lobby::SetText(panel, kLockTips, "");
  Lobby::SetText(panel, kKeyNum, CommonUtils::FormatNumber(_nodeCfg->unLockPrice));
  Lobby::SetText(panel, "DecorationGroup/DecorationText",
                 _nodeCfg->nameKey.empty() ? "" : Localized(_nodeCfg->nameKey));
  GetItem("DecorationGroup")->SetActive(status != RoomNodeStatus::Received);
  GetItem(kKeyImage)->SetActive(true);
  GetItem(kKeyNum)->SetActive(true);
  GetItem(ButtonPath(kConfirm))->SetActive(true);
  for (const auto name : {kVideo, kVideoLong, kNoVideo, kNoVideoLong, kSignIn})
    GetItem(ButtonPath(name))->SetActive(false);
  if (status == RoomNodeStatus::UnLock && _nodeCfg->isRvGet) ShowVideoButtons();
}

void UIItemGroup::ShowVideoButtons() {
  const RoomManager& rooms = RoomManager::Instance();
  std::string lockTips;
  const bool mayTake = rooms.CheckIsCanBuyNode(_nodeCfg.get(), &lockTips);
  const bool isGranted = rooms.IsRoomNodeUnlockOther(_nodeCfg->id);
  Lobby::SetText(*GameObject(), kLockTips, lockTips);
  GetItem(kKeyImage)->SetActive(HasPrice());
  GetItem(kKeyNum)->SetActive(HasPrice());
  GetItem(ButtonPath(kConfirm))->SetActive(HasPrice() || isGranted);
  if (isGranted) return;

  const auto video = HasPrice() ? kVideoLong : kVideo;
  const auto noVideo = HasPrice() ? kNoVideoLong : kNoVideo;
  // A piece that may not be taken yet shows the sign-in button. Otherwise a priced one gets a long
  // form and an unpriced one a short form, picked by whether a video can play now.
  GetItem(ButtonPath(!mayTake ? kSignIn : CanPlayVideo() ? video : noVideo))->SetActive(true);
}

void UIItemGroup::OnVideoClick() {
  PlayButtonSound();
  // Checked on the click as well, since the answer may have changed after the button was chosen.
  if (!CanPlayVideo()) return SayNoVideo();
  const Action<bool> onEnd = Guard(this, [this](bool watched) {
    if (watched) onSelectionConfirmClick_AdOrOther();
  });
  AdSubSystem::Instance().PlayRV(ADConstDefine::RV_Dectoration, onEnd, /*outerReward=*/true);
}

void UIItemGroup::OnSelectionCancelClick() {
  PlayButtonSound();
  CloseSelectUI();
}

void UIItemGroup::CloseSelectUI() {
  // Under a guide nothing at all happens, so the owner gets no event either and the piece stays
  // selected.
  if (GuideSubSystem::Instance().IsShowingGuide()) return;
  if (_selectItem) {
    RoomNode& piece = _selectItem->GetNode();
    RoomData& data = piece.GetRoom().Data();
    // Opening the panel saved a style, which a piece that was not bought must not keep.
    if (data.GetNodeStatus(piece.Id()) != RoomNodeStatus::Received) data.SetSelectId(piece.Id(), "");
    piece.SetChoiceNodes(true);
    _selectItem->OnDeSelect();
    piece.ResetDefault();
  }
  // Cleared before the event, so a further close has no style to undo, though it raises the event
  // again.
  _selectItem = nullptr;
  _onEvent(Event::SelectionCancel);
}

}  // namespace velmora
