/*
 * Registers the gallery's exhibits for the streak ladders, the level rush and the mushroom
 * baskets. AddLadder makes the same five exhibits for each ladder from its traits, while the rush
 * and the baskets have theirs written out. A callback first opens the activity with a helper, then
 * writes its progress and the boxes already paid, and then opens a window or leaves the entrances
 * to show. Boxes already passed have to be marked as paid by hand, because setting the progress
 * does not do it.
 */
#include "drive/driver.h"
#include "drive/gallery/exhibits.h"
#include "drive/streaks.h"
#include "drive/tile_play.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/mushroom/mushroom_manager.h"
#include "liveops/mushroom/mushroom_windows.h"
#include "liveops/streak/streak_activity.h"
#include "storage/records/activities/streak_records.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// The name is copied into the prefix, but the callbacks hold the traits by reference, so the
// traits must outlive the gallery's use of them. The ladders' shared constants are passed in
// below. With the name StreakBallon the first exhibit is called streak-StreakBallonMain.
void AddLadder(Gallery& gallery, std::string_view name, const StreakLadderTraits& traits) {
  const std::string prefix = "streak-" + std::string(name);
  // Seven layers up, with the boxes on 3 and 6 paid: the map comes to rest on the marker.
  gallery.Add(prefix + "Main", [&traits](Driver& game) {
    OpenStreakLadder(game, traits);
    // The same layer goes in both arguments, as it does at each call here. The ladder has to be
    // opened first.
    SetStreakLayer(game, traits, 7, 7);
    StreakLadderActivity::Of(traits).Storage().ReceivedBoxLayerNums().Add(3);
    StreakLadderActivity::Of(traits).Storage().ReceivedBoxLayerNums().Add(6);
    StreakLadderActivity::Of(traits).OpenMain(false);
    game.Wait(1.5);
  });
  gallery.Add(prefix + "Main-start", [&traits](Driver& game) {
    OpenStreakLadder(game, traits);
    SetStreakLayer(game, traits, 1, 1);
    StreakLadderActivity::Of(traits).OpenMain(false);
    game.Wait(1.5);
  });
  gallery.Add(prefix + "Pop", [&traits](Driver& game) {
    OpenStreakLadder(game, traits);
    // The second argument is 1 here and 0 for the preview; the rest of the staging is the same.
    StreakLadderActivity::Of(traits).OpenPop(false, 1);
    game.Wait(1);
  });
  gallery.Add(prefix + "Pop-preview", [&traits](Driver& game) {
    OpenStreakLadder(game, traits);
    StreakLadderActivity::Of(traits).OpenPop(false, 0);
    game.Wait(1);
  });
  gallery.Add(prefix + "Collect", [&traits](Driver& game) {
    OpenStreakLadder(game, traits);
    // The rewards are handed to the window as pairs, so no layer has to be climbed or box reached
    // for it.
    StreakLadderActivity::Of(traits).OpenCollect({{101, 1200}, {1, 2}, {3, 2}, {201, 5}, {302, 3600}, {7, 1}, {2, 1}},
                                                 {}, 5);
    game.Wait(1.2);
  });
}

}  // namespace

