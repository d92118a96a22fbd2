#pragma once

#include "framework/core/singleton.h"
#include "liveops/trophyrank/trophy_contest.h"

namespace velmora {

// The tile game's trophy contest.
class ActivityTrophyRankManager : public TrophyContest, public Singleton<ActivityTrophyRankManager> {
 public:
  static const TrophyTraits kTraits;

  ActivityTrophyRankManager() : TrophyContest(kTraits) {}

  // The popup on the way home, at most once a local day for each contest: the start popup, the board, or in the reward
  // time the final board.
  bool CanShowUI();
};

struct ActivityTrophyRankConfigManager : TrophyRank::ActivityConfigSheets,
                                         Singleton<ActivityTrophyRankConfigManager> {};

}  // namespace velmora
