#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "engine/tweens/tween.h"

// What the flights into the lobby have in common.
namespace velmora::FlightParts {

inline constexpr int kMostCopies = 10;

// The "+n" that shows while a reward flies.
Ref<Node> MakeLabel(Node* parent, int count, Vec2 position);
// A copy of a bar's icon, at scale zero.
Ref<Node> MakeCopy(Node& icon, Node* parent, Vec3 position);
// Fades the copy in as it swells to the peak, and lets it throb once.
Tween Pulse(Node* copy, float peak);
// Does nothing to a node without an animator or without that state.
void TryPlay(Node* node, std::string_view state);

}  // namespace velmora::FlightParts
