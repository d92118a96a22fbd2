/*
 * Takes a new player through thirty levels in four starts of the game, each a body handed to
 * Start, whose false result ends the test because later starts build on what earlier ones saved.
 * The loss, the video, the purchase and the language change are spread over the first three, and
 * the last checks that their results are still there.
 */
#include <gtest/gtest.h>

#include "drive/decorating.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/shopping.h"
#include "engine/data/format.h"
#include "game/tile/screens/base/level_screens.h"
#include "journeys/newcomer.h"
#include "platform/ads/ad_network.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"

// A newcomer's first hour, by taps alone, on one data folder through several starts of the game.
namespace velmora {
namespace {

constexpr int kLastLevel = 30;

using FirstHour = Newcomer;

TEST_P(FirstHour, FromTheTermsToLevelThirtyAndTheSecondRoom) {
  constexpr int kLessonLevel = 8;
  constexpr int kVideoLevel = 12;
  constexpr int kPaidReviveLevel = 16;

  if (!Start("first", [&] {
        PlayTheFirstLevel();
        EXPECT_EQ(RoomHeld(kLivingRoom).pieces, 1);
        // The callback is told the level being played; the loss on level 8 is the first, which is
        // why it is played as the lesson.
        PlayLevelsUpTo(kLessonLevel, [&](int level) {
          if (level == kLessonLevel) LoseAndRevive(/*isLesson=*/true);
        });
        Quit();
      }))
    return;

  if (!Start("second", [&] {
        Relaunch();
        // The first callback steps in during a level, to lose and revive on 16; the second acts on
        // a win, to double it on 12.
        PlayLevelsUpTo(
            kPaidReviveLevel,
            [&](int level) {
              if (level == kPaidReviveLevel) LoseAndRevive(/*isLesson=*/false);
            },
            [&](int level) {
              if (level == kVideoLevel) DoubleTheWinByAVideo();
            });
        EXPECT_TRUE(RoomHeld(kLivingRoom).finished);
        EXPECT_GE(RoomHeld(kKitchen).pieces, 1);
        PassPopups(Game());
        Shot("second-room");
        BuyCoins();
        Quit();
      }))
    return;

  if (!Start("third", [&] {
        Relaunch();
        ChangeTheLanguage();
        PlayLevelsUpTo(24);
        Quit();
      }))
    return;

  Start("last", [&] {
    Relaunch();
    // The language was changed in the previous start, so the tab's text shows whether the choice
    // outlived the restart.
    EXPECT_EQ(Game().TextOf(kTilesTab),
              LocalizationManager::Instance().GetLocalizedString("UI_lobby_tab_tile", ChosenLanguage()));
    PlayLevelsUpTo(kLastLevel);
    Game().Wait(2);
    Shot("end");
    EXPECT_EQ(LevelScreens::PassedLevelCount(), kLastLevel);
    // The button names the level to play next: 31 after 30 passed.
    EXPECT_EQ(Number(Game().TextOf("MainGroup/Play/LevelInfo")), kLastLevel + 1);
    EXPECT_TRUE(RoomHeld(kLivingRoom).finished);
    EXPECT_GE(RoomHeld(kKitchen).pieces, 1);
    EXPECT_EQ(Game().TextOf(kKeyBar), FormatValue(Keys(), "N0"));
    // Coins are bought once, in the second start, so online the total must equal that single price
    // and offline it must stay zero.
    EXPECT_EQ(CentsBooked(), GetParam().offline ? 0u : static_cast<uint64_t>(kFirstCoinsCents));
    if (GetParam().offline) EXPECT_TRUE(adNetwork.StandIn().shown.empty());
    const auto& seen = StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished();
    for (const auto guide : {"GUIDE_1", "GUIDE_2", "GUIDE_56", "GUIDE_57", "GUIDE_60", "GUIDE_7", "GUIDE_5", "GUIDE_9",
                             "GUIDE_10", "GUIDE_53", "GUIDE_8", "GUIDE_11", "GUIDE_12", "GUIDE_13"})
      EXPECT_TRUE(seen.ContainsKey(guide)) << guide;
  });
}

INSTANTIATE_TEST_SUITE_P(, FirstHour, BothNetworks(), NetworkName);

}  // namespace
}  // namespace velmora
