#pragma once

#include "engine/scene/component.h"
#include "framework/core/manager.h"
#include "framework/settings/reward_records.h"

namespace velmora::ScrewScripts {

// A scene object's single component, made on first use and kept across scenes.
template <class T>
using MonoSingleton = Manager<T>;

// The mode's ad placements.
namespace ADConst {

inline constexpr auto GameWin = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAME_WIN_SCREW";
inline constexpr auto Rv_ScrewMatchGameWin = "MONETIZATION_AD_EVENT_PLACEMENT_R_GAME_WIN_COIN_SCREW";
// The interstitials on the way back to the main home, after quitting through the settings or after a win.
inline constexpr auto BackHomeFromSetting = "SM_MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_QUIT_BACKTO_MAIN";
inline constexpr auto BackHomeFromVictory = "SM_MONETIZATION_AD_EVENT_PLACEMENT_I_INNER_WIN_BACKTO_MAIN";

}  // namespace ADConst

// The receiver of the clip events that need no handler.
class AnimatorEventEmpty : public Component {
 public:
  FIELDS(AnimatorEventEmpty);
  METHODS(AnimatorEventEmpty, EmptyFun);

  void EmptyFun() {}
};

// The reward records are the main game's.
using velmora::Proceeds;
using velmora::RewardGiftPack;
using velmora::RewardGiftRegular;

}  // namespace velmora::ScrewScripts
