/*
 * Runs the windows of the e-mail binding: the offer, a notice, the address entry with its exit
 * question, the code entry and the rewards. Each step opens the next through UIManager, while the
 * shared state lives in the binding model, whose current tab also picks the button variant shown.
 * Requests go out under a waiting indicator, and their answers return through Reply, which drops
 * them if the window has closed in the meantime. The reward is paid when the last window opens,
 * not when its button is pressed.
 */
#include "account/email/email_windows.h"

#include <algorithm>

#include "app/backhome/back_home_control.h"
#include "economy/fx/res_fly_func.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/text_field.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/utils.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "services/screens/ui_utils.h"
#include "ui/dialogs/tips.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

using namespace EmailAccount;

namespace {

constexpr float kRequestTimeOut = 30;
constexpr auto kClose = "Root/Main/CloseButton";
constexpr auto kSlots = "Root/Main/DecContent";
constexpr auto kPrompt1 = "Root/Main/PromptText1";
constexpr auto kPrompt2 = "Root/Main/PromptText2";
constexpr auto kAgree = "Root/Main/Bottom/ButtonAgree";
constexpr auto kMark = "Root/Main/Bottom/ButtonAgree/IconMark";
constexpr auto kInput = "Root/Main/InputField";

Model& Binding() { return Model::Instance(); }

void ShowPrompt(UIWindow& window, std::string_view key) {
  // An empty key clears the line instead of looking up a text.
  window.SetText(kPrompt1, key.empty() ? std::string() : Localized(key));
}

// The entry field of the address and code windows, where typing takes the last complaint away.
Ref<TextField> BindEntry(UIWindowController& window) {
  const Ref<TextField> input = window.Child<TextField>(kInput);
  input->onValueChanged.Add(Guard(&window, [&window] {
    // The line is rewritten only while it shows something, so ordinary typing does not set the
    // text at each keystroke.
    if (!window.Child<Text>(kPrompt1)->GetText().empty()) ShowPrompt(window, {});
  }));
  return input;
}

// The answer to a window's request: the waiting indicator goes, and the window hears of it only if it is still open.
template <class Window>
struct Reply {
  Ref<Window> window;
  std::string_view name, request;
  // A pointer to the window's flag rather than a copy of it, so the flag is read when the answer
  // comes, not when the request is sent.
  bool Window::* closed;
  void (Window::*handle)(bool, Result);

  void operator()(bool success, Result result) const {
    // The indicator is taken away before any check, since it must go even when the window that
    // opened it is gone.
    WaitingManager::Instance().CloseWindow();
    // The null test comes first because the flag can be read only on a living window. Dropping the
    // answer skips only the window's reaction; the model has already stored its changes.
    if (!window || (*window).*closed) {
      return DebugUtil::LogError("{0}, {1} resp but UI isClose:{2}, this is null:{3}", name, request,
                                 window ? "true" : "?", window ? "false" : "true");
    }
    ((*window).*handle)(success, result);
  }
};

// The OK and back buttons of a two-button step.
std::pair<Ref<Node>, Ref<Node>> PickButtons(UIWindow& window, std::string_view ok) {
  // The names follow the order of EmGameTab, as PickVariant requires: Tile, Screw, TM.
  const Ref<Node> group = PickVariant(window, "Root/Main", {"Buttons", "SMButtons", "TMButtons"});
  return {group->Child(ok), group->Child("ButtonBack")};
}

}  // namespace

Ref<Node> EmailAccount::PickVariant(UIWindow& window, std::string_view parent,
                                    std::initializer_list<std::string_view> variants) {
  // The tab's number is the position in the list: TM is 2, so the third name is shown and the
  // others are hidden. Lists must keep the enum's order, and one too short for the tab hides all
  // its nodes and returns null.
  const int chosen = static_cast<int>(Binding().CurrentGameTab());
  Ref<Node> picked;
  int index = 0;
  for (const std::string_view name : variants) {
    const Ref<Node> variant = window.Child(std::string(parent) + "/" + std::string(name));
    variant->SetActive(index == chosen);
    if (index++ == chosen) picked = variant;
  }
  return picked;
}

UIEmailAccountRewardItem::UIEmailAccountRewardItem(Ref<Node> slot) : _slot(std::move(slot)) {}

void UIEmailAccountRewardItem::Show(const ResData& reward) {
  _slot->Child<Text>("Text")->OwnNode().GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(
      CommonUtils::FormatNumber(reward.count));
  _slot->Child<Image>("Icon")->SetSprite(UserData::GetResourceIcon(reward.id, ResourceSubType::Big));
}

