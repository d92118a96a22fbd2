/*
 * Opens, stacks and closes the mode's windows. The map holds the one window of each class, hidden
 * ones included, while the stack holds those that are open. An open finds or makes the window,
 * pauses or replaces the full-screen one, and only then runs the window's own opening. A close
 * takes the window off the stack before its own closing runs, and wakes the full-screen window at
 * the end of the frame if that is on top again.
 */
#include "ui/triplematch/ui_manager_for_rc_only.h"

#include <algorithm>
#include <limits>

#include "engine/canvas/canvas.h"
#include "engine/layout/layout.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "ui/windows/make_window.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

Ref<UIWindowForRcOnly> CreateWindow3(std::string_view windowName, const ComponentClass& windowType, Node* parent,
                                     LayoutPtr viewObj) {
  if (!viewObj) viewObj = UIRoot::LoadPrefab3(windowName);
  const auto window = MakeWindow<UIWindowForRcOnly>(
      windowName, viewObj, parent ? parent : UIRoot::Instance().mRoot.Get(), &windowType, windowType.name);
  // A tablet's variant goes by the same name.
  if (constexpr std::string_view kTablet = "_Pad"; window && window->OwnNode().Name().ends_with(kTablet)) {
    const std::string& name = window->OwnNode().Name();
    window->OwnNode().SetName(name.substr(0, name.size() - kTablet.size()));
  }
  return window;
}

}  // namespace

Ref<UIWindowForRcOnly> UIManagerForRcOnly::OpenWindowWithType(const ComponentClass& windowType, std::string_view path,
                                                              const UIWindowDataPtr& data,
                                                              const RcOpenOptions& options) {
  // Left to run, a hide animation would hide the window again just after it has opened.
  if (const auto closing = _windows.ValueOr(&windowType)) closing->FinishPendingClose();

  // Looked up afresh, since finishing the close runs the window's hook, which may have changed the
  // map. A window closing for good has left the map already, so a new one is made while the old
  // one plays its way out.
  auto window = _windows.ValueOr(&windowType);
  if (!window) {
    window = CreateWindow3(path, windowType, options.parent, options.viewObj);
    if (!window) {
      DebugUtil::LogError("Create ui fail: {0}", path);
      return nullptr;
    }
    // Entered before Open, so that code run by the opening can find the window by its class.
    _windows.insert_or_assign(&windowType, window);
    window->SetWindowName(std::string(path));
    EventDispatcher::Instance().DispatchEvent(kPopupOpenEvent);
  }
  Open(window, data, options.snap);
  if (options.forceSortingOrder != -1 && window && window->canvas) {
    window->canvas->SetSortingOrder(options.forceSortingOrder);
  }
  return window;
}

bool UIManagerForRcOnly::PreloadLayout(std::string_view path) {
  // The loader is the one CreateWindow3 falls back on, so the work done ahead is for the layout
  // that the opening will ask for.
  return UIManager::Instance().PreloadWindow(path, &UIRoot::LoadPrefab3);
}

void UIManagerForRcOnly::PrepareLayout(std::string_view path, const Action<Node&>& dress, bool lettersAhead) {
  UIManager::Instance().PrepareWindow(path, &UIRoot::LoadPrefab3, dress, lettersAhead);
}

void UIManagerForRcOnly::Open(const Ref<UIWindowForRcOnly>& window, const UIWindowDataPtr& data, bool snap) {
  if (std::ranges::any_of(_stack, [&](const auto& open) { return window->Equals(open); })) return;
  if (window->WindowType() == UIWindowType::FullScreen) {
    CloseAllBut(window);
    _fullScreen = window;
  } else if (window->WindowLayer() != UIWindowLayer::Guide) {
    // A Guide window leaves the full-screen one running, and InternalCloseWindow likewise resumes
    // nothing when a Guide window closes.
    PauseFullScreen(*window, snap);
  }
  // Stacked before it opens: if the open hook closes the window again, the close must find it here
  // to take it off.
  _stack.push_back(window);
  UIRoot::Instance().LayerListInsertWindow(window);
  window->OpenWindow(data);
}

void UIManagerForRcOnly::PauseFullScreen(UIWindowForRcOnly& above, bool snap) {
  const auto below = _fullScreen;
  if (!below || below->Pausing) return;
  snap ? below->OnSnap(above) : below->OnPause(above);
  // The flag outlives a plain pause that follows a snapped one in the same frame, before the late
  // resume has used it, so the snapshot is still restored.
  below->OnSnaping = below->OnSnaping || snap;
  below->Pausing = true;
}

