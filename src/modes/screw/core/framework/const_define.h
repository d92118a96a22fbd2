#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "framework/core/manager.h"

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

// An amount of a resource.
struct Proceeds {
  Proceeds(int resourceId, int amount) : m_ResourceId(resourceId), m_Amount(amount) {}

  // Pairs each id with the amount at its place, or 1 where the amounts run out.
  static std::vector<Proceeds> FromList(const std::vector<int>& idList, const std::vector<int>& amountList) {
    std::vector<Proceeds> proceeds;
    for (size_t i = 0; i < idList.size(); ++i)
      proceeds.emplace_back(idList[i], i < amountList.size() ? amountList[i] : 1);
    return proceeds;
  }

  bool operator==(const Proceeds&) const = default;

  int m_ResourceId;
  int m_Amount;
};

// A reward whose amount lies in a range.
struct RewardGiftRegular {
  int m_ResourceId = 0;
  int m_AmountMin = 0;
  int m_AmountMax = 0;
};

// A fixed reward and a draw from weighted ones.
struct RewardGiftPack {
  std::optional<RewardGiftRegular> m_ItemRegular;
  std::vector<Proceeds> m_ItemRandom;
  std::vector<int> m_RandomItemAmountList;
  std::vector<int> m_RandomItemWeightList;
};

}  // namespace velmora::ScrewScripts
