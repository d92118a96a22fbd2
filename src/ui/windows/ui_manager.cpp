/*
 * Keeps the registry of window kinds, the cache of windows that exist and the stack of those
 * opened through OpenSaffrelWindow. An opening goes through FindOrCreate, which takes the window
 * from the cache or has UIRoot make it, then gives it a place in UIRoot's layers, and only then
 * runs the window's own opening. A closing runs the other way: the window closes, leaves layers
 * and cache if it is destroyed, and leaves the stack if it was on top. Close hooks can change the
 * cache meanwhile, so the loops here check IsCached before they touch a window.
 */
#include "ui/windows/ui_manager.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <set>

#include "assets/resources_manager.h"
#include "assets/settings/atlas_config_controller.h"
#include "engine/canvas/canvas.h"
#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/text/glyph_atlas.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/common_screen.h"
#include "ui/windows/startup_windows.h"
#include "ui/windows/ui_root.h"

namespace velmora {

template class Manager<UIManager>;

void UIManager::Init() {
  // A start-up row names the layer before the type, but WindowInfo holds the type first, hence the
  // swap.
  for (const auto& [path, layer, type] : StartupWindows()) _windowsInfo.emplace(std::string(path), {type, layer});
  if (CommonUtils::IsFullScreenIOS()) StartRoutine(WatchOrientation());
}

void UIManager::AddWindowMeta(std::string_view name, UIWindowLayer layer, UIWindowType type) {
  if (!_windowsInfo.emplace(std::string(name), {type, layer}).second) DebugUtil::LogWarning("{0} has Add !", name);
}

Ref<UIWindow> UIManager::OpenWindow(std::string_view path, const Args& args) {
  const WindowInfo* info = _windowsInfo.Find(std::string(path));
  if (!info) {
    EngineErrors::Report("Create ui fail: {}, no windows info inited", path);
    return nullptr;
  }
  const FrameNotes::Span note("window {} opened", path);
  const auto window = FindOrCreate(path, *info);
  if (!window) return nullptr;
  // The place in the layer comes first, because the renumbering there sets up the window's canvas
  // and sorting order before its own opening code runs.
  UIRoot::Instance().LayerListInsertWindow(window);
  window->OpenWindow(args);
  return window;
}

// Meant to be called again until it gives true. Pictures are named in a layout as atlas and
// picture with a colon between, so a field "Common:Close" asks for the atlas "Common". The set
// keeps an atlas that many fields name from being asked for more than once in a call.
bool UIManager::PreloadWindow(std::string_view path, LayoutLoader load) {
  if (Cached(path)) return true;
  const LayoutPtr layout = load(path);
  if (!layout) return true;
  std::set<std::string> atlases;
  for (const LayoutData::NodeData& node : layout->Data().nodes) {
    for (const LayoutData::ComponentData& component : node.components) {
      for (const LayoutData::FieldData& field : component.fields) {
        if (const size_t colon = field.text.find(':'); colon != std::string::npos) {
          atlases.insert(field.text.substr(0, colon));
        }
      }
    }
  }
  ResourcesManager& resources = ResourcesManager::Instance();
  bool ready = true;
  for (const std::string& atlas : atlases) {
    // A text of the layout with a colon in it names no atlas.
    if (!AtlasConfigController::Instance().GetAtlasPath(atlas)) continue;
    resources.PreloadSpriteAtlas(atlas);
    // The atlas is asked before `ready` is read, so the && skips no atlas once one was found not
    // ready.
    ready = resources.IsAtlasReady(atlas) && ready;
  }
  return ready;
}

void UIManager::PrepareWindow(std::string_view path, LayoutLoader load, const Action<Node&>& dress, bool lettersAhead) {
  if (Cached(path) || !UIRoot::HasInstance()) return;
  // Both counts must be unchanged for an earlier preparation to hold. A window prepared at (3, 1)
  // is prepared again once another atlas has been let go and the pair reads (3, 2).
  const std::pair pictures(GlyphAtlas::Instance().Generation(), ResourcesManager::Instance().AtlasesLetGo());
  if (const auto prepared = _prepared.find(path); prepared != _prepared.end() && prepared->second == pictures) return;
  const FrameNotes::Span note("window {} prepared", path);
  const Ref<Node> standIn = UIRoot::Instance().CreateStandIn(path, load);
  if (!standIn) return;
  if (dress) dress(*standIn);
  _prepared.insert_or_assign(std::string(path), pictures);
  StartRoutine(DrawStandIn(standIn, lettersAhead));
}

// By the end of the frame its animators have posed it, and the layout placed it, as they would the window opened now.
Routine UIManager::DrawStandIn(Ref<Node> standIn, bool lettersAhead) {
  co_await EndOfFrame();
  // The node may have been destroyed during the wait, so it is checked after it and not before.
  if (!standIn) co_return;
  if (const Ref<Canvas> canvas = standIn->Get<Canvas>()) {
    const FrameNotes::Span note("stand-in drawn");
    Rendering::DrawUnseen(*canvas, canvas->GetCamera().Get(), lettersAhead);
  }
  Destroy(standIn);
}

Ref<UIWindow> UIManager::OpenWindow(std::string_view path, bool isPop, const Args& args) {
  return NotePopView(OpenWindow(path, args), isPop);
}

Ref<UIWindow> UIManager::OpenSaffrelWindow(std::string_view path, UIWindowLayer layer, UIWindowType type,
                                           const Args& args) {
  const auto window = FindOrCreate(path, {type, layer});
  if (!window) return nullptr;
  // Raising comes first, so the windows above this one are closed before it takes its place in the
  // layer. With the layer None it joins no layer, and UIRoot does not number it.
  if (type != UIWindowType::Fixed) RaiseOnStack(window);
  if (layer != UIWindowLayer::None) UIRoot::Instance().LayerListInsertWindow(window);
  window->OpenWindow(args);
  return window;
}

Ref<UIWindow> UIManager::OpenSaffrelWindow(std::string_view path, UIWindowType type, const Args& args) {
  return OpenSaffrelWindow(path, UIWindowLayer::Tips, type, args);
}

Ref<UIWindow> UIManager::OpenSaffrelWindow(std::string_view path, bool isPop, UIWindowType type, const Args& args) {
  return NotePopView(OpenSaffrelWindow(path, type, args), isPop);
}

Ref<UIWindow> UIManager::FindOrCreate(std::string_view path, WindowInfo info) {
  // A window still playing its way out is closed now, and a new copy opens in its place.
  if (const Ref<UIWindow> closing = Cached(path)) closing->FinishClosing();
  // Looked up afresh, since finishing the close may have taken the window out of the cache.
  Ref<UIWindow> window = Cached(path);
  if (!window) {
    window = UIRoot::Instance().CreateWindow(path);
    if (!window) {
      DebugUtil::LogError("Create ui fail: {0}", path);
      return nullptr;
    }
    // Name, type and layer are set only when the window is made. A cached window that is opened
    // with another type or layer keeps its first ones.
    window->SetWindowName(std::string(path));
    window->SetWindowType(info.windowType);
    window->SetWindowLayer(info.windowLayer);
    _windows.insert_or_assign(window->WindowName(), window);
  }
  if (info.windowType == UIWindowType::PopupTip) _havePopUp = true;
  return window;
}

// Nothing would ever take back the note of a window that failed to open or closed itself at once.
Ref<UIWindow> UIManager::NotePopView(Ref<UIWindow> window, bool isPop) {
  if (isPop && window && window->IsWindowOpened()) _popViews.insert(window->WindowName());
  return window;
}

// With A, B and C on the stack, raising A closes C and then B, and A is not pushed a second time.
// CloseWindow takes the closed entry off through PopStack; an entry that is no longer cached is
// just dropped. A window that is not stacked yet closes nothing and goes on top.
void UIManager::RaiseOnStack(const Ref<UIWindow>& window) {
  const auto isStacked = [&] { return std::ranges::count(_stack, window) > 0; };
  while (isStacked() && _stack.back() != window) {
    if (IsCached(_stack.back())) {
      CloseWindow(_stack.back()->WindowName(), true);
    } else {
      _stack.pop_back();
    }
  }
  if (!isStacked()) _stack.push_back(window);
}

bool UIManager::CloseWindow(std::string_view path, bool destroy) {
  const auto window = Cached(path);
  const bool found = window != nullptr;
  if (found) {
    window->CloseWindow(destroy);
    if (destroy) Forget(window);
    // Only the top entry leaves the stack here. A window closed further down stays as an entry,
    // which PopStack drops when it comes up if the window is no longer cached.
    if (!_stack.empty() && _stack.back() == window) PopStack();
  }
  CheckPopUpWidow();
  return found;
}

void UIManager::Forget(const Ref<UIWindow>& window) {
  UIRoot::Instance().LayerListRemoveWindow(window);
  // Matched by the window and not by its path, so a new copy that a close hook has cached under
  // the same path stays.
  _windows.EraseIf([&](const auto& entry) { return entry.second == window; });
}

// The stack must not be empty, as the first entry is removed without a check. Entries below it
// that are no longer cached go too, and the first live one is reloaded.
void UIManager::PopStack() {
  do {
    _stack.pop_back();
  } while (!_stack.empty() && !IsCached(_stack.back()));
  if (!_stack.empty()) _stack.back()->ReloadWindow();
}

void UIManager::CheckPopUpWidow() {
  const auto isPopupTip = [](const auto& entry) {
    return entry.second && entry.second->WindowType() == UIWindowType::PopupTip;
  };
  if (std::ranges::none_of(_windows, isPopupTip)) _havePopUp = false;
}

namespace {

int SortingOrderOf(const UIWindow& window) { return window.canvas ? window.canvas->SortingOrder() : 0; }

}  // namespace

std::vector<Ref<UIWindow>> UIManager::ShownFromTheTop() const {
  std::vector<Ref<UIWindow>> shown;
  for (const auto& window : Windows()) {
    if (window && window->WindowType() != UIWindowType::Fixed && window->OwnNode().ActiveInHierarchy()) {
      shown.push_back(window);
    }
  }
  // The highest order comes first. Windows of equal order keep the cache's order, the oldest
  // first, and one without a canvas counts as 0.
  std::ranges::stable_sort(shown, std::greater{}, [](const Ref<UIWindow>& window) { return SortingOrderOf(*window); });
  return shown;
}

bool UIManager::Back() {
  for (const auto& window : ShownFromTheTop()) {
    // The list was taken beforehand, and a window in it may be destroyed by the handler of one
    // above it, hence the check for null.
    if (window && window->OnBack()) return true;
  }
  return false;
}

int UIManager::TopShownOrder() const {
  const auto shown = ShownFromTheTop();
  return shown.empty() ? std::numeric_limits<int>::min() : SortingOrderOf(*shown.front());
}

void UIManager::ClearAllWindows() {
  // A window that a close hook opens meanwhile is not among these, and stays.
  for (const auto& window : Windows()) {
    // Closing one window may already have closed others from the list.
    if (!IsCached(window)) continue;
    EngineErrors::Contain("UIManager.ClearAllWindows", [&] { CloseWindow(window->WindowName(), true); });
  }
  _windows.EraseIf([](const auto& entry) { return !entry.second; });
}

void UIManager::CloseAllWindows() {
  while (!_stack.empty() && !(_stack.back() && _stack.back()->WindowType() == UIWindowType::Fixed)) {
    const auto window = _stack.back();
    // Taking the entry off first, and closing the window itself instead of going by its path,
    // keeps PopStack and its reload out of this loop.
    _stack.pop_back();
    if (!IsCached(window)) continue;
    EngineErrors::Contain("UIManager.CloseAllWindows", [&] { window->CloseWindow(true); });
    Forget(window);
  }
  ClearAllWindows();
  CheckPopUpWidow();
}

Ref<UIWindow> UIManager::GetOpenedWindowByPath(std::string_view path) const {
  const auto window = Cached(path);
  return window && window->OwnNode().ActiveSelf() ? window : nullptr;
}

bool UIManager::OnCheckActiveWinCount() const {
  constexpr int kMaxWinNum = 1;
  const auto isShowing = [](const auto& entry) { return entry.second && entry.second->OwnNode().ActiveSelf(); };
  // Only the number counts, not which window it is, so this also holds when none shows.
  return std::ranges::count_if(_windows, isShowing) <= kMaxWinNum;
}

Routine UIManager::WatchOrientation() {
  enum Orientation { kUnknown = 0, kPortrait = 1, kLandscape = 3 };
  constexpr float kCheckSeconds = 0.67f;

  for (Orientation known = kUnknown;;) {
    co_await Seconds(kCheckSeconds);
    const Orientation now = Screen::Height() >= Screen::Width() ? kPortrait : kLandscape;
    // The first check always sends the event, because `known` starts as kUnknown. After that it is
    // sent only on a change. A square screen counts as portrait.
    if (std::exchange(known, now) != now) {
      EventDispatcher::Instance().DispatchEvent(EventEnum::SCREEN_ORIENTATION_CHANGED, {now});
    }
  }
}

}  // namespace velmora
