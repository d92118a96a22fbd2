#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/core/manager.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_names.h"

namespace velmora {

// Opens, caches and closes windows by the path of their layout. Every open gives an empty Ref when it fails.
class UIManager : public Manager<UIManager> {
 public:
  struct WindowInfo {
    UIWindowType windowType;
    UIWindowLayer windowLayer;
  };

  // Registers the start-up windows.
  void Init();
  // A path that is registered already keeps its row.
  void AddWindowMeta(std::string_view name, UIWindowLayer layer = UIWindowLayer::Normal,
                     UIWindowType type = UIWindowType::Normal);
  const OrderedMap<std::string, WindowInfo>& WindowsInfo() const { return _windowsInfo; }

  // Opens a registered window. One that exists already comes to the top of its layer and gets the new arguments.
  Ref<UIWindow> OpenWindow(std::string_view path, const Args& args = {});
  Ref<UIWindow> OpenHomeWindow(std::string_view path, const Args& args = {}) { return OpenWindow(path, args); }
  // With `isPop` it counts as a popup view until it closes; the way home waits for those.
  Ref<UIWindow> OpenWindow(std::string_view path, bool isPop, const Args& args);
  template <class T>
  Ref<T> OpenWindow(std::string_view path, const Args& args = {}) {
    return OpenWindow(path, args).As<T>();
  }

  // Opens a window without a registry row and, unless it is Fixed, stacks it. Opening one that is stacked already
  // destroys those above it. The layer is Tips unless given.
  Ref<UIWindow> OpenSaffrelWindow(std::string_view path, UIWindowLayer layer, UIWindowType type, const Args& args = {});
  Ref<UIWindow> OpenSaffrelWindow(std::string_view path, UIWindowType type, const Args& args = {});
  Ref<UIWindow> OpenSaffrelWindow(std::string_view path, bool isPop, UIWindowType type, const Args& args = {});

  // Reads ahead, on another thread, the atlases that a window's layout names, so that its first opening need not wait
  // for them. True once they are all in hand and on the renderer, and at once for a window that has been made or has
  // no layout. `load` reads the layout, as for PrepareWindow.
  bool PreloadWindow(std::string_view path, LayoutLoader load = &UIRoot::LoadPrefab);

  // For a quiet frame: lets a stand-in of the window's layout, without its controller, go through this frame where the
  // window would stand, drawn unseen at its end as the window's first frame would be, so that the frame that first
  // opens the window finds the pictures of its letters and atlases made. Nothing for a window that has been made, or
  // was prepared since any of those pictures were last let go. A window of another kind than this manager's own gives
  // the way its layout is read; `dress`, when given, sets on the stand-in what the window's controller sets on the
  // window before its first frame. Without `lettersAhead` the letters that are not drawn yet are left out, and left to
  // the window's first frame, which then shows them as it would have.
  void PrepareWindow(std::string_view path, LayoutLoader load = &UIRoot::LoadPrefab, const Action<Node&>& dress = {},
                     bool lettersAhead = true);

  // False when there is no such window.
  bool CloseWindow(std::string_view path, bool destroy = true);
  // Offers the back key to the windows on the screen, the top one first, until one takes it. False when none does.
  bool Back();
  // The sorting order of the highest window that Back() would offer the key to; INT_MIN when there is none.
  int TopShownOrder() const;
  void ClearAllWindows();
  // The same, but the stacked windows go first, from the top, and none is reloaded on the way.
  void CloseAllWindows();

  // Empty unless the window is showing.
  Ref<UIWindow> GetOpenedWindowByPath(std::string_view path) const;
  template <class T>
  Ref<T> GetOpenedWindowByPath(std::string_view path) const {
    return GetOpenedWindowByPath(path).As<T>();
  }
  // Showing or hidden.
  template <class T>
  Ref<T> GetUIWindow() const {
    for (const auto& [path, window] : _windows) {
      if (const Ref<T> found = window.template As<T>()) return found;
    }
    return nullptr;
  }
  // Showing or hidden, the oldest first.
  std::vector<Ref<UIWindow>> Windows() const { return _windows.Values(); }

  // A PopupTip window exists, if only hidden.
  bool HavePopUpWindow() const { return _havePopUp; }
  void CheckPopUpWidow();
  void TryRemovePopView(const std::string& path) { _popViews.erase(path); }
  bool PopViewEmpty() const { return _popViews.empty(); }
  void ClearPopView() { _popViews.clear(); }

  HomePopupQueue& HomePopups() { return _homePopups; }
  void InitPopUIWindow() { _homePopups.Rebuild(); }
  Routine ReadPopUIWindows() { return _homePopups.Walk(); }
  void SetAnimShowingState(bool isShowing) { _homePopups.SetAnimShowing(isShowing); }
  // No window shows but the home's own.
  bool OnCheckActiveWinCount() const;

 protected:
  void Update() override { _homePopups.Update(); }

 private:
  // The windows that take the back key, on the screen and not Fixed, the top one first.
  std::vector<Ref<UIWindow>> ShownFromTheTop() const;
  Ref<UIWindow> Cached(std::string_view path) const { return _windows.ValueOr(std::string(path)); }
  bool IsCached(const Ref<UIWindow>& window) const { return window && Cached(window->WindowName()) == window; }
  Ref<UIWindow> FindOrCreate(std::string_view path, WindowInfo info);
  Ref<UIWindow> NotePopView(Ref<UIWindow> window, bool isPop);
  void Forget(const Ref<UIWindow>& window);
  void RaiseOnStack(const Ref<UIWindow>& window);
  void PopStack();
  Routine WatchOrientation();
  Routine DrawStandIn(Ref<Node> standIn, bool lettersAhead);

  OrderedMap<std::string, WindowInfo> _windowsInfo;
  OrderedMap<std::string, Ref<UIWindow>> _windows;
  std::vector<Ref<UIWindow>> _stack;
  std::set<std::string> _popViews;
  bool _havePopUp = false;
  HomePopupQueue _homePopups;
  // Each prepared window, with the letters' generation that it was prepared in and the count of atlases let go by then.
  std::map<std::string, std::pair<int, int>, std::less<>> _prepared;
};
extern template class Manager<UIManager>;

}  // namespace velmora
