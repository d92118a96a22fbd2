/*
 * Shows the sign-in in three places: a lobby button, the card of one day and the window that holds
 * the cards. None of them keeps progress; they ask DailySignModel each time they paint, and listen
 * for UpdateDailySign, which the model sends after a claim, in the button and the window. The
 * window fills its cards from the model's week, sends the claim to the model, and hides itself
 * until the reward window has finished.
 */
#include "liveops/daily/sign/daily_sign_views.h"

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "configs/ad_const_define.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_helpers.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ads/ad_state_refresh_controller.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/tips.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kButtonLayout = "Prefabs/Home/UIPopupDailySignButton";
constexpr auto kCells = "Root/MiddleGroup";

DailySignModel& Model() { return DailySignModel::Instance(); }

}  // namespace

// Null when the layout cannot be loaded, so the lobby must accept having no button.
Ref<DailySignButtonController> DailySignButtonController::Create(Node* parent) {
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(kButtonLayout);
  if (!layout) return nullptr;
  return layout->Instantiate(parent)->Add<DailySignButtonController>();
}

void DailySignButtonController::Awake() {
  Aux_ItemBase::Awake();
  leftAuxItemBaseSortType = LeftAuxItemBaseSortType::DailySign;
  _listening.Add(EventEnum::UpdateDailySign, Bind(this, &DailySignButtonController::OnUpdate));
  UpdateUI();
}

void DailySignButtonController::UpdateUI() {
  // A new day's row comes to a home that stays open, as it does to one that is entered.
  if (Model().IsOpen()) Model().CheckOrUpdateData();
  // The button shows only while a row waits, so it goes once the row is claimed. The update above
  // runs only for an open sign-in, since a closed one must not use up the day.
  SetActive(Model().IsOpen() && Model().CheckIsHaveCanClaim());
}

void DailySignButtonController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  Model().OpenMainUI();
}

void DailySignItem::Awake() {
  _bigIcon = Child<Image>("ButtonCanReceive/Icon");
  _bigText = Child<LocalizeTextMeshProUGUI>("ButtonCanReceive/Text");
  _normalIcon = Child<Image>("NormalGroup/Icon");
  _normalText = Child<LocalizeTextMeshProUGUI>("NormalGroup/Text");
  _select = Child("SelectAction");
  _finish = Child("FinishGroup");
  _canReceive = Child("ButtonCanReceive");
  // May be null, unlike the parts fetched around it: SetData tests it, and a card without this
  // group shows its large face whatever its row.
  _normal = Find("NormalGroup");
  _help = Child("HelpButton");
  Lobby::OnClick(OwnNode(), "HelpButton", Bind(this, &DailySignItem::OnHelpClock));
  _canReceive->SetActive(false);
  Child("Special")->SetActive(true);
}

// May run many times on one card, as the window sets its rows again on each refresh. A null row
// leaves the card as it was.
void DailySignItem::SetData(RowPtr<TableDailySign> row) {
  if (!row) return;
  _data = std::move(row);
  Child<LocalizeTextMeshProUGUI>("Special/Title")
      ->SetText(LocalizationManager::Instance().GetLocalizedStringWithFormat("UI_sign_day", _data->day));
  _select->SetActive(Model().IsCurDayItem(_data.get()));
  _canReceive->SetActive(_data->isPopular || !_normal);
  if (_normal) _normal->SetActive(!_data->isPopular);
  RefreshUI(Model().GetRewardData(*_data));
}

// The title takes the card's width, which "Giorno 1" needs at its size, but for the help button on a room piece's
// corner, which it leaves clear.
void DailySignItem::FitTitle() {
  // The right offset becomes -52 with the help button shown and -12 without it, so this must run
  // after RefreshUI has settled whether the button shows. The vertical offsets are kept.
  constexpr float kSide = 12, kBesideHelp = 52;
  RectTransform& title = *Child("Special/Title")->GetRect();
  title.SetOffsetMin({kSide, title.OffsetMin().y});
  title.SetOffsetMax({_help->ActiveSelf() ? -kBesideHelp : -kSide, title.OffsetMax().y});
}

// The model passes either room pieces or plain rewards, never both. With several plain rewards
// each overwrites the one before, so the last one stays on the card.
void DailySignItem::RefreshUI(const ResList& rewards) {
  _help->SetActive(false);
  const bool popular = _data && _data->isPopular;
  _bigText->SetActive(!popular);
  for (const ResData& reward : rewards) {
    if (reward.id == ResourceId::RoomNode) {
      rewardData = reward;
      _help->SetActive(true);
      continue;
    }
    _normalIcon->SetSprite(reward.GetIconSprite());
    _normalText->SetText(reward.GetTimesStr());
    // A popular day keeps the layout's own large picture, and only a room piece replaces it.
    if (!popular) _bigIcon->SetSprite(reward.GetIconSprite());
    _bigText->SetText(reward.GetTimesStr());
  }
  FitTitle();
  // A piece of a room shows itself.
  if (rewardData.id == ResourceId::RoomNode && _help->ActiveSelf()) {
    for (const auto& icon : {_normalIcon, _bigIcon}) icon->SetSprite(rewardData.GetIconSprite());
    for (const auto& text : {_normalText, _bigText}) text->SetText("");
  }
}

void DailySignItem::Refresh() {
  // A card that was given no row has no day to ask about, and its mark is left alone.
  if (_data) _finish->SetActive(Model().GetDailySignState(_data->day) == DailySignModel::Claimed);
}