// Fits the number of slots to the rewards. With 5 slots and 3 rewards the last two are destroyed;
// with 2 slots and 4 rewards the first is cloned twice. The slots are read once into a list, so
// adding and removing nodes does not shift the indices. A container without slots has nothing to
// clone and gives an empty result.
std::vector<UIEmailAccountRewardItem> EmailAccount::ShowRewards(Node& content, const ResList& rewards) {
  const std::vector<Ref<Node>> existing = content.Children();
  if (existing.empty()) return {};
  const Ref<Node>& model = existing.front();
  // The first slot is the model of the others, so it stays, hidden, when there is nothing to show.
  for (size_t i = std::max<size_t>(rewards.size(), 1); i < existing.size(); ++i) existing[i]->Destroy();
  std::vector<UIEmailAccountRewardItem> items;
  for (size_t i = 0; i < rewards.size(); ++i) {
    const Ref<Node> slot = i < existing.size() ? existing[i] : model->Clone(&content);
    slot->SetActive(true);
    items.emplace_back(slot).Show(rewards[i]);
  }
  // Shows the first slot if there are rewards and hides it otherwise, ready to be cloned at a
  // later call.
  model->SetActive(!rewards.empty());
  return items;
}

void UIEmailAccountMainController::PrivateAwake() {
  OnClick(kClose, [this] { CloseWithAnimator(); });
  // The variant is picked when the window is set up, not at each opening, and the click is bound
  // to that one button alone.
  const Ref<Node> join = PickVariant(*this, "Root/Main/BottomButtons", {"ButtonJoin", "SMButtonJoin", "TMButtonJoin"});
  BindEvent(join->Name(), join->ParentPointer(), Bind(this, &UIEmailAccountMainController::OnJoinClick));
}

void UIEmailAccountMainController::OnOpenWindow(const Args& args) {
  isClose = false;
  isClickJoin = false;
  ShowRewards(*Child(kSlots), Binding().GetRewards());
  // Without an argument the type is 0, which is reported as a click; only type 1 counts as a
  // popup.
  const auto opened = args.GetOr<UIPopOpenCommonWindowData>(0, {});
  const auto [tab, level] = Binding().GetBiInfo();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMailLoginOpen,
                                          opened.OpenType == 1 ? "popopen" : "clickopen", tab, std::to_string(level));
}

void UIEmailAccountMainController::OnJoinClick() {
  // When the network tip is shown the window stays open, so the player can try again from here.
  if (UIUtils::ShowNetErrorCommonTips()) return;
  isClickJoin = true;
  CloseWithAnimator();
  UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailVerifyWarn);
}

void UIEmailAccountMainController::OnCloseWindow(bool) { isClose = true; }

void UIEmailVerifyWarnController::PrivateAwake() {
  OnClick(kClose, [this] { CloseWithAnimator(); });
  const auto [ok, back] = PickButtons(*this, "ButtonOK");
  BindEvent(back->Name(), back->ParentPointer(), [this] { CloseWithAnimator(); });
  BindEvent(ok->Name(), ok->ParentPointer(), [this] {
    CloseWithAnimator();
    UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailAddress);
  });
}

void UIEmailAddressController::PrivateAwake() {
  // The cross does not close this window. It opens the exit question, which closes the address
  // window if the player chooses to leave.
  BindEvent(kClose, [] { UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailVerifyExit); }, false);
  const Ref<Node> next =
      PickVariant(*this, "Root/Main/Buttons", {"ButtonContinue", "SMButtonContinue", "TMButtonContinue"});
  BindEvent(next->Name(), next->ParentPointer(), Bind(this, &UIEmailAddressController::OnContinueClick));
  OnClick(kAgree, Bind(this, &UIEmailAddressController::OnAgreeClick));
  _objMark = Child(kMark);
  _inputTxt = BindEntry(*this);
}

void UIEmailAddressController::OnOpenWindow(const Args&) {
  isClose = false;
  ShowPrompt(*this, {});
  Child(kPrompt2)->SetActive(false);
  // The mark comes from the saved stage, so a player who agreed earlier finds it ticked.
  _objMark->SetActive(Binding().Stage() > EmEmailAccountStage::None);
  // The last accepted address is filled in without notifying, so the typing handler does not run
  // for it.
  _inputTxt->SetTextWithoutNotify(Binding().EmailAddress());
  _inputTxt->Placeholder()->GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(Localized("UI_message_login_input_desc"));
}

