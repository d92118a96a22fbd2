#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/callback.h"
#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

// A question for the mode's notice. The dialog keeps it and writes the size it was drawn at back into it.
struct UITMatchNoticeData {
  // Empty keeps the layout's own title.
  std::string TitleString;
  std::string DescString;
  bool HasOKButton = true;
  bool HasCancelButton = false;
  bool HasCloseButton = true;
  // None shows "&key.UI_button_ok" and "&key.UI_button_no".
  std::optional<std::string> OKButtonText;
  std::optional<std::string> CancelButtonText;
  Action<> OKCallback;
  Action<> CancelCallback;
  // Whenever the dialog starts to close, after the button's own callback.
  Action<> CloseCallback;
  // 500 to 1280 by 400 to 700.
  float Width = 660;
  float Height = 600;
  bool IsHighSortingOrder = false;
  // The buttons from right to left.
  bool ReverseButton = false;
  // Closes at once, without its disappearing animation.
  bool NoTweenClose = false;
  bool IsLockSystemBack = false;
};

// The mode's confirm dialog: a title, a text and up to three buttons, each pressed at most once.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UITMatchNotice : public UIWindowForRcOnly {
 public:
  static constexpr auto kPath = "IfRcCommon/UITMatchNotice";
  static constexpr float kMinWidth = 500, kMaxWidth = 1280, kMinHeight = 400, kMaxHeight = 700;
  static constexpr int kHighSortingOrder = 9998;

  // The notice already open, given the new data, or a new one; null when the window manager gives none.
  static Ref<UITMatchNotice> Open(std::shared_ptr<UITMatchNoticeData> data);

  void SetData(std::shared_ptr<UITMatchNoticeData> data);
  const std::shared_ptr<UITMatchNoticeData>& Data() const { return _data; }

  void OnClickOKButton();
  void OnClickCancelButton();
  void OnClickCloseButton();

  UIWindowType WindowType() const override { return UIWindowType::Popup; }
  UIWindowLayer WindowLayer() const override { return UIWindowLayer::Notice; }
  bool UseFixedSort() const override { return true; }
  std::string FixedSortName() const override { return "Top"; }
  int FixedSortOrder() const override { return 9999; }
  bool IsUsedInTaskChokedEvent() const override { return false; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  void ReloadUi();
  void Press(const Action<>& callback);
  void DoClose();

  std::shared_ptr<UITMatchNoticeData> _data = std::make_shared<UITMatchNoticeData>();
  bool _touched = false;
};

}  // namespace velmora
