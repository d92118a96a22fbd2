#include "drive/passes.h"

#include "drive/activity_listing.h"
#include "drive/driver.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/core/activities/activity_manager.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr double kHour = 3600;

}  // namespace

PassActivity& OpenPassSeason(Driver& game, const PassTraits& traits) {
  auto* profile = StorageManager::GetStorage<StorageM3Game>();
  if (profile->PlayedLevelCount() < kPassPlayedLevels) profile->SetPlayedLevelCount(kPassPlayedLevels);
  PassActivity& pass = PassActivity::Of(traits);
  WaitForListing(game, pass, "the pass's season is listed");
  // A season in its reward time: on to the start of the next one, which follows at once. The time is noted for the next
  // start, which a kill gives no chance to note: it would otherwise come back to the season before.
  bool skipped = false;
  for (int hours = 0; !pass.IsActivityOpened() && hours < 60; ++hours) {
    game.Skip(kHour);
    skipped = true;
    ActivityManager::Instance().RequestActivityInfosFromServer();
    game.Step(10);
  }
  if (!pass.IsActivityOpened()) throw DriveError("the pass's season never opened");
  if (skipped) game.NoteTheTime();
  RefreshActivities(game);
  return pass;
}

void SetPassWins(Driver& game, const PassTraits& traits, int wins) {
  PassActivity::Of(traits).StorageBattlePass().SetPassCount(wins);
  RefreshActivities(game);
}

}  // namespace velmora