void UIEmailAddressController::OnAgreeClick() {
  _objMark->SetActive(!_objMark->ActiveSelf());
  // Taking the mark away changes only the screen. The saved stage never goes back, so the mark is
  // ticked again at the next opening.
  if (!_objMark->ActiveSelf()) return;
  Child(kPrompt2)->SetActive(false);
  Binding().SetStage(EmEmailAccountStage::Agree);
}

void UIEmailAddressController::OnContinueClick() {
  // The checks run from consent to input to network, and the indicator opens only after the last,
  // so no early return leaves it on screen. Input of spaces alone is trimmed to nothing and
  // answered with the wrong-input prompt.
  if (!_objMark->ActiveSelf()) return Child(kPrompt2)->SetActive(true);
  const std::string address(Strings::Trim(_inputTxt->GetText()));
  if (address.empty()) return ShowPrompt(*this, "UI_message_login_input_wrong");
  if (UIUtils::ShowNetErrorCommonTips()) return;
  WaitingManager::Instance().OpenWindow(kRequestTimeOut);
  using Self = UIEmailAddressController;
  Binding().C2SSendEmail(address,
                         Reply<Self>{this, "UIEmailAddressController", "SendEmail", &Self::isClose, &Self::OnSent});
}

void UIEmailAddressController::OnSent(bool success, Result result) {
  if (success) {
    // The model has stored the address and the stage before this runs, so the code window can
    // greet the player with the address at once.
    UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailVerifyCode);
    return CloseWindowWithinUIMgr();
  }
  switch (result) {
    case Result::BadInput: return ShowPrompt(*this, "UI_message_login_input_wrong");
    case Result::Refused: return CommonHintController::Open("UI_message_login_next_ban");
    default: UIUtils::ShowRequestFailedTips();
  }
}

void UIEmailVerifyExitController::PrivateAwake() {
  OnClick(kClose, [this] { CloseWithAnimator(); });
  const auto [ok, back] = PickButtons(*this, "ButtonOK");
  // OK here means staying: it closes only this question. Back leaves the binding, closing the
  // address window from the callback of this window's own closing.
  BindEvent(ok->Name(), ok->ParentPointer(), [this] { CloseWithAnimator(); });
  BindEvent(back->Name(), back->ParentPointer(),
            [this] { CloseWithAnimator([] { UIManager::Instance().CloseWindow(UINameConst::UIEmailAddress); }); });
}

void UIEmailVerifyCodeController::PrivateAwake() {
  OnClick(kClose, Bind(this, &UIEmailVerifyCodeController::Close));
  const auto [ok, back] = PickButtons(*this, "ButtonOK");
  BindEvent(ok->Name(), ok->ParentPointer(), Bind(this, &UIEmailVerifyCodeController::OnOkClick));
  BindEvent(back->Name(), back->ParentPointer(), [this] {
    Close();
    UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailAddress);
  });
  OnClick(kAgree, Bind(this, &UIEmailVerifyCodeController::OnAgreeClick));
  _objMark = Child(kMark);
  _inputTxt = BindEntry(*this);
}

void UIEmailVerifyCodeController::OnOpenWindow(const Args&) {
  isClose = false;
  // Added at each opening and cleared in OnCloseWindow, so reopening the window does not pile up
  // subscriptions.
  _listening.Add(EventEnum::UI_CONFIRM_PROGRESS_SELECTED, Bind(this, &UIEmailVerifyCodeController::OnConflictChosen));
  ShowPrompt(*this, {});
  _objMark->SetActive(true);
  Child(kPrompt2)->SetActive(false);
  SetText("Root/Main/DecText", Localized("UI_message_login_email_hi", Binding().EmailAddress()));
  // Unlike the address, an old code is not offered again.
  _inputTxt->SetTextWithoutNotify("");
  _inputTxt->Placeholder()->GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(Localized("UI_message_login_code_input"));
}

void UIEmailVerifyCodeController::OnCloseWindow(bool) {
  isClose = true;
  _listening.Clear();
}

void UIEmailVerifyCodeController::Close() {
  // The flag is set before the manager is asked to close the window, so an answer arriving during
  // the closing is already dropped.
  isClose = true;
  CloseWindowWithinUIMgr();
}

void UIEmailVerifyCodeController::OnAgreeClick() {
  _objMark->SetActive(!_objMark->ActiveSelf());
  if (_objMark->ActiveSelf()) Child(kPrompt2)->SetActive(false);
}