void DailySignItem::OnHelpClock() {
  if (!_help || rewardData.id != ResourceId::RoomNode) return;
  AudioManager::Instance().PlaySound("sfx_button_m");
  // The count of a room piece is its node id, which completes the text's key: node 305 reads
  // UI_Sign_treasure_text_305.
  const std::string text =
      LocalizationManager::Instance().GetLocalizedString(fmt::format("UI_Sign_treasure_text_{}", rewardData.count));
  CommonTipsController::ShowTip(_help.Get(), rewardData.GetIconSprite(), text, 0, 10);
}

// Not a question to ask idly: a yes from the model already counts as today's popup, so the window
// is opened at once.
bool UIPopupDailySignController::CanShowUI() {
  if (!Model().IsCanPopupUI()) return false;
  UIManager::Instance().OpenWindow(UINameConst::UIPopupDailySign, /*isPop=*/true, {});
  return true;
}

void UIPopupDailySignController::PrivateAwake() {
  using Self = UIPopupDailySignController;
  OnClick("Root/UIBg/ButtonClose", [this](Ref<Node>) { CloseWindowWithinUIMgr(); });
  OnClick("Root/DecGroup", [this](Ref<Node>) { CloseWindowWithinUIMgr(); }, /*playAudio=*/false);
  OnClick("Root/ButtonGroup/ButtonClaim", [this](Ref<Node>) { ClaimBonus(); });
  // The sign-in's own video does nothing: doubling is offered by the reward window.
  OnClick("Root/ButtonGroup/ButtonAd/ButtonWatch", [](Ref<Node>) {});
  _adGroup = Child("Root/ButtonGroup/ButtonAd");
  _claimButton = Child("Root/ButtonGroup/ButtonClaim");
  _completeButton = Child("Root/ButtonGroup/ButtonComplete");
  _finishText = Child("Root/ButtonGroup/FinishText");
  Child<LocalizeTextMeshProUGUI>("Root/ButtonGroup/ButtonClaim/Text")->SetTerm("&key.UI_button_claim");
  Child("Root/DecGroup")->SetActive(false);
  // Hidden until RefreshState, run when the window opens, finds the current row claimable.
  _claimButton->SetActive(false);
  _completeButton->SetActive(false);
  AdStateRefreshController::Bind(_adGroup.Get(), ADConstDefine::RV_DailySign,
                                 Child("Root/ButtonGroup/ButtonAd/ButtonWatch").Get(),
                                 Child("Root/ButtonGroup/ButtonAd/LoadingButton").Get())
      ->RefreshAdState();
  Initialize();
  _listening.Add(EventEnum::UpdateDailySign, Bind(this, &Self::OnUpdate));
}

void UIPopupDailySignController::Initialize() {
  const auto& week = Model().DailySignDatas();
  const Ref<Node> cells = Child(kCells);
  // Takes no more cards than the layout has cells and no more than seven. Cards are kept in cell
  // order, so a place in dayItems is the same place in the week.
  for (int i = 0; i < std::min(cells->ChildCount(), DailySignModel::DailyDays); ++i) {
    const Ref<DailySignItem> item = cells->ChildAt(i)->GetOrAdd<DailySignItem>();
    dayItems.push_back(item);
    if (i < std::ssize(week)) item->SetData(week[i]);
  }
}

void UIPopupDailySignController::OnOpenWindow(const Args&) {
  RefreshUI();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventDailybonusPop,
                                          std::to_string(LevelGroupSystem::Instance().GetCurLevelCountIdx()));
}

void UIPopupDailySignController::RefreshUI() {
  // A window that stays open into a new day or a new week shows it.
  const auto& week = Model().DailySignDatas();
  // Bounded by both lists, because the week may be empty while the cards exist. Rows are set
  // before the marks are refreshed, as each mark depends on the card's day.
  for (size_t i = 0; i < dayItems.size() && i < week.size(); ++i) dayItems[i]->SetData(week[i]);
  for (const auto& item : dayItems) item->Refresh();
  RefreshState(false);
}

// isAdFinish keeps the claim button hidden even for a claimable row. With no current row the state
// is NotClaimable, and neither the button nor the finished text shows.
void UIPopupDailySignController::RefreshState(bool isAdFinish) {
  const int state = Model().GetCurDailySignState();
  _claimButton->SetActive(state == DailySignModel::Claimable && !isAdFinish);
  _finishText->SetActive(state == DailySignModel::Claimed);
}

void UIPopupDailySignController::ClaimBonus() {
  if (!Model().CheckIsHaveCanClaim()) return;
  // Read before the claim, which notifies listeners that may make the model move on to another
  // row.
  const bool popular = Model().IsPopularShow();
  // The callback runs when the reward window is done, by which time this window may be gone. It
  // therefore holds these two references and tests them, and does not capture this.
  const Ref<Node> self = GetNode();
  const Ref<UIPopupDailySignController> window = GetNode()->Get<UIPopupDailySignController>();
  const bool claimed = Model().TryClaimBonus([self, window] {
    if (self) self->SetActive(true);
    if (window) window->RefreshState(false);
  });
  // Nothing was paid, so no reward window will call back. The window must stay visible and only
  // repaint.
  if (!claimed) return RefreshUI();
  // Hidden while the reward window shows; the callback above makes it visible again.
  OwnNode().SetActive(false);
  // Looked up after the claim, which is what opens the reward window. Doubling is offered on
  // ordinary days only, and is skipped if that window is not found.
  const auto reward = UIManager::Instance().GetOpenedWindowByPath<CommonGetRewardController>(UINameConst::UIReward);
  if (!popular && reward) reward->ShowAndBindingDailySignDouble();
}

}  // namespace velmora
