#pragma once

#include <string_view>

#include "ui/windows/ui_window_base.h"
#include "ui/windows/window_lookups.h"

namespace velmora {

class Toggle;
class TouchHold;

// Marks a window's close button: the back key presses it.
class BackKeyButton : public Component {};
// Presses the first close button below `root` that is on the screen. False when there is none.
bool PressBackKeyButton(Node& root);

// A window that UIManager opens by path. Closing it either hides it, to be shown again by the next open, or destroys
// it.
class UIWindow : public UIWindowBase {
 public:
  UIWindowType WindowType() const { return _windowType; }
  void SetWindowType(UIWindowType type) { _windowType = type; }

  // Runs the callback, then has the manager close the window at once. CloseWithAnimator, and a contest window's
  // CloseWithState, play the window's way out first.
  void CloseWindowWithinUIMgr(bool destroy = true, const Action<>& callback = {});
  // Plays "disappear" with touches blocked, closes, and then calls `onClose`. Without an animator it closes at once.
  void CloseWithAnimator(Action<> onClose = {}, bool destroy = true);
  // The same with another clip than "disappear".
  void CloseWithAnimator(std::string_view state, Action<> onClose = {}, bool destroy = true);
  // The back key. True when the window has dealt with it: by its close button, or by staying, as a popup that has no
  // such button does until one of its own buttons ends it. False lets it through to what lies below, as a screen does.
  virtual bool OnBack();

  // Whether it is still playing its way in, during which it takes no touch, nor lets one through to what lies below.
  bool IsAppearing() const;

  // For the manager.
  void OpenWindow(const Args& args);
  void CloseWindow(bool destroy);
  void ReloadWindow();
  // A close that waits for its animation ends now: the window is about to be opened again, and the animation's end
  // would otherwise close the new opening.
  void FinishClosing();

 protected:
  void Awake() override;
  void LateUpdate() override;
  void PlayClickSound() override;

  // Runs just before PrivateAwake.
  virtual void CloseBtnAwake() {}
  // At every open, also of a window that is open already.
  virtual void OnOpenWindow(const Args& /*args*/) {}
  virtual void OnCloseWindow(bool /*destroy*/) {}
  // It has become the top of the window stack again.
  virtual void OnReloadWindow() {}
  virtual void OpenWindowAudio();
  // Plays the animator's state, then runs `close`, which closes the window. Without an animator it runs at once.
  void CloseAfterAnimation(std::string state, Action<> close, bool isPlaySound = true);

  bool isPlayDefaultAudio = true;

 private:
  void BlockTouches();
  void HoldTouchesWhileAppearing();
  Routine LiftWhenAppeared();

  UIWindowType _windowType = UIWindowType::Normal;
  Ref<Node> _blocker;
  Ref<TouchHold> _appearHold;
  RoutineHandle _appearing;
  Action<> _pendingClose;
  RoutineHandle _closingAnimation;
};

// The base of nearly every window. The class for the layout "Home/UIPopupMail" is UIPopupMailController, and
// RegisterComponent<UIPopupMailController>() makes it known. The screw mode's classes live in ScrewScripts and are
// made known with RegisterScrewWindows.
class UIWindowController : public WindowLookups<UIWindow> {};

// "ScrewScripts.UIShopMainController" for the screw mode's UIShopMainController.
std::string ScrewClassName(std::string_view className);

template <class... T>
void RegisterScrewWindows() {
  (RegisterComponent<T>(ScrewClassName(ClassOf<T>().name)), ...);
}

}  // namespace velmora