void UIEmailVerifyCodeController::OnOkClick() {
  if (!_objMark->ActiveSelf()) return Child(kPrompt2)->SetActive(true);
  const std::string code(Strings::Trim(_inputTxt->GetText()));
  if (code.empty()) return ShowPrompt(*this, "UI_message_login_code_wrong");
  if (UIUtils::ShowNetErrorCommonTips()) return;
  // If the account is already bound, the code is not sent again; the window goes straight to
  // finishing the binding.
  if (Binding().CheckAccountCondition()) return ManualCheckBindResult();

  // Reset for each attempt, so a profile chosen in an earlier one does not suppress the rewards
  // window.
  isSelectedServerProfile = false;
  const Ref<UIEmailVerifyCodeController> window(this);
  WaitingManager::Instance().OpenWindow(kRequestTimeOut, 0, [window] {
    UIUtils::ShowRequestFailedTips();
    // The server may have bound the address although its answer never arrived, so the account
    // itself is checked before the attempt counts as failed.
    if (window) window->ManualCheckBindResult();
  });
  using Self = UIEmailVerifyCodeController;
  Binding().C2SBindEmail(
      code, Reply<Self>{window, "UIEmailVerifyCodeController", "BindEmail", &Self::isClose, &Self::OnBound});
}

void UIEmailVerifyCodeController::OnBound(bool success, Result result) {
  if (success) {
    // This window closes before the rewards window opens, which pays on opening.
    Close();
    UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailAccountGetRewards);
    return;
  }
  switch (result) {
    // Errors the player can correct appear in the window's own prompt; the rest get the general
    // failure tip.
    case Result::BadInput: return ShowPrompt(*this, "UI_message_login_code_wrong");
    case Result::Refused: return ShowPrompt(*this, "UI_Repeat_email_address");
    default: UIUtils::ShowRequestFailedTips();
  }
}

void UIEmailVerifyCodeController::OnConflictChosen(const BaseEvent& event) {
  // An event without data leaves the earlier choice as it is.
  if (event.datas.Size() > 0) isSelectedServerProfile = event.datas.GetOr<bool>(0, false);
}

void UIEmailVerifyCodeController::ManualCheckBindResult() {
  if (!Binding().CheckAccountCondition()) return;
  // The stage must reach Success before the rewards window opens. If the answer got here first,
  // the model ignores this second report.
  Binding().OnBindEmailWithServerSuccess();
  Close();
  // With the server's profile chosen, the rewards window is not opened from here.
  if (!isSelectedServerProfile) UIManager::Instance().OpenHomeWindow(UINameConst::UIEmailAccountGetRewards);
}

void UIEmailAccountGetRewardsController::PrivateAwake() {
  const Ref<Node> claim =
      PickVariant(*this, "Root/Main/BottomButtons", {"ButtonClaim", "SMButtonClaim", "TMButtonClaim"});
  BindEvent(claim->Name(), claim->ParentPointer(), Bind(this, &UIEmailAccountGetRewardsController::OnClaimClick));
}

void UIEmailAccountGetRewardsController::OnOpenWindow(const Args&) {
  // Payment has to come before CompleteEmailBind: once the stage is Rewarded, ClaimRewardsData
  // returns without paying.
  Binding().ClaimRewardsData();
  Binding().CompleteEmailBind();
  // The reward and the binding marked rewarded go to the disk in one save, before the window shows them.
  KeptClaims::SaveWithProfile();
  // Kept for the claim button, so the animation shows the same rewards as the slots.
  _rewards = Binding().GetRewards();
  _rewardItems = ShowRewards(*Child(kSlots), _rewards);
}

void UIEmailAccountGetRewardsController::OnClaimClick() {
  CloseWithAnimator();
  // The rewards are already in the account, so the button only plays an animation: tabs other than
  // TM use the shared resource animation, while TM sends each item flying from its slot.
  if (Binding().CurrentGameTab() != EmGameTab::TM) return BackHomeControl::StartResUpdateAnim(_rewards);
  // The smaller count bounds the loop, because ShowRewards returns no items when the container has
  // no slots: two rewards and no slots give no flights.
  for (size_t i = 0; i < std::min(_rewardItems.size(), _rewards.size()); ++i)
    ResFlyFunc::Instance().PlayItemAdd(static_cast<int>(_rewards[i].id), _rewards[i].count, _rewardItems[i].Slot());
}

}  // namespace velmora
