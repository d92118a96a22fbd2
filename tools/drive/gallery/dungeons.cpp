/*
 * Registers the same set of exhibits for the Flower and the Paris dungeon. Listed makes the
 * activity run, Walked adds a joined player at a given point of the map, and PlayPoint goes on
 * into that point's level. Both dungeons share the window code through Layout and Traits, so the
 * places that differ are picked by `kind` in the exhibits.
 */
#include "app/scenes/scene_fsm.h"
#include "drive/activity_listing.h"
#include "drive/gallery/exhibits.h"
#include "drive/tile_play.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// An hour in milliseconds.
constexpr int64_t kHour = 3'600'000;

// The dungeon listed as a run of two weeks, a day in, for a player of `played` levels.
ActivityDungeonManager& Listed(Dungeon kind, int played = 40) {
  // The run starts 24 hours ago and ends in 288, which is 13 days; the day of rewards up to hour
  // 312 makes the two weeks full. The state is refreshed after listing, before any caller touches
  // the record.
  ActivityDungeonManager& dungeon = ActivityDungeonManager::Of(kind);
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(played);
  ListActivity({.id = dungeon.Guid() + "_gallery",
                .type = dungeon.Guid(),
                .startsIn = -24 * kHour,
                .endsIn = 288 * kHour,
                .rewardsEndIn = 312 * kHour,
                .config = R"({"activitypublicconfig": [{"Id": 1}]})"});
  dungeon.UpdateActivityState();
  return dungeon;
}

// Joined, with the map walked as far as the point reached.
ActivityDungeonManager& Walked(Dungeon kind, int reached) {
  ActivityDungeonManager& dungeon = Listed(kind);
  dungeon.StorageDungeon().SetIsOpenActivityJoinUI(true);
  dungeon.StorageDungeon().SetIsPlayPreviewAni(true);
  // The current and the last point are kept equal, so there is no step between them for the map to
  // walk.
  dungeon.SetCurNum(reached);
  dungeon.SetLastNum(reached);
  return dungeon;
}

// Callers pass the Flower name of a window for either dungeon, and Layout gives the one that
// belongs to this dungeon.
void Open(ActivityDungeonManager& dungeon, std::string_view flowerName, const Args& args = {}) {
  dungeon.Windows().OpenWindow(dungeon.Layout(flowerName), false, args);
}

// Points count from 1 and the list from 0, so point 3 is entry 2. A number below 1 or above the
// dungeon's count fails in at().
LevelPointData PointAt(ActivityDungeonManager& dungeon, int num) { return dungeon.GetLevelPointDatas().at(num - 1); }

// The level of the point, with the dungeon's lesson seen.
void PlayPoint(Driver& game, Dungeon kind, int num) {
  ActivityDungeonManager& dungeon = Walked(kind, num);
  // With the lesson marked as seen, its guide does not cover the board. The level's point is also
  // set before entering, since the level is entered by kind alone.
  dungeon.StorageDungeon().SetLevelGuideIsComplete(true);
  dungeon.SetCurLevelInfo(PointAt(dungeon, num));
  EnterLevelOfKind(game, dungeon.Traits().levelKind);
}

}  // namespace