bool UIManagerForRcOnly::InternalCloseWindow(const ComponentClass& windowType, bool destroy, bool resumeFullWindow) {
  const auto window = _windows.ValueOr(&windowType);
  if (!window) return false;

  // Before the close hook can run, for it may open a window of the same class.
  const bool mayResume = resumeFullWindow && window->WindowLayer() != UIWindowLayer::Guide;
  Unstack(*window);
  // With the map entry gone before the close hook runs, an open of the same class from that hook
  // makes a new window rather than reviving this one.
  if (destroy) Forget(window);
  window->Internal_CloseWindow(destroy);

  // With popups B and C over the full-screen window, closing C leaves B on top and the screen
  // paused; closing B then resumes it.
  if (mayResume && _fullScreen && _fullScreen->Pausing && !_stack.empty() && _fullScreen->Equals(_stack.back())) {
    _fullScreen->Pausing = false;
    StartRoutine(ResumeFullScreenLate());
  }
  EventDispatcher::Instance().DispatchEvent(kPopupCloseEvent);
  return true;
}

Routine UIManagerForRcOnly::ResumeFullScreenLate() {
  co_await EndOfFrame();
  // Pausing is cleared at the close, but the hook waits until here. A window opened in the
  // meantime has set it again, and the screen then stays paused.
  if (!_fullScreen || _fullScreen->Pausing) co_return;
  std::exchange(_fullScreen->OnSnaping, false) ? _fullScreen->OnRestoreSnap() : _fullScreen->OnResume();
}

void UIManagerForRcOnly::ClearAllWindows() {
  CloseAllBut(nullptr);
  _fullScreen = nullptr;
}

void UIManagerForRcOnly::CloseAllBut(const UIWindowForRcOnly* kept) {
  for (const auto& window : _windows.Values()) {
    // A close hook run earlier in this loop may have closed or replaced other windows, so an entry
    // is skipped unless the map still holds it. With `kept` null, Equals spares none.
    if (!window || window->Equals(kept) || _windows.ValueOr(&window->Class()) != window) continue;
    if (window->WindowLayer() == UIWindowLayer::Notice || window->WindowLayer() == UIWindowLayer::Loading) continue;
    Unstack(*window);
    Forget(window);
    window->Internal_CloseWindow(true);
  }
}

void UIManagerForRcOnly::Unstack(const UIWindowForRcOnly& window) {
  // Also sweeps out references that have become empty.
  std::erase_if(_stack, [&](const auto& open) { return !open || window.Equals(open); });
}

void UIManagerForRcOnly::Forget(const Ref<UIWindowForRcOnly>& window) {
  UIRoot::Instance().LayerListRemoveWindow(window);
  _windows.erase(&window->Class());
}

bool UIManagerForRcOnly::HasPopup() const {
  return std::ranges::any_of(_windows, [](const auto& entry) { return entry.second && entry.second->CountsAsPopup(); });
}

// The key goes to the window the player sees on top, not to one beneath it: closing a window that lies under another
// would leave the top one standing over a screen that has moved on. Among equal orders the later opened is higher.
Ref<UIWindowForRcOnly> UIManagerForRcOnly::BackKeyWindow() const {
  Ref<UIWindowForRcOnly> top;
  int topOrder = std::numeric_limits<int>::min();
  for (const auto& window : _stack) {
    if (!window || window->WindowType() == UIWindowType::Fixed || window->WindowType() == UIWindowType::FullScreen) {
      continue;
    }
    if (!window->OwnNode().ActiveInHierarchy()) continue;
    const int order = window->canvas ? window->canvas->SortingOrder() : 0;
    // Orders 10, 30, 30 from the bottom of the stack up give the third window, as an equal order
    // replaces the earlier find.
    if (!top || order >= topOrder) {
      top = window;
      topOrder = order;
    }
  }
  return top;
}

bool UIManagerForRcOnly::Back() {
  const Ref<UIWindowForRcOnly> window = BackKeyWindow();
  return window && window->OnBack();
}

int UIManagerForRcOnly::BackKeyOrder() const {
  const Ref<UIWindowForRcOnly> window = BackKeyWindow();
  if (!window) return std::numeric_limits<int>::min();
  // A window without a canvas counts as order 0, as in BackKeyWindow, which keeps it distinct from
  // having no window at all.
  return window->canvas ? window->canvas->SortingOrder() : 0;
}

}  // namespace velmora
