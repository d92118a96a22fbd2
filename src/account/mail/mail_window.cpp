#include "account/mail/mail_window.h"

#include "economy/rewards/reward_item.h"
#include "economy/wallet/ui_item_data.h"
#include "network/analytics/game_bi_manager.h"
#include "proto/mail.pb.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kTitle = "Root/WindowsGroup/MiddleGroup/TextTitle";
constexpr auto kText = "Root/WindowsGroup/MiddleGroup/Text";

}  // namespace

bool UIPopupMailController::CanShowUI() {
  const std::optional<SystemMail> mail = MailDataModel::Instance().GetAnyNoReadMail();
  if (!mail) return false;
  const auto window =
      UIManager::Instance().OpenWindow(UINameConst::UIPopupMail, /*isPop=*/true, {true}).As<UIPopupMailController>();
  if (!window) return false;
  window->SetData(*mail);
  return true;
}

void UIPopupMailController::PrivateAwake() {
  OnClick("Root/WindowsGroup/ButtonsGroup/ReplayButton", Bind(this, &UIPopupMailController::OnClaimClick),
          /*playAudio=*/false);
  _itemTemplate = Child("Root/WindowsGroup/RewardGroup/Item0");
  _itemTemplate->SetActive(false);
}

// Opened without a parameter, as the screw home's mail entrance opens it, the window shows an unread mail itself: else
// it would stand empty, with a claim button that claims nothing and no other way out.
void UIPopupMailController::OnOpenWindow(const Args& args) {
  isClickClaim = false;
  if (!args.Empty()) return;
  _mail.reset();
  if (const std::optional<SystemMail> mail = MailDataModel::Instance().GetAnyNoReadMail()) SetData(*mail);
}

void UIPopupMailController::SetData(SystemMail mail) {
  _mail = std::move(mail);
  const std::string title = MailDataModel::GetSystemMailTitle(*_mail);
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventMailPop, title);
  SetText(kTitle, title.empty() ? Localized("UI_mail_title") : title);
  SetText(kText, MailDataModel::GetSystemMailMessage(*_mail));

  Node& group = *_itemTemplate->ParentPointer();
  for (const Ref<Node>& child : group.Children())
    if (child != _itemTemplate) child->Destroy();
  for (const proto::Mail::Reward& reward : _mail->Mail->rewards()) {
    const Ref<Node> item = _itemTemplate->Clone(&group);
    item->SetActive(true);
    const ResData amount(static_cast<int>(reward.reward_id()), static_cast<int>(reward.reward_value()));
    UIItemData shown(item, "Icon", {}, "Text");
    shown.SetData(amount);
    shown.DirectlySetText(RewardAmountText(amount));
  }
}

void UIPopupMailController::OnClaimClick() {
  if (isClickClaim) return;
  isClickClaim = true;
  const Ref<UIPopupMailController> window(this);
  // No unread mail was left to show: there is nothing to claim, and the window only closes.
  if (!_mail) {
    return CloseWithAnimator([window] {
      if (window) window->isClickClaim = false;
    });
  }
  MailDataModel::Instance().ClaimMail(_mail->Mail->mail_id(), [window] {
    if (!window) return;
    PlayButtonSound();
    window->CloseWithAnimator([window] {
      if (window) window->isClickClaim = false;
    });
  });
}

}  // namespace velmora
