#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "ui/triplematch/item_bar_port.h"
#include "ui/windows/ui_window_base.h"

namespace velmora {

class Animator;
class TouchHold;

using UIWindowDataPtr = std::shared_ptr<UIWindowData>;

// The triple-match lobby's queue of popups, which waits while windows are open.
struct LobbyTasksPort {
  virtual ~LobbyTasksPort() = default;
  // Adds one to the count of holds, or takes one off.
  virtual void ChangeChokeTaskEvent(bool /*choke*/) {}
};
inline Port<LobbyTasksPort> lobbyTasks{"TripleMatchLobbyTasks"};

// A window of UIManagerForRcOnly. Its open and close sequences wait, in real time, for its animations.
class UIWindowForRcOnly : public UIWindowBase {
 public:
  // The first two carry the window and are delivered at once; the third carries one name of TaskCheckName.
  static constexpr auto kOpenEvent = "OpenUIWindow";
  static constexpr auto kCloseEvent = "CloseUIWindow";
  static constexpr auto kTaskStepCompleteEvent = "TaskStepComplete";

  virtual int JumpOrder() const { return 1; }
  virtual UIWindowType WindowType() const { return UIWindowType::Popup; }
  // Whether the level's clock stops for it.
  virtual bool CountsAsPopup() const { return WindowType() == UIWindowType::Popup; }
  // Whether a click on its button "BG" closes it.
  virtual bool IsTouchBgClose() const { return false; }
  // Whether it holds back the lobby's popups.
  virtual bool IsUsedInTaskChokedEvent() const { return true; }
  // The lobby's steps that its closing completes.
  virtual std::vector<std::string> TaskCheckName() const { return {}; }
  // Whether it sends kOpenEvent and kCloseEvent.
  virtual bool HideMain() const { return true; }
  virtual bool PlayRootAnimation() const { return true; }
  virtual std::string ShowAnimationName() const { return UIAnimationConst::Appear; }
  virtual std::string HideAnimationName() const { return UIAnimationConst::DisAppear; }
  virtual Ref<Animator> WindowAnimator() const { return _animator; }
  virtual void SetWindowAnimator(Ref<Animator> animator);

  // Windows made from one layout count as the same.
  bool Equals(const UIWindowForRcOnly* other) const { return other && other->WindowName() == WindowName(); }
  // From the start of an open to the end of the next close.
  bool IsOpening() const { return _isOpening; }

  // The same close as UIWindow's, through the 3D mode's manager, which also resumes the full-screen window below.
  void CloseWindowWithinUIMgr(bool destroy = true, bool resumeFullWindow = true);
  virtual bool OnBack();
  virtual void OnBackButtonCallBack();
  virtual void OnClickBG();
  void PlayTMBtnTapSound();

  void ShowItemBar(const ItemBarRequest& request);
  // Coins and energy.
  void ShowDefaultItemBar(bool isShowAddBtn = true);
  // The bar is empty while this window's request is the latest.
  void HideItemBar() { ShowItemBar({}); }
  void TryHideItemBar();

  using UIWindowBase::DestroyUI;
  using UIWindowBase::HideUI;
  using UIWindowBase::ShowUI;

  // For the manager.
  void OpenWindow(const UIWindowDataPtr& data);
  void Internal_CloseWindow(bool destroy);
  // Cuts a hide animation short.
  void FinishPendingClose();
  // A full-screen window hears of the windows that come and go above it.
  virtual void OnPause(UIWindowForRcOnly& /*from*/) {}
  virtual void OnResume() {}
  virtual void OnSnap(UIWindowForRcOnly& /*from*/) {}
  virtual void OnRestoreSnap() {}

  bool Pausing = false;
  bool OnSnaping = false;

 protected:
  using Component::OnPause;
  void Awake() override;
  void LateUpdate() override;
  // A panel made for a phone's height.
  std::optional<Rect> ShownArea() override;
  // Its margins hold the air already.
  float ShrunkSpare() const override { return 0; }

  virtual void OnOpenWindow(const UIWindowDataPtr& /*data*/) {}
  virtual void OnOpenWindowCompleted() {}
  virtual void OnCloseWindow(bool /*destroy*/) {}
  virtual void OpenWindowAudio();
  void CloseWindowAudio();

  bool isPlayDefaultOpenAudio = true;
  bool isPlayDefaultCloseAudio = false;

 private:
  void SetTouchable(bool touchable);
  bool Animates(const std::string& animation) const;
  void HoldTouches(bool hold);
  void Appeared();
  RoutineHandle PlayThen(const std::string& animation, Action<> then);

  Ref<Animator> _animator;
  Ref<TouchHold> _appearHold;
  RoutineHandle _closing;
  std::optional<bool> _pendingDestroy;
  bool _isOpening = true;
  bool _holdsLobbyTasks = false;
  bool _isShowItemBar = false;
};

}  // namespace velmora
