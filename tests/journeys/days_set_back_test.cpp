#include <gtest/gtest.h>

#include <fmt/format.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/node_search.h"
#include "economy/core/resource_id.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dailychallengenew/challenge_new_windows.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "shop/window/ui_buy_energy_controller.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

// What a player claims once a day, offline, where nothing but the phone's clock tells the day: a start on the clock set
// back a day, and the next start on the clock put right, give nothing twice on one day and nothing a day early.
namespace velmora {
namespace {

constexpr double kDay = 86400;

// A start offline on the data folder so far, with the phone's clock moved by `move` first; it plays, saves and ends
// with no chance to save more. A check that fails in it ends it otherwise, so that the case fails too.
void StartAndKill(double move, const std::function<void(Driver&)>& play) {
  const auto run = [&] {
    Driver game({.offline = true});
    game.MoveDeviceClock(move);
    game.EnterLobby();
    play(game);
    if (testing::Test::HasFailure()) {
      std::fprintf(stderr, "a check failed in the start with the clock moved by %.0f s\n", move);
      std::_Exit(1);
    }
    game.WaitForTheSave();
    game.NoteTheTime();
    raise(SIGKILL);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");
}

ScrewScripts::DailySignModel& AtTheScrewHome(Driver& game) {
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(2);
  game.Tap(game.WaitFor("Middle/SM"));
  game.Wait(2);
  return ScrewScripts::DailySignModel::Instance();
}

// Seconds to ten minutes past the next local midnight of the clock that the sign-ins read.
double ToTheNextDay() {
  using ScrewScripts::DailySignModel;
  return static_cast<double>(DailySignModel::DaySeconds - DailySignModel::Now() % DailySignModel::DaySeconds) + 600;
}

// Day 1 claimed, day 2 left waiting two days on, claimed at the next start on the clock set back a day: with the clock
// put right at the start after, that day was already reached, and day 3 waits for its midnight.
TEST(DaysSetBack, TheScrewSignInsDayClaimedOnAClockSetBackBringsNoSecondOnTheDayAlreadyReached) {
  using ScrewScripts::BonusState;
  StartAndKill(0, [](Driver& game) {
    ScrewScripts::DailySignModel& sign = AtTheScrewHome(game);
    game.Skip(ToTheNextDay());
    game.Wait(2);
    ASSERT_EQ(sign.GetState(1), BonusState::CanClaim);
    sign.OnClaimed({});
    game.Skip(2 * kDay);
    game.Wait(2);
    ASSERT_EQ(sign.GetState(2), BonusState::CanClaim);
  });
  StartAndKill(-kDay, [](Driver& game) {
    ScrewScripts::DailySignModel& sign = AtTheScrewHome(game);
    ASSERT_EQ(sign.GetState(2), BonusState::CanClaim) << "the day waiting is still there on the clock set back";
    sign.OnClaimed({});
  });
  Driver game({.offline = true});
  game.MoveDeviceClock(kDay);
  game.EnterLobby();
  ScrewScripts::DailySignModel& sign = AtTheScrewHome(game);
  EXPECT_EQ(sign.GetState(3), BonusState::Active) << "a second day on the day already reached";
  EXPECT_FALSE(sign.HasCanClaimReward());
  EXPECT_LE(sign.GetEntranceTime(), kDay);
  game.Skip(ToTheNextDay());
  game.Wait(2);
  EXPECT_EQ(sign.GetState(3), BonusState::CanClaim);
}

// The tile sign-in the same way: row 2, come the next day and left waiting a day more, claimed at a start on the clock
// set back a day.
TEST(DaysSetBack, TheTileSignInsRowClaimedOnAClockSetBackBringsNoSecondOnTheDayAlreadyReached) {
  const auto claim = [](Driver& game) {
    ASSERT_TRUE(DailySignModel::Instance().TryClaimBonus({}));
    game.Tap(game.WaitFor("CommonGetReward/Button"));
    game.Wait(1);
  };
  StartAndKill(0, [&](Driver& game) {
    LevelGroupSystem::Instance().SetProgressTo(GlobalConfigManager::Instance().GetNumValue("daily_sign_unlock"));
    game.Skip(ToTheNextDay());
    DailySignModel& sign = DailySignModel::Instance();
    sign.CheckOrUpdateData();
    ASSERT_EQ(sign.GetDailySignState(1), DailySignModel::Claimable);
    claim(game);
    // Row 2 comes the next day, and waits through the day after.
    for (int day = 0; day < 2; ++day) {
      game.Skip(kDay);
      sign.CheckOrUpdateData();
    }
    ASSERT_EQ(sign.GetDailySignState(2), DailySignModel::Claimable);
  });
  StartAndKill(-kDay, [&](Driver& game) {
    DailySignModel& sign = DailySignModel::Instance();
    sign.CheckOrUpdateData();
    ASSERT_EQ(sign.GetDailySignState(2), DailySignModel::Claimable) << "the row waiting is still there";
    claim(game);
  });
  Driver game({.offline = true});
  game.MoveDeviceClock(kDay);
  game.EnterLobby();
  DailySignModel& sign = DailySignModel::Instance();
  sign.CheckOrUpdateData();
  EXPECT_FALSE(sign.CheckIsHaveCanClaim()) << "a second row on the day already reached";
  game.Skip(ToTheNextDay());
  sign.CheckOrUpdateData();
  EXPECT_EQ(sign.GetDailySignState(3), DailySignModel::Claimable);
}

// The refill of lives for coins, at a tenth of its price once a day for a player who has never paid: bought so on the
// clock as it stands, it is dear at a start on the clock set back a day, and at the next with the clock put right,
// however it was bought there; cheap again the next day.
TEST(DaysSetBack, TheLivesRefillsCheapPriceBoughtOnceADayComesNotAgainOnAClockSetBackNorOnePutRight) {
  // Buys the refill of three lives lost, and says whether the window offered it at its day's discount.
  const auto buyRefill = [](Driver& game) {
    EnergyModel& lives = EnergyModel::Instance();
    UserData::Instance().AddRes(ResourceId::Coin, 100000, {});
    lives.SetEnergy(lives.MaxEnergy() - 3);
    UIBuyEnergyController::Open();
    constexpr auto kBuy = "UIBuyEnergy/Root/UIBg/BG/ButtonsGroup/BuyButton";
    game.WaitFor(kBuy);
    const bool cheap = game.Sees(std::string(kBuy) + "/Discount");
    const int price = lives.BuyEnergyCoin(), coins = UserData::Instance().GetRes(ResourceId::Coin);
    game.Tap(kBuy);
    game.Tap(game.WaitFor("CommonGetReward/Button"));
    game.WaitForGone("CommonGetReward");
    EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins - price);
    EXPECT_TRUE(lives.IsEnergyFull());
    return cheap;
  };
  StartAndKill(0, [&](Driver& game) {
    game.Skip(ToTheNextDay());
    ASSERT_TRUE(buyRefill(game)) << "the day's first refill";
  });
  StartAndKill(-kDay, [&](Driver& game) { EXPECT_FALSE(buyRefill(game)) << "a second cheap refill, a day behind"; });
  Driver game({.offline = true});
  game.MoveDeviceClock(kDay);
  game.EnterLobby();
  EXPECT_FALSE(buyRefill(game)) << "a second cheap refill, on the clock put right";
  game.Skip(ToTheNextDay());
  EXPECT_TRUE(buyRefill(game)) << "the next day's";
}

// A phone whose clock has gone back to 1970, as one's does when its battery runs flat, and no network to tell the
// time: the challenge calendar opens on its first month, names that month and offers none of its days, which have not
// come yet; nothing plays a day that has no level.
TEST(DaysSetBack, TheChallengeCalendarOnAClockBeforeItsFirstMonthShowsThatMonthAndPlaysNoDayWithoutALevel) {
  using Calendar = ActivityDailyChallengeNewManager;
  StartAndKill(0, [](Driver& game) {
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
    game.Wait(2);
  });
  Driver game({.offline = true});
  game.SetDeviceClock(DateTime::UnixEpoch().AddDays(1).AddHours(10));
  game.EnterLobby();
  game.Wait(3);
  const Calendar& calendar = Calendar::Instance();
  ASSERT_LT(Calendar::TodayKey() / 100, calendar.MinKey());
  const auto window = [] {
    return UIManager::Instance().GetOpenedWindowByPath<DailyChallengeNewMainController>(Calendar::MainUI);
  };
  // The day's popup brings it, or its entrance does once the other popups are answered.
  CloseWindowsBut(game, "DailyChallengeNewMain");
  if (!window()) game.Tap(game.WaitFor("DailyChallengeNewInlet/Entry/Button"));
  game.WaitFor("DailyChallengeNewMain/Root/e_CloseButton");
  std::set<int> months;
  for (const auto& item : window()->Items()) {
    if (NodeSearch::IsVisible(*item->OwnNode().Child("e_Root"))) months.insert(item->DateId() / 100);
  }
  EXPECT_EQ(months, std::set<int>{calendar.MinKey()}) << "the days of another month";
  EXPECT_EQ(game.TextOf("DailyChallengeNewMain/Root/Top/BG/e_TitleText"),
            Localized(fmt::format("UI_game_daily_month{}_text", calendar.MinKey() % 100)));
  for (const char* button : {"DailyChallengeNewMain/Root/e_PlayButton", "DailyChallengeNewMain/Root/e_BuyButton",
                             "DailyChallengeNewMain/Root/e_RvButton"}) {
    EXPECT_FALSE(game.Sees(button)) << button << ": "
                                    << game.TextOf("DailyChallengeNewMain/Root/e_PlayButton/e_PlayText");
  }
  EXPECT_FALSE(game.Sees("DailyChallengeNewMain/Root/Top/e_Btn_previous"));
}

}  // namespace
}  // namespace velmora
