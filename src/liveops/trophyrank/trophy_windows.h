#pragma once

#include "liveops/contests/board_windows.h"
#include "liveops/contests/collect_window.h"
#include "liveops/contests/contest_entrance.h"
#include "liveops/contests/ranked_list.h"
#include "liveops/trophyrank/trophy_contest.h"

namespace velmora {

// Invites the player, who joins by seeing it, and offers a level.
class TrophyPopController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnClick_PlayBtn();
};

// The board of 50 places, with the player's row pinned to an edge while it is scrolled out of view.
class TrophyMainController : public ContestBoardWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

// The final board, centred near the player, with the claim or the confirmation.
class TrophyRewardsController : public ContestRewardsWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

// The reward of the player's place, paid when collected.
class TrophyCollectController : public ContestCollectWindow {
 private:
  const CollectLook& Look() const override;
  int Place() const override;
  std::optional<ResList> Rewards() const override;
  void Claim() override;
};

// The trophy contest's entry on the lobby's left side bar: the time left, or the claim; the player's place; and a
// celebration on the way home after a counted win.
class TrophyRankButtonController : public ContestEntrance {
 public:
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 private:
  void Awake() override;
  bool OnSecond() override;
  void OnBackHome() override;
};

namespace TrophyLook {
// The board's rows and the final board's rows.
const RowLook& MainRow();
const RowLook& RewardRow();
const RowLook& MyRow();
RowData RowOf(const TrophyContest& contest, const StorageTrophyRankActivityPlayData& entry);
}  // namespace TrophyLook

void RegisterTrophyWindows();

}  // namespace velmora
