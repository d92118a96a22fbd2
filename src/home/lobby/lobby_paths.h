/*
 * Names the lobby's nodes by their full paths from the layout's root, so that the files sharing
 * them agree on one spelling. The compiler cannot check these strings against the layout, so a
 * node that is renamed or moved there must be changed here too.
 */
#pragma once

// The nodes of the lobby's layout that more than one file reaches.
namespace velmora::LobbyPaths {

// The paths below repeat this prefix in full, so moving the group means editing each of them.
inline constexpr auto kTileHome = "Root/Views/MainGroup";
inline constexpr auto kScrewHome = "Root/Views/SMMainGroup";
inline constexpr auto kTileBars = "Root/Views/MainGroup/TopGroup/ResourcesGroup";
inline constexpr auto kScrewBars = "Root/Views/SMMainGroup/TopGroup/ResourcesGroup";
inline constexpr auto kGoldSlider = "Root/Views/MainGroup/RewardSlider";
inline constexpr auto kWeeklySlider = "Root/Views/SMMainGroup/TopGroup/SevenChallenge/RewardSlider";
inline constexpr auto kAnimation = "Root/Animation";

inline constexpr auto kSettings = "Root/Views/ButtonSetPar/ButtonSet";
inline constexpr auto kPlay = "Root/Views/MainGroup/Play";
inline constexpr auto kDecoration = "Root/Views/MainGroup/Decration";
inline constexpr auto kCollection = "Root/Views/MainGroup/Collection";
// The spelling belongs to the path and has to match the node's name letter for letter.
inline constexpr auto kBackHome = "Root/Views/MainGroup/TopGroup/BcakTileHomeBtn/Button";
// An ancestor of kRooms, so hiding this group hides that button with it.
inline constexpr auto kRoomsGroup = "Root/Views/MainGroup/HomeButtonPar";
inline constexpr auto kRooms = "Root/Views/MainGroup/HomeButtonPar/HomeButton/Button";
inline constexpr auto kTripleMatchShortcut = "Root/Views/MainGroup/TMMatchButton/ButtonPar/Button";

// Stands beside Views and not under it, so hiding either home leaves the tabs in place.
inline constexpr auto kBottom = "Root/BottomGroup";
inline constexpr auto kAsmr = "Root/BottomGroup/AsmrButton/Button";
// Each game has a tab to tap, and a second look for when it is the one shown.
inline constexpr auto kTileTab = "Root/BottomGroup/Middle/Tile";
inline constexpr auto kTileTabSelected = "Root/BottomGroup/Middle/TileButton";
inline constexpr auto kScrewTab = "Root/BottomGroup/Middle/SM";
inline constexpr auto kScrewTabSelected = "Root/BottomGroup/Middle/SMButton";
inline constexpr auto kTripleMatchTab = "Root/BottomGroup/Middle/TM";
inline constexpr auto kTripleMatchTabSelected = "Root/BottomGroup/Middle/TMButton";

}  // namespace velmora::LobbyPaths
