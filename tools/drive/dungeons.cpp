/*
 * Brings a driven game to an open dungeon in stages: the server's clock is set before the lobby,
 * the dungeon is then listed and opened, and its map is waited on before a point's view is handed
 * out.
 */
#include "drive/dungeons.h"

#include "drive/activity_listing.h"
#include "drive/driver.h"
#include "drive/offers.h"
#include "engine/timing/clock.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/dungeon/dungeon_windows.h"
#include "server/local_server.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

void MeetBothDungeons(Driver& game) {
  // At hour 100 the Paris dungeon, 96 hours behind, is 4 hours into its own period.
  game.Server().SetTime(NextHourOfPeriod(Clock::UnixMilliseconds(), kDungeonPeriodHours, kBothDungeonsOpenAtHour));
}

ActivityDungeonManager& OpenDungeon(Driver& game, Dungeon kind) {
  auto* levels = StorageManager::GetStorage<StorageM3Game>();
  // Only ever raised: 12 played levels become 40, while 55 stay 55.
  if (levels->PlayedLevelCount() < 40) levels->SetPlayedLevelCount(40);
  ActivityDungeonManager& dungeon = ActivityDungeonManager::Of(kind);
  WaitForListing(game, dungeon, "the dungeon is listed");
  RefreshActivities(game);
  if (!dungeon.IsOpen()) throw DriveError("the dungeon is not open");
  game.WaitFor(kind == Dungeon::Flower ? "UIPopupFlowerDungeon" : "UIPopupParisDungeon");
  return dungeon;
}

Ref<DungeonMapWindow> WaitForMapAtRest(Driver& game, Dungeon kind) {
  const std::string path = ActivityDungeonManager::Of(kind).Layout("UIFlowerDungeonMap");
  Ref<DungeonMapWindow> map;
  // Each check looks the window up afresh, and an open collect window over the map counts as
  // unrest. Running out of patience throws, so the map returned is never null.
  game.WaitUntil("the map at rest", [&] {
    map = UIManager::Instance().GetOpenedWindowByPath<DungeonMapWindow>(path);
    return map && !map->IsAnimating() &&
           !UIManager::Instance().GetOpenedWindowByPath(
               ActivityDungeonManager::Of(kind).Layout("UIFlowerDungeonCollect"));
  });
  return map;
}

Ref<DungeonMapPoint> MapPoint(Driver& game, Dungeon kind, int num) {
  const Ref<DungeonMapWindow> map = WaitForMapAtRest(game, kind);
  map->Table()->ScrollToTargetContentPos(map->GetTargetNumContentY(num), Ease::Linear, 0.2f, false);
  // Outlasts the 0.2 scroll, so that the row is looked up where the table came to rest.
  game.Wait(0.5);
  const Ref<DungeonMapRow> row = map->RowShowing(num);
  if (!row) throw DriveError("the map shows no row of the point");
  return row->PointView(num);
}

}  // namespace velmora
