#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/ports.h"
#include "engine/scene/node.h"

namespace velmora {

// Where an activity that the game holds shows its button at a home, and whether its own rules show one now.
struct HomeEntrance {
  // The home on which the button stands.
  LobbyView home = LobbyView::None;
  // Why the activity's rules show no button now, as a player would be told; nothing while they show one.
  std::optional<std::string> hidden;
  // The button, once the home has made it.
  Ref<Node> button;
};

// For an activity type of the tile or the screw game that the game holds, or of the 3D game bound to its run; nothing
// for one that shows no button at a home of its own.
std::optional<HomeEntrance> EntranceOf(const std::string& type);

// What keeps the player from the button, which its rules show: "" while it stands whole in view, active, and a finger
// reaches it; "it is missing" before the home has made it. Nothing where a player could not tell: a window, a guide or
// a change of screens lies over it, or input is off.
std::optional<std::string> WhatHidesTheButton(const HomeEntrance& entrance);

}  // namespace velmora
