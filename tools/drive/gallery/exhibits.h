#pragma once

#include <cstdint>

#include "drive/gallery/gallery.h"

namespace velmora {

class TrophyContest;

void AddAllExhibits(Gallery& gallery);

// One for each feature, in the file of that name.
void AddAppExhibits(Gallery& gallery);
void AddAccountExhibits(Gallery& gallery);
void AddKitExhibits(Gallery& gallery);
void AddDownloadExhibits(Gallery& gallery);
void AddLiveOpsExhibits(Gallery& gallery);
void AddContestExhibits(Gallery& gallery);
void AddRoundContestExhibits(Gallery& gallery);
void AddOfferExhibits(Gallery& gallery);
void AddBattlePassExhibits(Gallery& gallery);
void AddStreakExhibits(Gallery& gallery);
void AddSandTreasureExhibits(Gallery& gallery);
void AddRoomExhibits(Gallery& gallery);
void AddLobbyExhibits(Gallery& gallery);
void AddSdkExhibits(Gallery& gallery);
void AddUiExhibits(Gallery& gallery);
void AddEconomyExhibits(Gallery& gallery);
void AddShopExhibits(Gallery& gallery);
void AddBoardExhibits(Gallery& gallery);
void AddLevelExhibits(Gallery& gallery);
void AddTripleMatchExhibits(Gallery& gallery);
void AddTMBattlePassExhibits(Gallery& gallery);
void AddTMWinStreakExhibits(Gallery& gallery);
// Runs the 3D win-streak contest from `startedAgo` milliseconds back, in the listing's place, with no files to fetch.
void BindTMWinStreak(int64_t startedAgo);
// The 3D lobby's popups of the day that other features open: its golden pass's offer and the e-mail link, closed as
// they come over that many seconds.
void CloseTMLobbyPopups(Driver& game, double seconds);
// The 3D golden pass's offer that the mode's lobby opens once a day: whether it is open, and closing it.
bool TMGoldenPassOffered();
void CloseTMGoldenPassOffer();
void AddTMGiftExhibits(Gallery& gallery);
// The 3D mode's three gift packs and recharge ladder that the lobby's chain may pop: whether one is open, and closing
// them.
bool TMGiftOffered();
void CloseTMGiftOffers();
void AddScrewExhibits(Gallery& gallery);
void AddInspectorExhibits(Gallery& gallery);
void AddDebugToolExhibits(Gallery& gallery);
void AddScrewDebugExhibits(Gallery& gallery);
void AddScrewContestExhibits(Gallery& gallery);
void AddScrewOfferExhibits(Gallery& gallery);
void AddAsmrExhibits(Gallery& gallery);
void AddDailyExhibits(Gallery& gallery);
void AddDungeonExhibits(Gallery& gallery);

// A listed duel of either mode with the player's portrait drawn and, unless `minutes` is negative, a battle begun that
// many minutes ago with these scores.
template <class Duel>
Duel& DuelSince(Duel& duel, int minutes, int player, int robot) {
  constexpr int64_t kMinute = 60'000;
  duel.SetPlayerIcon();
  if (minutes < 0) return duel;
  duel.SetBattleState(true);
  auto& record = duel.GolfVSStorange();
  record.SetBeginBattleTime(record.BeginBattleTime() - static_cast<uint64_t>(minutes) * kMinute);
  record.SetPlayerBallCount(player);
  record.SetRobotBallCount(robot);
  return duel;
}
// A listed trophy contest of either mode, joined a day after it began, with the robots' day of play behind them and
// the player on `wins` trophies.
void JoinADayIn(TrophyContest& contest, int wins);
void AddCollectRoomExhibits(Gallery& gallery);
void AddDailyChallengeNewExhibits(Gallery& gallery);

}  // namespace velmora
