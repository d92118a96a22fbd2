#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/input/pointer_event.h"
#include "engine/scene/node.h"

// What a player would see of the scene, and what a finger would meet.
namespace velmora::NodeSearch {

// Active, and on a canvas also neither faded out nor scaled to nothing.
bool IsVisible(Node& node);
// In the order of the hierarchy.
std::vector<Ref<Node>> AllVisible();
// The visible nodes that a path names (see Driver), the topmost first.
std::vector<Ref<Node>> Matching(std::string_view path);
// What Matching gives for each of the paths, from one look over the scene.
std::vector<std::vector<Ref<Node>>> MatchingEach(std::span<const std::string_view> paths);

// Screen pixels, y up. A node with no rectangle is a point.
Rect ScreenArea(Node& node);
// What keeps a finger at that point from the node; empty if nothing does.
std::string Obstacle(Node& target, Vec2 screenPoint);
// Whether a finger would reach the node at that point now, or once the window that holds it has appeared.
bool Reaches(Node& node, Vec2 screenPoint);
// The same at its centre.
bool Reachable(Node& node);
// Whether a press there now is held, as on a window that is still appearing.
bool HeldAt(Vec2 screenPoint);
// The first of the paths, in their order, with a match that a finger would reach at its centre now.
std::optional<size_t> FirstTappable(std::span<const std::string_view> paths);

}  // namespace velmora::NodeSearch
