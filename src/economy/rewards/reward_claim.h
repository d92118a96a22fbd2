#pragma once

#include <optional>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/core/args.h"
#include "network/analytics/game_bi_manager.h"

namespace velmora {

// What a reward window owes between its opening and the claim: the rewards, and an answer to everyone who opened it.
class RewardClaim {
 public:
  // Takes the rewards from the first argument, and from `reasonAt - 1` on whether to credit them and why. A caller who
  // has not been answered yet stays on the list.
  void Begin(const Args& args, int callbackAt, int reasonAt);
  const ResList& Rewards() const { return _rewards; }
  // Credits them a second time, if they were credited at all.
  void Double();

  // Keeps unlimited lives out of the bars until they have flown there, except for the mode whose level is being played.
  void HoldUnlimitedLives(bool screwLivesToo);
  // For when no flight is coming.
  void ReleaseUnlimitedLives();
  // For goods paid now and shown later: holds their unlimited lives, in either mode, until they fly or are released.
  void HoldUnlimitedLivesOf(ResList rewards);
  // Leaves the lives held as they are, for the window that shows these goods next and lets them go with its flight.
  void HandOverUnlimitedLives() { _holdsLives = _holdsScrewLives = false; }

  // Each answers the callers once: at the end of the flight, or now. The window may be gone by then.
  void FlyAndAnswer();
  void Answer();

  // The first is also true in a triple-match level.
  static bool InTileLevel();
  static bool InScrewLevel();

 private:
  Action<> TakeAnswer();

  ResList _rewards;
  std::optional<ItemChangeReasonArgs> _creditReason;
  std::vector<Action<>> _callbacks;
  bool _holdsLives = false;
  bool _holdsScrewLives = false;
};

}  // namespace velmora
