#pragma once

#include "liveops/contests/board_windows.h"
#include "liveops/contests/collect_window.h"
#include "liveops/contests/contest_entrance.h"
#include "liveops/contests/ranked_list.h"
#include "liveops/trophyrank/trophy_contest.h"

namespace velmora {

// Invites the player, who joins by seeing it, and offers a level.
class TrophyPop : public ContestWindow {
 protected:
  explicit TrophyPop(const TrophyTraits& traits) : _traits(traits) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnClickPlayBtn();

  const TrophyTraits& _traits;
};

// The board of 50 places, with the player's row pinned to an edge while it is scrolled out of view.
class TrophyMain : public ContestBoardWindow {
 protected:
  explicit TrophyMain(const TrophyTraits& traits) : _traits(traits) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

  const TrophyTraits& _traits;
};

// The final board, centred near the player, with the claim or the confirmation.
class TrophyRewards : public ContestRewardsWindow {
 protected:
  explicit TrophyRewards(const TrophyTraits& traits) : _traits(traits) {}

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

  const TrophyTraits& _traits;
};

// The reward of the player's place, paid when collected.
class TrophyCollect : public ContestCollectWindow {
 protected:
  explicit TrophyCollect(const TrophyTraits& traits) : _traits(traits) {}

 private:
  const CollectLook& Look() const override;
  int Place() const override;
  std::optional<ResList> Rewards() const override;
  void Claim() override;

  const TrophyTraits& _traits;
};

// The trophy contest's entry on a side bar: the time left, or the claim; the player's place; and a celebration on
// the way home after a counted win.
class TrophyEntrance : public ContestEntrance {
 public:
  // A copy of the contest's entry with the entry T, while the entrance shows.
  template <class T>
  static Ref<Component> CreateHomeUI(const TrophyTraits& traits, Node* parent) {
    return Create<T>(parent, traits.contest().WindowPath("UIPopupTrophy"), traits.contest().IsShowEntrance());
  }

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  explicit TrophyEntrance(const TrophyTraits& traits) : _traits(traits) {}

 private:
  void Awake() override;
  bool OnSecond() override;
  void OnBackHome() override;

  const TrophyTraits& _traits;
};

// The tile game's.
class TrophyPopController : public TrophyPop {
 public:
  TrophyPopController();
};
class TrophyMainController : public TrophyMain {
 public:
  TrophyMainController();
};
class TrophyRewardsController : public TrophyRewards {
 public:
  TrophyRewardsController();
};
class TrophyCollectController : public TrophyCollect {
 public:
  TrophyCollectController();
};
class TrophyRankButtonController : public TrophyEntrance {
 public:
  TrophyRankButtonController();
  static Ref<Component> CreateHomeUI(Node* parent);
};

namespace TrophyLook {
// The board's rows, the final board's rows and the pinned row, on the atlas of that contest.
RowData RowOf(const TrophyContest& contest, const StorageTrophyRankActivityPlayData& entry);
const RowLook& MainRow(const TrophyTraits& traits);
const RowLook& RewardRow(const TrophyTraits& traits);
const RowLook& MyRow(const TrophyTraits& traits);
}  // namespace TrophyLook

void RegisterTrophyWindows();

}  // namespace velmora