void AddDungeonExhibits(Gallery& gallery) {
  for (const Dungeon kind : {Dungeon::Flower, Dungeon::Paris}) {
    const std::string name = kind == Dungeon::Flower ? "dungeon-Flower" : "dungeon-Paris";
    gallery.AddAlone(name + "Map", [kind](Driver& game) {
      Open(Walked(kind, 9), "UIFlowerDungeonMap");
      game.Wait(1);
    });
    gallery.AddAlone(name + "Map-end", [kind](Driver& game) {
      ActivityDungeonManager& dungeon = Walked(kind, 1);
      // The number of points comes from the dungeon itself, so Walked first places the player at 1
      // and both numbers are then moved to the last point.
      dungeon.SetCurNum(dungeon.GetAllNum());
      dungeon.SetLastNum(dungeon.GetAllNum());
      Open(dungeon, "UIFlowerDungeonMap");
      game.Wait(1);
    });
    gallery.AddAlone(name + "Join", [kind](Driver&) { Open(Listed(kind), "UITileFlowerDungeon", {1}); });
    // Differs from the join window in its argument, 0 in place of 1, and in the player's 25 levels
    // in place of 40.
    gallery.AddAlone(name + "Join-preview", [kind](Driver&) { Open(Listed(kind, 25), "UITileFlowerDungeon", {0}); });
    gallery.AddAlone(name + "Tip", [kind](Driver&) {
      ActivityDungeonManager& dungeon = Walked(kind, 3);
      Open(dungeon, "UITileFlowerDungeonTip", {PointAt(dungeon, 3)});
    });
    gallery.AddAlone(name + "Collect", [kind](Driver&) {
      ActivityDungeonManager& dungeon = Walked(kind, 6);
      // The chests stand at different points in the two dungeons, 6 and 5, both within the six
      // points walked. The empty Action means that nothing follows when the reward is collected.
      const LevelPointData box = PointAt(dungeon, kind == Dungeon::Flower ? 6 : 5);
      Open(dungeon, "UIFlowerDungeonCollect", {box.boxResDatas, Action<>(), box.boxResId});
    });
    gallery.AddAlone(name + "CollectBig", [kind](Driver&) {
      ActivityDungeonManager& dungeon = Walked(kind, 6);
      // The big chest is the one at the last point, taken from the list although the player has
      // walked only to 6.
      const LevelPointData box = PointAt(dungeon, dungeon.GetAllNum());
      Open(dungeon, "UIFlowerDungeonCollectBig", {box.boxResDatas, Action<>(), box.boxResId});
    });
    gallery.AddAlone(name + "Congratulations", [kind](Driver&) {
      ActivityDungeonManager& dungeon = Walked(kind, 3);
      dungeon.SetCurLevelInfo(PointAt(dungeon, 3));
      dungeon.isCompleteThisNum = false;
      Open(dungeon, "UIFlowerDungeonCongratulations");
    });
    gallery.AddAlone(name + "PopInfo", [kind](Driver&) { Open(Walked(kind, 3), "UIFlowerDungeonPopInfo"); });
    gallery.Add(name + "Level", [kind](Driver& game) { PlayPoint(game, kind, 1); });
    // One of the tallest boards.
    gallery.Add(name + "Level-tall", [kind](Driver& game) { PlayPoint(game, kind, kind == Dungeon::Flower ? 5 : 4); });
    // Unlike PlayPoint, this leaves the lesson unmarked, so the guide opens with the level. Its
    // name is spelled out for each dungeon because WaitFor is not given a path through Layout.
    gallery.Add(name + "PopGuide", [kind](Driver& game) {
      ActivityDungeonManager& dungeon = Walked(kind, 1);
      dungeon.SetCurLevelInfo(PointAt(dungeon, 1));
      SceneFsm::Instance().TransitionGame(dungeon.Traits().levelKind);
      game.WaitFor(kind == Dungeon::Flower ? "UIFlowerDungeonPopGuide" : "UIParisDungeonPopGuide");
      game.Wait(1);
    });
    gallery.Add(name + "PopGuide-seats", [kind](Driver& game) {
      ActivityDungeonManager& dungeon = Walked(kind, 1);
      dungeon.SetCurLevelInfo(PointAt(dungeon, 1));
      SceneFsm::Instance().TransitionGame(dungeon.Traits().levelKind);
      const std::string guide = kind == Dungeon::Flower ? "UIFlowerDungeonPopGuide" : "UIParisDungeonPopGuide";
      // The close button is tapped to move the guide on, not to end it: e_Down, awaited next, lies
      // under the same window.
      game.Tap(guide + "/Root/e_CloseBtn", Driver::kPatience);
      game.WaitFor(guide + "/Root/e_Down");
      game.Wait(1);
    });
  }
}

}  // namespace velmora
