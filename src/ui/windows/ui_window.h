#pragma once

#include <string_view>

#include "ui/windows/ui_window_base.h"

namespace velmora {

class Toggle;

// Marks a window's close button: the back key presses it.
class BackKeyButton : public Component {};

// A window that UIManager opens by path. Closing it either hides it, to be shown again by the next open, or destroys
// it.
class UIWindow : public UIWindowBase {
 public:
  UIWindowType WindowType() const { return _windowType; }
  void SetWindowType(UIWindowType type) { _windowType = type; }

  // Runs the callback, then has the manager close the window.
  void CloseWindowWithinUIMgr(bool destroy = true, const Action<>& callback = {});
  // Plays "disappear" with touches blocked, closes, and then calls `onClose`. Without an animator it closes at once.
  void CloseWithAnimator(Action<> onClose = {}, bool destroy = true);
  // The back key. True when the window has dealt with it: by its close button, or by staying, as a popup that has no
  // such button does until one of its own buttons ends it. False lets it through to what lies below, as a screen does.
  virtual bool OnBack();

  // For the manager.
  void OpenWindow(const Args& args);
  void CloseWindow(bool destroy);
  void ReloadWindow();

 protected:
  void Awake() override;
  void PlayClickSound() override;

  // Runs just before PrivateAwake.
  virtual void CloseBtnAwake() {}
  // At every open, also of a window that is open already.
  virtual void OnOpenWindow(const Args& /*args*/) {}
  virtual void OnCloseWindow(bool /*destroy*/) {}
  // It has become the top of the window stack again.
  virtual void OnReloadWindow() {}
  virtual void OpenWindowAudio();

  bool isPlayDefaultAudio = true;

 private:
  void BlockTouches();

  UIWindowType _windowType = UIWindowType::Normal;
  Ref<Node> _blocker;
};

// The base of nearly every window. The class for the layout "Home/UIPopupMail" is UIPopupMailController, and
// RegisterComponent<UIPopupMailController>() makes it known. The screw mode's classes live in ScrewScripts and are
// made known with RegisterScrewWindows.
class UIWindowController : public UIWindow {
 public:
  // Where Child throws, these report what is missing and give an empty Ref.
  Ref<Node> GetItem(std::string_view key, Node* parent = nullptr) const;
  template <class T>
  Ref<T> GetItem(Node* node) const {
    const Ref<T> component = node ? node->Get<T>() : nullptr;
    if (node && !component) ReportNoComponent(*node, typeid(T));
    return component;
  }
  template <class T>
  Ref<T> GetItem(std::string_view key, Node* parent = nullptr) const {
    return GetItem<T>(GetItem(key, parent));
  }
  bool TryGetItem(std::string_view key, Ref<Node>& node, Node* parent = nullptr) const;

  // Replaces every listener of the toggle.
  Ref<Toggle> BindValueChange(std::string_view key, const Action<bool>& onValueChanged, Node* parent = nullptr);

 private:
  void ReportNoComponent(const Node& node, const std::type_info& type) const;
};

// "ScrewScripts.UIShopMainController" for the screw mode's UIShopMainController.
std::string ScrewClassName(std::string_view className);

template <class... T>
void RegisterScrewWindows() {
  (RegisterComponent<T>(ScrewClassName(ClassOf<T>().name)), ...);
}

}  // namespace velmora