void AddStreakExhibits(Gallery& gallery) {
  AddLadder(gallery, "StreakBallon", kBalloonLadder);
  AddLadder(gallery, "StreakSeabed", kSeabedLadder);
  gallery.Add("streak-entrances", [](Driver& game) {
    OpenStreakLadder(game, kBalloonLadder);
    OpenStreakLadder(game, kSeabedLadder);
    // Only the balloon is moved up; the seabed ladder stays as it was opened. No window follows,
    // since the entrances are what is shown.
    SetStreakLayer(game, kBalloonLadder, 4, 4);
    OpenLevelRush(game).LevelRushStorange()->SetCurProgress(7);
    game.Wait(1.5);
  });
  // A win that climbs the balloon to 4 and runs the rush from 6 to 7.
  gallery.Add("streak-UIGameVictory", [](Driver& game) {
    OpenStreakLadder(game, kBalloonLadder);
    SetStreakLayer(game, kBalloonLadder, 3, 3);
    ActivityLevelRushManager& rush = OpenLevelRush(game);
    rush.LevelRushStorange()->SetCurProgress(6);
    // With six steps run the box on 5 is already behind, so it is marked as paid and does not come
    // due again.
    rush.LevelRushStorange()->ClaimedData().Set(5, true);
    // The ladder and the rush are both set before the level is entered, so that solving it moves
    // each on by one.
    EnterLevel(game, 12);
    SolveLevel(game);
    game.WaitFor("UIGameVictory/ContinueButton");
    game.Wait(1.5);
  });
  // Seven steps run, the box on 5 paid.
  gallery.Add("levelrush-UIPopupLevelRushMain", [](Driver& game) {
    ActivityLevelRushManager& rush = OpenLevelRush(game);
    rush.LevelRushStorange()->SetCurProgress(7);
    rush.LevelRushStorange()->ClaimedData().Set(5, true);
    rush.OpenMainUI(false);
    game.Wait(1.5);
  });
  // As first opened: no step run yet, the track at its start.
  gallery.Add("levelrush-UIPopupLevelRushMain-start", [](Driver& game) {
    OpenLevelRush(game).OpenMainUI(false);
    game.Wait(1.5);
  });
  // On a box that is due, which opens by itself.
  gallery.Add("levelrush-UIPopupLevelRushMain-box", [](Driver& game) {
    ActivityLevelRushManager& rush = OpenLevelRush(game);
    rush.LevelRushStorange()->SetCurProgress(10);
    // Only the box on 5 is marked as paid, so the one reached at 10 is still due when the window
    // opens.
    rush.LevelRushStorange()->ClaimedData().Set(5, true);
    rush.OpenMainUI(false);
    game.Wait(1.5);
  });
  // Nine mushrooms, the first basket paid: the bar rests between the second and the third.
  gallery.Add("mushroom-UIMushroomPop", [](Driver& game) {
    ActivityMushroomManager& baskets = OpenBaskets(game);
    baskets.SetPassCount(9);
    // Baskets count from zero. The states of 0 and 1 are set to received and the index moves up
    // after each, ending at 2, the third basket.
    baskets.SetRewardState(0, RewardState::Received);
    baskets.StorageMushroom().SetCurBasketIndex(1);
    baskets.SetRewardState(1, RewardState::Received);
    baskets.StorageMushroom().SetCurBasketIndex(2);
    // Nine of fifteen, so the bar starts from 0.6. The f keeps the division in floating point; in
    // whole numbers it would give 0.
    baskets.SetFromVale(9.f / 15);
    baskets.TryOpenMainUI(false);
    game.Wait(1);
  });
  gallery.Add("mushroom-UIMushroomPop-tip", [](Driver& game) {
    OpenBaskets(game).TryOpenMainUI(false);
    game.Wait(1);
    // Basket_03 can be tapped only once the window is up, hence the wait before it; the shorter
    // one after it is for the tip.
    game.Tap("UIMushroomPop/Root/Basket_03");
    game.Wait(0.5);
  });
  // Three mushrooms: the bar runs to the first basket and opens it.
  gallery.Add("mushroom-UIMushroomPop-claim", [](Driver& game) {
    // No basket is marked as received, so the first is still there to be claimed. The longer wait
    // leaves time for the bar to run and the basket to open.
    OpenBaskets(game).SetPassCount(3);
    ActivityMushroomManager::Instance().TryOpenMainUI(false);
    game.Wait(3);
  });
  gallery.Add("mushroom-UIMushroomRewards", [](Driver& game) {
    OpenBaskets(game);
    // Opened directly with its own argument, so no mushrooms have to be counted first.
    UIManager::Instance().OpenWindow(ActivityMushroom::Rewards, false, {1});
    game.Wait(1);
  });
  gallery.Add("mushroom-entrance", [](Driver& game) {
    // Five mushrooms and an open level rush, with no window opened, so that the home's entrances
    // are what is seen.
    OpenBaskets(game).SetPassCount(5);
    OpenLevelRush(game);
    game.Wait(1.5);
  });
}

}  // namespace velmora
