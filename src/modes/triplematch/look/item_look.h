#pragma once

#include <string_view>

namespace velmora {

// The names under which the mode's items take the engine's lit shaders: plain, and outlined while pressed.
inline constexpr std::string_view kItemShader = "Custom/TMatch/Diffuse";
inline constexpr std::string_view kPressedItemShader = "Custom/TMatch/DiffuseOutline";
// The physics layer of the items, which the finger's ray looks for.
inline constexpr std::string_view kItemLayer = "TMatchItem";

void RegisterItemLook();

}  // namespace velmora
