/*
 * Shows the conversation with support and sends the player's message. Opening the window and
 * sending both put up the waiting window, call ContactUsModel, and add cells when it answers. A
 * cell takes its height in Start, after it was added, so the scroll to the end is done by the cell
 * itself and once more by a countdown in Update. The model's callbacks may arrive after the window
 * is gone, so they hold a Ref and test it.
 */
#include "account/support/contact_us_window.h"

#include <algorithm>

#include "account/support/contact_us_model.h"
#include "assets/resources_manager.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/text_field.h"
#include "engine/canvas/text.h"
#include "engine/core/strings.h"
#include "engine/core/utf8.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_group_system.h"
#include "network/analytics/game_bi_manager.h"
#include "platform/device.h"
#include "proto/user_complain.pb.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr auto kContent = "Root/MidImage/CoinsEnough/Scroll View/Viewport/Content";
constexpr auto kCounter = "Root/Button/Counter";
constexpr auto kTyping = "Typing";
constexpr auto kTypingText = "Typing/Image/Text";
constexpr float kListTimeOut = 10;
constexpr float kSendTimeOut = 30;
// Added to the text's height to give the cell's: a text 40 high makes a cell of 116.
constexpr float kCellPadding = 76;

void Tell(std::string_view key) { CommonUtils::OpenCommonConfirmWindow({.DescString = Localized(key)}); }

// Outside the basic plane a character would need two units of the field's count, and the fonts have no face for most.
bool IsTypeable(char32_t character) { return character <= 0xFFFF; }

// As much of the end of the text as its box holds on one line, after an ellipsis where the rest is left out.
void ShowTail(Text& label, std::string_view text) {
  // Cutting whole decoded characters keeps a cut from falling inside a UTF-8 sequence. Line breaks
  // become spaces because the box holds one line.
  std::u32string letters = Utf8::Decode(text);
  std::ranges::replace(letters, U'\n', U' ');
  const float room = label.GetRect()->LocalRect().width;
  // This also changes the label: the width can be measured only for the text it holds, so the
  // label is left with the last length tried.
  const auto fits = [&](size_t dropped) {
    label.SetText((dropped > 0 ? "…" : "") + Utf8::Encode(std::u32string_view(letters).substr(dropped)));
    return label.PreferredWidth() <= room;
  };
  // Dropping `low` letters is known not to fit, and `high` is the best answer so far. With ten
  // letters of which four must go, the search tries 5, 2, 3 and 4, and ends with low 3 and high 4.
  size_t low = 0, high = letters.size();
  if (fits(low)) return;
  // The fewest letters to leave out.
  while (high - low > 1) {
    const size_t middle = (low + high) / 2;
    (fits(middle) ? high : low) = middle;
  }
  // The last length tried may have been one that did not fit, so the answer is written again. If
  // no shorter tail fitted, the ellipsis stands alone.
  fits(high);
}

// The field counts as the platform did: in 16-bit units.
int Utf16Length(std::string_view text) {
  // A character above 0xFFFF takes two units, so the letter a followed by one such character
  // counts 3.
  int length = 0;
  for (const char32_t character : Utf8::Decode(text)) length += character > 0xFFFF ? 2 : 1;
  return length;
}

}  // namespace

void ContactUsCell::SetData(Ref<UIPopupContactUsController> window, const proto::UserComplainMessage& message) {
  // Start draws from these members, so they must be set before it runs. AddCell does this right
  // after adding the component.
  _window = std::move(window);
  _message = message.message();
  _createdAt = message.created_at();
}

void ContactUsCell::Start() {
  const Ref<Text> text = Child<Text>("Image/Image/Text");
  text->OwnNode().GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(Shown(_message));
  Child<Text>("Image/Image/Time")
      ->OwnNode()
      .GetOrAdd<LocalizeTextMeshProUGUI>()
      ->SetText(TimeUtils::GetTimeStampDateString(static_cast<int64_t>(_createdAt), "yyyy-MM-dd HH:mm:ss"));
  RectTransform& rect = *GetRect();
  // The text has to be set first, as its preferred height depends on it. The width stays as the
  // layout gave it.
  rect.SetSizeDelta({rect.SizeDelta().x, text->PreferredHeight() + kCellPadding});
  // The conversation has just grown by this cell's height, which would leave its end below the
  // view.
  if (_window) _window->ScrollToEnd();
}

void ContactUsOtherCellController::Start() {
  ContactUsCell::Start();
  Child<TextLinks>("Image/Image/Text")->onLinkClick.Add([](const std::string& address) {
    DebugUtil::Log("ContactUs open link {0}", address);
    // The address is the one ReplyAsRichText put into the link tag. Any other scheme is logged and
    // goes no further.
    if (IsWebAddress(address)) thisDevice->OpenUrl(address);
  });
}

std::string ContactUsOtherCellController::Shown(const std::string& message) const { return ReplyAsRichText(message); }

void UIPopupContactUsController::PrivateAwake() {
  OnClick("Root/Title/ButtonClose", [this] { CloseWithAnimator(); });
  OnClick("Root/Button/UpgradeButton", Bind(this, &UIPopupContactUsController::OnSendClick));
  _scrollView = Child<ScrollView>("Root/MidImage/CoinsEnough/Scroll View");
  _content = Child(kContent);
  _emailField = Child<TextField>("Root/GameObject/InputField");
  _inputField = Child<TextField>("Root/Button/InputField");
  _inputField->onValueChanged.Add(Guard(this, [this] { OnInputChanged(); }));
  _inputField->SetCharacterFilter(&IsTypeable);
  _emailField->SetCharacterFilter(&IsTypeable);
  _inputField->SetCharacterLimit(MaxInputLength);
  _typing = Child(kTyping);
  _empty = Child("Root/MidImage/CoinsEnough/Empty");
  // Sets the counter and the strip before the first key is typed. It uses _inputField and _typing,
  // so it must follow the lookups above.
  OnInputChanged();
}

