#include "ui/windows/ui_window_base.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/canvas/arrange/layout_controller.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/masks.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/input/touch_hold.h"
#include "engine/render/screen.h"
#include "engine/scene/by_class.h"
#include "engine/scene/rect_transform.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

// A picture as wide as the design's screen, or as high, is a backdrop, and the screen may end anywhere on it.
bool IsBackdrop(const Rect& area) { return area.width >= Screen::kDesignWidth || area.height >= Screen::kDesignHeight; }

// Where a node stands as its layout sets it out, in the units of the rectangle that holds it: by its anchors and
// offsets.
Rect LaidRect(const RectTransform& rect, const Rect& parent) {
  return Rect::FromMinMax(parent.Min() + parent.Size() * rect.AnchorMin() + rect.OffsetMin(),
                          parent.Min() + parent.Size() * rect.AnchorMax() + rect.OffsetMax());
}

// How a node's own units map to the window's.
struct ToWindow {
  Vec2 offset{0};
  Vec2 scale{1};
  Rect Of(const Rect& local) const {
    const Vec2 a = offset + local.Min() * scale, b = offset + local.Max() * scale;
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
  }
};

// What the walk below asks of a component, which its class alone decides.
struct Kind {
  // A list or a mask, which cuts what it holds to its area.
  bool cuts = false;
  bool graphic = false;
  bool button = false;
};

// Cast once for each class: casting each component of a window at every fit cost more than all the rest of the fit.
Kind KindOf(Component& component) {
  static ByClass<Kind> kinds([](Component& each) {
    return Kind{
        .cuts = dynamic_cast<ScrollView*>(&each) || dynamic_cast<RectMask*>(&each) || dynamic_cast<Mask*>(&each),
        .graphic = dynamic_cast<Graphic*>(&each) != nullptr,
        .button = dynamic_cast<Button*>(&each) != nullptr};
  });
  return kinds.Of(component);
}

// The nodes below `node` that the walk below reaches: the active ones, and none inside a list or a mask.
int ShownNodesBelow(const Node& node) {
  int nodes = 0;
  for (const Node* child : node.ChildSpan()) {
    if (!child->ActiveSelf()) continue;
    ++nodes;
    const auto components = child->ComponentSpan();
    if (std::ranges::none_of(components, [](Component* component) { return KindOf(*component).cuts; })) {
      nodes += ShownNodesBelow(*child);
    }
  }
  return nodes;
}

// The nodes with a rectangle below `node`, shown or not, that its layout set at another scale than their parent's.
void AddLaidScales(const Node& node, std::vector<std::pair<Ref<Node>, Vec2>>& laidScales) {
  for (Node* child : node.ChildSpan()) {
    const Vec2 scale(child->LocalScale());
    // None is laid out at no size: that is a pop on its way in, started in the window's set-up.
    const bool laid = scale != Vec2(1) && scale.x > 0 && scale.y > 0;
    if (child->RectOrNull() && laid) laidScales.emplace_back(child, scale);
    AddLaidScales(*child, laidScales);
  }
}

struct Shown {
  // The scales that the layout gave, not those of an animation on its way.
  const std::vector<std::pair<Ref<Node>, Vec2>>& laidScales;
  std::optional<Rect> area;
  int nodes = 0;

  Vec2 LaidScaleOf(const Node& node) const {
    const auto laid = std::ranges::find_if(laidScales, [&](const auto& part) { return part.first.Get() == &node; });
    return laid == laidScales.end() ? Vec2(1) : laid->second;
  }

  // The pictures, words and buttons below `node` that show, and how many nodes they hang from. What a list or a mask
  // holds is cut to its area.
  void Add(Node& node, const ToWindow& parent, const Rect& parentRect) {
    if (!node.ActiveSelf()) return;
    ++nodes;
    const RectTransform* rect = node.RectOrNull();
    const Rect laid = rect ? LaidRect(*rect, parentRect) : Rect{0, 0, 0, 0};
    const Vec2 pivot = rect ? laid.Min() + laid.Size() * rect->Pivot() : Vec2(node.LocalPosition());
    const ToWindow own{parent.offset + pivot * parent.scale, parent.scale * LaidScaleOf(node)};
    const Rect local = Rect{laid.x - pivot.x, laid.y - pivot.y, laid.width, laid.height};
    const Rect window = own.Of(local);
    // A node with pictures is drawn as its first one is switched on or off.
    bool cuts = false, button = false;
    std::optional<bool> graphic;
    for (Component* component : node.ComponentSpan()) {
      const Kind kind = KindOf(*component);
      cuts = cuts || kind.cuts;
      button = button || kind.button;
      if (kind.graphic && !graphic) graphic = component->Enabled();
    }
    const bool drawn = cuts || graphic.value_or(false) || button;
    if (rect && drawn && !IsBackdrop(window)) area = area ? area->Union(window) : window;
    if (cuts) return;
    for (Node* child : node.ChildSpan()) Add(*child, own, local);
  }
};

}  // namespace

void UIWindowBase::InitCanvas() {
  if (SkipsCanvas() || canvas) return;
  canvas = OwnNode().GetOrAdd<Canvas>();
  canvas->SetOverrideSorting(true);
}

Ref<Node> UIWindowBase::FindObj(std::string_view path, Node* parent) const {
  return parent ? parent->Find(path) : Find(path);
}

Ref<Button> UIWindowBase::OnClick(std::string_view path, ClickAction action, bool playAudio) {
  const auto button = Child<Button>(path);
  Listen(*button, std::move(action), playAudio);
  return button;
}

