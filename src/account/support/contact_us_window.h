#pragma once

#include "ui/windows/ui_window.h"

namespace velmora {

namespace proto {
class UserComplainMessage;
}
class ScrollView;
class TextField;
class UIPopupContactUsController;

// One message of the conversation. It sizes itself to its text.
class ContactUsCell : public Component {
 public:
  void SetData(Ref<UIPopupContactUsController> window, const proto::UserComplainMessage& message);

 protected:
  void Start() override;
  // The message as it is to be drawn.
  virtual std::string Shown(const std::string& message) const = 0;

 private:
  Ref<UIPopupContactUsController> _window;
  std::string _message;
  uint64_t _createdAt = 0;
};

// The player's own message, as written.
class ContactUsMyCellController : public ContactUsCell {
 protected:
  std::string Shown(const std::string& message) const override { return message; }
};

// Support's reply, with its web addresses as links.
class ContactUsOtherCellController : public ContactUsCell {
 protected:
  void Start() override;
  std::string Shown(const std::string& message) const override;
};

// The conversation with support, and a message to add to it.
class UIPopupContactUsController : public UIWindowController {
 public:
  static constexpr int MaxInputLength = 2000;

  void ScrollToEnd();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;

 private:
  void OnInputChanged();
  // The message's end, in a strip along the bottom while it is typed.
  void ShowTyping();
  bool ShowsTyping() const;
  void OnSendClick();
  void AddCell(const proto::UserComplainMessage& message);

  Ref<ScrollView> _scrollView;
  Ref<Node> _content;
  Ref<TextField> _inputField;
  Ref<TextField> _emailField;
  Ref<Node> _typing;
  // Says what the well is for while it holds no message.
  Ref<Node> _empty;
  int UpdateWaitAction = 0;
};

}  // namespace velmora
