#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/core/manager.h"
#include "ui/triplematch/ui_window_for_rc_only.h"

namespace velmora {

class Layout;

struct RcOpenOptions {
  // The full-screen window below takes a snapshot rather than pausing.
  bool snap = false;
  // Holds until the next window opens.
  int forceSortingOrder = -1;
  // These two matter only when the window is made: the UI root and the layout at the path, unless given.
  Ref<Node> parent = {};
  std::shared_ptr<Layout> viewObj = {};
};

// The triple-match mode's windows, one for each class. A FullScreen window destroys the others when it opens, and is
// paused by those that open above it.
// It stays in the base layer, apart from its mode: the back key and the window root below it, the shared windows of
// the game layer that it shows (the currency exchange, the energy and the item box) and the care game's loading window
// all use it.
class UIManagerForRcOnly : public Manager<UIManagerForRcOnly> {
 public:
  // Queued, when a window is made and when one is closed.
  static constexpr auto kPopupOpenEvent = "POPUP_OPEN";
  static constexpr auto kPopupCloseEvent = "POPUP_CLOSE";

  // A window that is open already does not get the new data.
  template <class T>
  Ref<T> OpenWindow(std::string_view path, const UIWindowDataPtr& data = {}, const RcOpenOptions& options = {}) {
    return OpenWindowWithType(ClassOf<T>(), path, data, options).template As<T>();
  }
  Ref<UIWindowForRcOnly> OpenWindowWithType(const ComponentClass& windowType, std::string_view path,
                                            const UIWindowDataPtr& data = {}, const RcOpenOptions& options = {});

  template <class T>
  bool CloseWindow(bool destroy = true) {
    return InternalCloseWindow(ClassOf<T>(), destroy, true);
  }
  bool InternalCloseWindow(const ComponentClass& windowType, bool destroy, bool resumeFullWindow);
  // Spares the Notice and Loading layers.
  void ClearAllWindows();

  // Reads ahead the atlases of a window of the class (UIManager::PreloadWindow): true once they are in hand, and at
  // once while one is made.
  template <class T>
  bool PreloadWindow(std::string_view path) {
    return _windows.ValueOr(&ClassOf<T>()) || PreloadLayout(path);
  }

  // Prepares a window of the class for its first opening in a quiet frame, as the interface's other windows are
  // prepared (UIManager::PrepareWindow): nothing while one is made. `dress` sets on the stand-in what the window's
  // controller sets on the window before its first frame; `lettersAhead` as UIManager::PrepareWindow takes it.
  template <class T>
  void PrepareWindow(std::string_view path, const Action<Node&>& dress = {}, bool lettersAhead = true) {
    if (!_windows.ValueOr(&ClassOf<T>())) PrepareLayout(path, dress, lettersAhead);
  }

  // Both also find a hidden window.
  template <class T>
  Ref<T> GetOpenedWindow() const {
    return _windows.ValueOr(&ClassOf<T>()).template As<T>();
  }
  template <class T>
  bool IsWindowOpened() const {
    return GetOpenedWindow<T>() != nullptr;
  }
  // The open windows, the top one last.
  const std::vector<Ref<UIWindowForRcOnly>>& WindowStack() const { return _stack; }
  bool HasPopup() const;
  // Offers the back key to the top window on the screen that is neither Fixed nor FullScreen.
  bool Back();
  // The sorting order of that window; INT_MIN when there is none.
  int BackKeyOrder() const;

 private:
  bool PreloadLayout(std::string_view path);
  void PrepareLayout(std::string_view path, const Action<Node&>& dress, bool lettersAhead);
  void Open(const Ref<UIWindowForRcOnly>& window, const UIWindowDataPtr& data, bool snap);
  void PauseFullScreen(UIWindowForRcOnly& above, bool snap);
  Routine ResumeFullScreenLate();
  void CloseAllBut(const UIWindowForRcOnly* kept);
  void Unstack(const UIWindowForRcOnly& window);
  void Forget(const Ref<UIWindowForRcOnly>& window);
  Ref<UIWindowForRcOnly> BackKeyWindow() const;

  OrderedMap<const ComponentClass*, Ref<UIWindowForRcOnly>> _windows;
  std::vector<Ref<UIWindowForRcOnly>> _stack;
  Ref<UIWindowForRcOnly> _fullScreen;
};

}  // namespace velmora
