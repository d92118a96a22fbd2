/*
 * Fills one gallery by passing it to every feature's function in turn. The order of these calls is
 * the order in which the exhibits are stored, and so the order in which the photographer runs them
 * and lays them out, ten to a sheet. Moving a call, or adding pictures in an early one, shifts the
 * pictures on all the sheets that follow.
 */
#include "drive/gallery/exhibits.h"

namespace velmora {

void AddAllExhibits(Gallery& gallery) {
  // In the order of the contact sheets.
  AddKitExhibits(gallery);
  AddDownloadExhibits(gallery);
  AddUiExhibits(gallery);
  AddAppExhibits(gallery);
  AddAccountExhibits(gallery);
  AddEconomyExhibits(gallery);
  AddBoardExhibits(gallery);
  AddRoomExhibits(gallery);
  AddLobbyExhibits(gallery);
  AddLevelExhibits(gallery);
  AddTripleMatchExhibits(gallery);
  AddTMBattlePassExhibits(gallery);
  AddTMWinStreakExhibits(gallery);
  AddTMGiftExhibits(gallery);
  AddScrewExhibits(gallery);
  AddInspectorExhibits(gallery);
  AddDebugToolExhibits(gallery);
  AddScrewDebugExhibits(gallery);
  AddScrewContestExhibits(gallery);
  AddScrewOfferExhibits(gallery);
  AddAsmrExhibits(gallery);
  AddShopExhibits(gallery);
  AddLiveOpsExhibits(gallery);
  AddContestExhibits(gallery);
  AddRoundContestExhibits(gallery);
  AddOfferExhibits(gallery);
  AddBattlePassExhibits(gallery);
  AddStreakExhibits(gallery);
  AddSandTreasureExhibits(gallery);
  AddDailyExhibits(gallery);
  AddDungeonExhibits(gallery);
  AddCollectRoomExhibits(gallery);
  AddDailyChallengeNewExhibits(gallery);
  AddSdkExhibits(gallery);
}

}  // namespace velmora