void UIPopupContactUsController::OnInputChanged() {
  const std::string text = _inputField->GetText();
  ShowTyping();
  SetText(kCounter, Localized("UI_progress", Utf16Length(text), MaxInputLength));
}

void UIPopupContactUsController::OnOpenWindow(const Args&) {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventContactUs,
                                          std::to_string(LevelGroupSystem::Instance().GetCurLevelCountIdx()));
  WaitingManager::Instance().OpenWindow(kListTimeOut);
  const Ref<UIPopupContactUsController> window(this);
  ContactUsModel::Instance().GetMessageList(
      [window] {
        // Comes before the test of the window, so the waiting window goes away even when this one
        // is already closed.
        WaitingManager::Instance().CloseWindow();
        // The player may have closed the conversation while it loaded.
        if (!window || !window->IsWindowOpened()) return;
        // The reply is drawn from the start, so cells already standing here would show their
        // messages twice.
        window->_content->DestroyChildren();
        window->UpdateWaitAction = 2;
        for (const proto::UserComplainMessage& message : ContactUsModel::Instance().MessageList->messages())
          window->AddCell(message);
      },
      [] { WaitingManager::Instance().CloseWindow(); });
  // Runs at once, without waiting for the list. With no known address the field is left as it is.
  if (const std::string email = ContactUsModel::GetSubscribeEmailAddress(); !email.empty())
    _emailField->SetTextWithoutNotify(email);
}

void UIPopupContactUsController::AddCell(const proto::UserComplainMessage& message) {
  const bool reply = message.message_type() == proto::UserComplainMessage::REPLY;
  // The conversation is made of replies and complaints; a message of another type gets no cell.
  if (!reply && message.message_type() != proto::UserComplainMessage::COMPLAIN) return;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>(reply ? "Prefabs/Home/ContactUsItem"
                                                                              : "Prefabs/Home/ContactUsItem2");
  if (!layout) return;
  const Ref<Node> cell = layout->Instantiate(_content);
  const Ref<ContactUsCell> controller = reply ? Ref<ContactUsCell>(cell->Add<ContactUsOtherCellController>())
                                              : Ref<ContactUsCell>(cell->Add<ContactUsMyCellController>());
  controller->SetData(Ref<UIPopupContactUsController>(this), message);
}

// Only where a keyboard hides the field; elsewhere the strip would only repeat what the field shows.
bool UIPopupContactUsController::ShowsTyping() const {
  return thisDevice->HasScreenKeyboard() && _inputField->IsFocused() && !_inputField->GetText().empty();
}

void UIPopupContactUsController::ShowTyping() {
  const std::string text = _inputField->GetText();
  const bool shows = ShowsTyping();
  _typing->SetActive(shows);
  if (!shows) return;
  // A tablet shows the window smaller; the strip keeps to the screen's own bottom edge, at its full size.
  const Ref<Node> screen = UIRoot::Instance().mRoot;
  // Undoes the window's own scale: at 0.8 the strip gets 1.25, and the two multiply to 1.
  _typing->SetLocalScale(1 / OwnNode().LocalScale().x);
  // Half the height below the root's origin, turned into a world position: a root 1000 high gives
  // -500.
  _typing->SetPosition(screen->TransformPoint(Vec3(0, -screen->GetRect()->Size().y / 2, 0)));
  ShowTail(*Child<Text>(kTypingText), text);
}

void UIPopupContactUsController::Update() {
  _empty->SetActive(_content->ChildCount() == 0);
  // Gaining or losing focus does not change the text, so OnInputChanged would miss it. Comparing
  // here rebuilds the strip only when its state differs.
  if (_typing->ActiveSelf() != ShowsTyping()) ShowTyping();
  if (UpdateWaitAction <= 0) return;
  // Set to 2, the counter drops to 1 in the first Update and scrolls in the second, which gives
  // new cells a frame to take their height.
  if (UpdateWaitAction-- == 1) ScrollToEnd();
}

void UIPopupContactUsController::ScrollToEnd() {
  _scrollView->SetVerticalNormalizedPosition(0);
  // Ends a flick still under way, which would carry the view off again.
  _scrollView->StopMovement();
}

void UIPopupContactUsController::OnSendClick() {
  const std::string message = _inputField->GetText();
  const std::string email = _emailField->GetText();
  if (message.empty()) {
    DebugUtil::Log("消息不能为空");
    return Tell("&key.UI_contactus_panel_input_popup_text");
  }
  // The address is optional: an empty field passes, and spaces around an address do not count
  // against it.
  if (!email.empty() && !CommonUtils::IsEmail(Strings::Trim(email))) {
    DebugUtil::Log("错误的邮箱");
    return Tell("&key.UI_contactus_panel_email_err_text");
  }
  WaitingManager::Instance().OpenWindow(kSendTimeOut);
  const Ref<UIPopupContactUsController> window(this);
  ContactUsModel::Instance().SenMyMessage(
      email, message,
      [window] {
        WaitingManager::Instance().CloseWindow();
        if (!window) return;
        window->_inputField->SetTextWithoutNotify("");
        // The text was cleared without notice to the listeners, so the counter and the strip are
        // brought up to date by hand.
        window->OnInputChanged();
        window->UpdateWaitAction = 2;
        window->AddCell(*ContactUsModel::Instance().TempSendMessage);
      },
      [window] {
        WaitingManager::Instance().CloseWindow();
        // The field keeps its text here, so the player can send again without retyping.
        if (window) Tell("&key.UI_contactus_panel_send_err_text");
      });
}

}  // namespace velmora
