#pragma once

// The atlases that hold the pictures of resources and items.
namespace velmora::Atlases {

inline constexpr auto kCommon = "CoomonAtlas";
inline constexpr auto kScrewResources = "SMResItemAtlas";
inline constexpr auto kBoosters = "RcBoost";
inline constexpr auto kItems = "WardellCommon";
inline constexpr auto kPortraits = "Portrait";
inline constexpr auto kAvatars = "Fashion";
inline constexpr auto kRewardImages = "UIIconAllAtlas";
inline constexpr auto kMapIcons = "MapCommon";
inline constexpr auto kTripleMatchWindows = "RcCommon";

}  // namespace velmora::Atlases
