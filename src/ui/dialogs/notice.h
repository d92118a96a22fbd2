#pragma once

#include <optional>
#include <string>

#include "engine/render/sprite.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// One question for the notice dialog. Its texts are shown as they stand, so localize them first.
struct NoticeUIData {
  // TitleString wins. With neither, the title is the layout's.
  std::string TitleText = {};
  std::optional<std::string> TitleString = {};
  std::string DescString = {};
  Action<> OKCallback = {};
  std::optional<std::string> OKButtonText = {};
  bool HasCancelButton = false;
  Action<> CancelCallback = {};
  std::optional<std::string> CancelButtonText = {};
  bool HasCloseButton = true;
  bool NoTweenClose = false;
  bool IsLockSystemBack = false;
  // Above every other window, for a question that has no other way out.
  bool IsHighSortingOrder = false;
  // After any of the three buttons.
  Action<> CloseCallback = {};
  // Once the question leaves the screen, however it goes: answered, replaced by the next one, or put away with the
  // other windows, as the end of the loading screen puts them away.
  Action<> GoneCallback = {};
  // From 1 up it replaces the order of the dialog's layer, unless the order is high.
  int sortingOrder = -1;
  SpritePtr OkButtonSprite = {};
  SpritePtr CancelButtonSprite = {};
};

namespace CommonUtils {

// A notice that is showing is replaced, and its callbacks never run.
void OpenCommonConfirmWindow(NoticeUIData data);
// Says, with an OK, that what the player asked for needs a connection.
void TellNoConnection();

}  // namespace CommonUtils

// Asks the player to confirm or acknowledge something.
class UIPopupNoticeController : public UIWindow {
 public:
  static constexpr int kHighSortingOrder = 9998;
  static inline bool IsLockSystemBack = false;

  void SetData(NoticeUIData data);
  void ReloadUi();
  void OnClickOKButton() { Answer(_data.OKCallback); }
  void OnClickCancelButton() { Answer(_data.CancelCallback); }
  void OnClickCloseButton() { Answer({}); }
  // The back key presses the close button; a dialog without one closes without running any of its actions, unless it
  // locks the key.
  bool OnBack() override;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override { LetGo(); }
  void OnDestroy() override;

 private:
  void ShowButton(std::string_view path, const std::string& label, const SpritePtr& background);
  void Answer(Action<> callback);
  void Close();
  // Tells whoever asked that the question is no longer on the screen.
  void LetGo();

  NoticeUIData _data;
  // Tells one question from the next, which may come from this one's callbacks.
  int _question = 0;
  bool _closing = false;
};

}  // namespace velmora