Ref<Node> UIWindowBase::BindEvent(std::string_view target, ClickAction action, bool playAudio) {
  return BindEvent(target, nullptr, std::move(action), playAudio);
}

Ref<Node> UIWindowBase::BindEvent(std::string_view target, Node* parent, ClickAction action, bool playAudio) {
  const auto node = FindObj(target, parent);
  if (!node) {
    EngineErrors::Report("未找到　{}/{}", OwnNode().Name(), target);
  } else if (const auto button = node->Get<Button>()) {
    Listen(*button, std::move(action), playAudio);
  }
  return node;
}

void UIWindowBase::Listen(Button& button, ClickAction action, bool playAudio) {
  // A button that is bound to keep quiet does not click by itself either.
  if (!playAudio) button.SetSilent(true);
  button.onClick += Guard(this, [this, node = button.GetNode(), action = std::move(action), playAudio] {
    if (playAudio) PlayClickSound();
    action(node);
  });
}

void UIWindowBase::SetText(std::string_view path, std::string_view text) {
  Child<Text>(path)->OwnNode().GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(text);
}

void UIWindowBase::MarkModalShade() {
  const Ref<Node> dim = OwnNode().FindDescendant("Dim");
  const Ref<Graphic> shade = dim ? dim->Get<Graphic>() : nullptr;
  if (shade) dim->GetOrAdd<ModalShade>();
}

void UIWindowBase::ShowUI() {
  _isOpen = true;
  if (OwnNode().IsDoomed()) return Log::Info("UI已被销毁:{}", _windowName);
  SetActive(true);
}

void UIWindowBase::HideUI() {
  _isOpen = false;
  SetActive(false);
}

void UIWindowBase::DestroyUI() {
  _isOpen = false;
  OwnNode().Destroy();
}

bool UIWindowBase::IsPanel() {
  if (_isPanel) return *_isPanel;
  const Ref<Node> root = OwnNode().Find("Root");
  const RectTransform* rect = root ? root->RectOrNull() : nullptr;
  _isPanel = OwnNode().FindDescendant("Dim") || (rect && rect->AnchorMin() == rect->AnchorMax());
  return *_isPanel;
}

std::optional<Rect> UIWindowBase::ShownArea() {
  const RectTransform* rect = OwnNode().RectOrNull();
  if (!rect || !IsPanel()) return std::nullopt;
  // Taken before the first way in has moved anything: a tablet's layout may have set a part smaller.
  if (!std::exchange(_laidScalesTaken, true)) AddLaidScales(OwnNode(), _laidScales);
  // Rows and columns set out what the open hook has just shown or hidden.
  LayoutController::UpdateBelow(OwnNode());
  Shown shown{_laidScales};
  for (Node* child : OwnNode().ChildSpan()) shown.Add(*child, ToWindow{}, rect->LocalRect());
  _shownNodes = shown.nodes;
  // Only its height counts: every screen is at least as wide as the design's, and what slides in from the side on the
  // way in would shrink the window for nothing.
  if (shown.area) shown.area = Rect{0, shown.area->y, 0, shown.area->height};
  return shown.area;
}

bool UIWindowBase::ShownNodesChanged() {
  const RectTransform* rect = OwnNode().RectOrNull();
  if (!rect || !IsPanel()) return false;
  return ShownNodesBelow(OwnNode()) != _shownNodes;
}

void UIWindowBase::FitWindowToScreen() {
  Node& window = OwnNode();
  const RectTransform* screen = window.Parent() ? window.Parent()->RectOrNull() : nullptr;
  const std::optional<Rect> shown = screen ? ShownArea() : std::nullopt;
  if (!shown || (shown->width <= 0 && shown->height <= 0)) return;
  // The scale that its layout, or a tablet's, gave it; a scale set since, other than this fit's, is the new one.
  if (!_laidScale || window.LocalScale() != _fitScale) _laidScale = window.LocalScale();
  const Vec2 laid(_laidScale->x, _laidScale->y);
  if (laid.x <= 0 || laid.y <= 0) return;
  // The room on either side of the window's pivot, in its own units at that scale.
  const Rect room = screen->LocalRect();
  const Vec2 at(window.LocalPosition());
  const Vec2 below = (room.Min() - at) / laid, above = (room.Max() - at) / laid;
  // A window that fits keeps its size to the last unit; one that does not leaves some air at the edge it reaches.
  const float spare = ShrunkSpare() / std::max(laid.x, laid.y);
  float fit = 1;
  for (const int axis : {0, 1}) {
    if (below[axis] >= 0 || above[axis] <= 0) return;
    if (shown->Size()[axis] <= 0) continue;
    if (shown->Max()[axis] > above[axis]) fit = std::min(fit, std::max(0.f, above[axis] - spare) / shown->Max()[axis]);
    if (shown->Min()[axis] < below[axis]) fit = std::min(fit, std::min(0.f, below[axis] + spare) / shown->Min()[axis]);
  }
  if (fit <= 0) return;
  const Vec3 scale(laid.x * fit, laid.y * fit, _laidScale->z);
  _fitScale = scale;
  if (window.LocalScale() != scale) window.SetLocalScale(scale);
}

void UIWindowBase::LocalizePlainTexts(Node& root) {
  for (const auto& text : root.GetAllInChildren<Text>(true)) {
    if (text->Get<LocalizeTextMeshProUGUI>()) continue;
    if (const auto localized = LocalizationManager::Instance().TryGetLocalizedString(text->GetText())) {
      text->SetText(*localized);
    }
  }
}

}  // namespace velmora
