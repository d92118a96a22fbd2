#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "app/scenes/scene_fsm.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/node_search.h"
#include "drive/tile_play.h"
#include "economy/wallet/user_data.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/screens/base/level_screens.h"
#include "platform/ads/ad_network.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

namespace velmora {

// The whole game, with ads that are watched to their end.
class LevelJourney : public OwnDataTest {
 protected:
  LevelJourney() = default;
  // On a screen of that shape.
  explicit LevelJourney(DriveOptions options) : game(std::move(options)) {}

  static constexpr int kPlainLevel = 12;
  static constexpr int kTimedLevel = 22;
  static constexpr int kTwoLayoutLevel = 23;

  // Every guide counts as seen, except the one named.
  void Enter(int level, const std::string& unseenGuide = {}) {
    DriveAds::WatchAllUnseen(game);
    game.EnterLobby();
    StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().Remove(unseenGuide);
    EnterLevel(game, level);
  }

  void Tap(std::string_view path) { game.Tap(path, Driver::kPatience); }
  void WaitForHome() {
    game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
  }
  // Until the window has gone and the level can be played.
  void WaitForPlayAfter(std::string_view window) {
    game.WaitForGone(window);
    game.Wait(1);
    WaitForBoard(game);
  }

  // The way home also brings activities' windows: each is closed by its close button as a player would, a guide tapped
  // through and a basket's rewards taken, until the node `until` shows or, without one, until none is left. The
  // window `keep` is left open, for the test to see.
  void PassOtherPopups(std::string_view until = {}, std::string_view keep = {}) {
    constexpr double kQuietSeconds = 3;
    double quiet = 0;
    const bool done = game.StepUntil(
        [&] {
          if (!until.empty() && game.Sees(until)) return true;
          for (const char* close :
               {"e_GuideBtn", "UIMushroomRewards/e_ClainBtn", "CommonGetReward/Button", "CloseButton", "ButtonClose",
                "e_CloseButton", "e_Close", "e_CloseBtn", "CloseBtn"}) {
            for (const Ref<Node>& button : NodeSearch::Matching(close)) {
              if (!keep.empty() && button->Path().find(keep) != std::string::npos) continue;
              if (!NodeSearch::Obstacle(*button, NodeSearch::ScreenArea(*button).Center()).empty()) continue;
              quiet = 0;
              game.Tap(button);
              game.Wait(0.6);
              return false;
            }
          }
          quiet += Driver::kFrameSeconds;
          return until.empty() && quiet > kQuietSeconds;
        },
        60);
    if (!done) ADD_FAILURE() << "still on the way home:\n" << game.Dump();
  }

  static M3GameManager& Board() { return M3GameManager::Instance(); }
  static LevelDataModel& Level() { return LevelDataModel::Instance(); }
  static int Owned(ResourceId id) { return UserData::Instance().GetRes(id); }
  static size_t InTray() { return Board().CollectionBanner()->Items().size(); }

  Driver game;
};

// Plays in a process of its own, killed with no chance to save, on the test's data folder. The parameter is how long
// the game lives on once `play` has returned.
class KilledGame : public OwnDataTest, public testing::WithParamInterface<double> {
 protected:
  // `play` answers the coins that the game owned before the step that the kill interrupts; so does this, once the
  // process has died.
  int PlayAndKill(const std::function<int(Driver&)>& play) {
    const std::filesystem::path before = TestFolder() / "coins-before-the-kill";
    const auto run = [&] {
      Driver game;
      std::ofstream(before) << play(game);
      game.Wait(GetParam());
      raise(SIGKILL);
    };
    EXPECT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");
    int coins = -1;
    if (!(std::ifstream(before) >> coins)) ADD_FAILURE() << "the killed game did not get to its step";
    return coins;
  }
  static int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
};

}  // namespace velmora
