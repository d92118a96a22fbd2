#include "drive/node_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>

#include "engine/canvas/canvas.h"
#include "engine/canvas/selectable.h"
#include "engine/canvas/text.h"
#include "engine/core/strings.h"
#include "engine/input/event_system.h"
#include "engine/input/touch_hold.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/rect_transform.h"

namespace velmora::NodeSearch {
namespace {

constexpr float kFaintestAlpha = 0.02f;

bool IsOnCanvas(Node& node) { return static_cast<bool>(node.GetInParent<Canvas>()); }

// Called for every node of a scene, many times a frame: the visit is no std::function, whose calls cost as much as
// the visit itself in a checked build.
template <typename Visit>
void ForEachActive(Node& node, Visit& visit) {
  if (!node.ActiveSelf()) return;
  visit(node);
  for (Node* child : node.ChildSpan()) ForEachActive(*child, visit);
}

template <typename Visit>
void ForEachActiveNode(Visit visit) {
  for (Node* root : Engine::Instance().Roots()) ForEachActive(*root, visit);
}

bool StepMatches(const Node& node, std::string_view step) {
  if (!step.starts_with('=')) return node.Name() == step;
  const auto text = node.Get<Text>();
  return text && text->GetText() == step.substr(1);
}

bool PathMatches(const Node& node, std::span<const std::string> steps) {
  if (!StepMatches(node, steps.back())) return false;
  size_t left = steps.size() - 1;
  for (const Node* above = node.ParentPointer(); above && left > 0; above = above->ParentPointer()) {
    if (StepMatches(*above, steps[left - 1])) --left;
  }
  return left == 0;
}

// A text may hold slashes of its own, so it runs to the end of the path.
std::vector<std::string> StepsOf(std::string_view path) {
  std::vector<std::string> steps;
  while (!path.starts_with('=') && path.find('/') != std::string_view::npos) {
    steps.emplace_back(path.substr(0, path.find('/')));
    path.remove_prefix(steps.back().size() + 1);
  }
  steps.emplace_back(path);
  return steps;
}

int SortingOrderOf(Node& node) {
  const auto canvas = node.GetInParent<Canvas>();
  return canvas ? canvas->SortingOrder() : std::numeric_limits<int>::min();
}

}  // namespace

bool IsVisible(Node& node) {
  if (!node.ActiveInHierarchy() || node.IsDoomed()) return false;
  return !IsOnCanvas(node) || (ShownAlphaOf(node) > kFaintestAlpha && node.WorldScale().x != 0);
}

std::vector<Ref<Node>> AllVisible() {
  std::vector<Ref<Node>> found;
  ForEachActiveNode([&](Node& node) {
    if (IsVisible(node)) found.emplace_back(&node);
  });
  return found;
}

std::vector<Ref<Node>> Matching(std::string_view path) { return std::move(MatchingEach({&path, 1}).front()); }

std::vector<std::vector<Ref<Node>>> MatchingEach(std::span<const std::string_view> paths) {
  constexpr size_t kMostAtOnce = 64, kLongestTold = 128;
  if (paths.size() > kMostAtOnce) {
    std::vector<std::vector<Ref<Node>>> found;
    for (size_t first = 0; first < paths.size(); first += kMostAtOnce) {
      for (auto& nodes : MatchingEach(paths.subspan(first, std::min(kMostAtOnce, paths.size() - first))))
        found.push_back(std::move(nodes));
    }
    return found;
  }

  std::vector<std::vector<std::string>> steps;
  for (std::string_view path : paths) steps.push_back(StepsOf(path));
  // Most nodes of a scene end no path: the paths that a name of each length could end are found at once, as bits, so
  // that such a node costs next to nothing. A path that ends in a text may end at any node, and so may any path at a
  // node whose name is longer than the table.
  uint64_t byLength[kLongestTold] = {};
  uint64_t anyNode = 0, longNames = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string& last = steps[i].back();
    const uint64_t bit = uint64_t{1} << i;
    if (last.starts_with('=')) {
      anyNode |= bit;
    } else if (last.size() < kLongestTold) {
      byLength[last.size()] |= bit;
    } else {
      longNames |= bit;
    }
  }
  std::vector<std::vector<Ref<Node>>> found(paths.size());
  ForEachActiveNode([&](Node& node) {
    const size_t length = node.Name().size();
    uint64_t candidates = anyNode | (length < kLongestTold ? byLength[length] : longNames);
    std::optional<bool> visible;
    for (; candidates != 0; candidates &= candidates - 1) {
      const auto i = static_cast<size_t>(std::countr_zero(candidates));
      if (!PathMatches(node, steps[i])) continue;
      if (!visible) visible = IsVisible(node);
      if (*visible) found[i].emplace_back(&node);
    }
  });
  for (std::vector<Ref<Node>>& nodes : found)
    std::ranges::stable_sort(nodes, std::greater(), [](const Ref<Node>& node) { return SortingOrderOf(*node); });
  return found;
}

Rect ScreenArea(Node& node) {
  if (node.RectOrNull() && IsOnCanvas(node)) return ScreenRectOf(node);
  for (const Camera* camera : Camera::All()) {
    if (!camera->SeesLayer(node.Layer()) || camera->TargetTexture()) continue;
    const Vec3 point = camera->WorldToScreenPoint(node.Position());
    return {point.x, point.y, 0, 0};
  }
  return {};
}

namespace {

constexpr std::string_view kStillAppearing = "it is held while its window appears";

}  // namespace

std::string Obstacle(Node& target, Vec2 screenPoint) {
  if (!Rect{0, 0, Screen::Size().x, Screen::Size().y}.Contains(screenPoint)) return "it is off the screen";
  if (!EventSystem::IsDelivering()) return "input is switched off";
  const RaycastHit hit = EventSystem::Raycast(screenPoint);
  if (!hit) return "nothing catches touches there";

  // A label is tapped through to the control that holds it.
  const auto control = target.GetInParent<Selectable>();
  const bool reached = hit.node->IsChildOf(&target) || (control && hit.node->GetInParent<Selectable>() == control);
  if (!reached) return "it is covered by " + hit.node->Path();
  if (TouchHold::Holds(hit.node)) return std::string(kStillAppearing);
  if (control && !control->IsInteractable()) return "it is not interactable";
  return {};
}

// A window that is still appearing holds the finger a moment longer, and a tap waits for it.
bool Reaches(Node& node, Vec2 screenPoint) {
  const std::string obstacle = Obstacle(node, screenPoint);
  return obstacle.empty() || obstacle == kStillAppearing;
}

bool Reachable(Node& node) { return Reaches(node, ScreenArea(node).Center()); }

bool HeldAt(Vec2 screenPoint) {
  const RaycastHit hit = EventSystem::Raycast(screenPoint);
  return hit && TouchHold::Holds(hit.node);
}

std::optional<size_t> FirstTappable(std::span<const std::string_view> paths) {
  const auto reached = [](const Ref<Node>& node) { return Reachable(*node); };
  const std::vector<std::vector<Ref<Node>>> found = MatchingEach(paths);
  for (size_t i = 0; i < found.size(); ++i)
    if (std::ranges::any_of(found[i], reached)) return i;
  return std::nullopt;
}

}  // namespace velmora::NodeSearch
