#pragma once

// The tile level's windows that the scene states open and close.
namespace velmora::TileWindows {

inline constexpr auto kMain = "UIGame/UIGameMain";
inline constexpr auto kVictory = "UIGame/UIGameVictory";
inline constexpr auto kRevive = "UIGame/UIRevive";

}  // namespace velmora::TileWindows
