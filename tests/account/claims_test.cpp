#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "account/mail/mail_data_model.h"
#include "app/scenes/scene_fsm.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/tm_lobby.h"
#include "economy/wallet/user_data.h"
#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/net/http_client.h"
#include "framework/events/sdk_events.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_paths.h"
#include "network/kept_claims.h"
#include "server/local_server.h"
#include "services/deep_link_model.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

// How the answer to a claim fails after the server has given what was claimed.
enum class Loss {
  // The connection breaks half-way through the answer.
  Cut,
  // The answer comes, but cannot be read.
  Garbled,
  // The answer comes as a success, but holds nothing of what was claimed, as one spoilt on the way.
  Empty,
  // The game is killed once the answer has come, before it is read.
  Killed,
};

// A route that gives what the server keeps, from the files that the local server ships.
struct ClaimRoute {
  const char* name;
  const char* request;
  const char* kind;
  int coins;
  // Claims, and runs the callback once the claim has been answered, or at once for none.
  void (*claim)(Action<> answered);
  // Where the game sends again the claims that a lost answer left.
  void (*sendKept)();
};

const ClaimRoute kMail{"Mail",
                       "CClaimMail",
                       "mail",
                       100,
                       [](Action<> answered) { MailDataModel::Instance().ClaimMail("welcome", std::move(answered)); },
                       [] { MailDataModel::Instance().RequestMailList(); }};
const ClaimRoute kCoupon{"Coupon",
                         "CClaimCoupon",
                         "coupon",
                         200,
                         [](Action<>) {
                           DeepLinkModel::Instance().OnWorking(DeepLinkEvent().Data(
                               CommonUtils::ParseQueryString("route=coupon&couponId=WELCOMEHOME")));
                         },
                         [] { DeepLinkModel::Instance().TryClaimCoupon(); }};

struct ClaimCase {
  const ClaimRoute* route;
  Loss loss;
  const char* name;
};

// The coins before the claim, kept for the start after it.
std::filesystem::path CoinsFile() { return TestFolder() / "coins before"; }

// A run of the game on this data folder in a process of its own, ended as the case says. A failure in it fails the
// test.
void PlayBefore(const std::function<void()>& play) {
  const auto run = [&] {
    play();
    _exit(EngineErrors::Count() + testing::Test::HasFailure());
  };
  ASSERT_EXIT(run(), testing::ExitedWithCode(0), "");
}

class LostClaimAnswer : public testing::TestWithParam<ClaimCase> {
 protected:
  static void ClaimAndLoseTheAnswer(const ClaimRoute& route, Loss loss) {
    Driver game;
    game.EnterLobby();
    if (&route == &kMail) {
      game.WaitUntil("the welcome mail", [] { return MailDataModel::Instance().Mails().Find("welcome") != nullptr; });
    }
    const int before = Coins();
    Files::Write(CoinsFile(), std::to_string(before));
    if (loss == Loss::Cut) game.Server().Expect(route.request, {.cut = true});
    if (loss == Loss::Garbled) game.Server().Expect(route.request, {.rawBody = "not an answer"});
    if (loss == Loss::Empty) game.Server().Expect(route.request, {.rawBody = ""});

    bool answered = false;
    route.claim([&] { answered = true; });
    if (loss == Loss::Killed) {
      // The answer is in, and no frame has read it.
      ASSERT_TRUE(Http::WaitUntilIdle(10));
      ASSERT_EQ(game.Server().Received(route.request).size(), 1u);
      _exit(EngineErrors::Count() + testing::Test::HasFailure());
    }
    game.WaitUntil("the claim to be sent", [&] { return !game.Server().Received(route.request).empty(); });
    game.Wait(2);
    if (&route == &kMail) EXPECT_TRUE(answered);
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(game.Server().Received(route.request).size(), 1u);
    Preferences::Close();
  }
};

// A claim that the server took but whose answer the game never read is sent again at the next start, and what it
// claimed is given then, once.
TEST_P(LostClaimAnswer, IsGivenOnceAtTheNextStart) {
  const ClaimRoute& route = *GetParam().route;
  PlayBefore([&] { ClaimAndLoseTheAnswer(route, GetParam().loss); });
  const int before = std::stoi(Files::Read(CoinsFile()));

  {
    Driver game;
    game.EnterLobby();
    // A coupon is given on the way home.
    SceneFsm::Instance().BackHome({false});
    game.WaitUntil("the claimed coins", [&] {
      if (game.CanTap("CommonGetReward/Button")) game.Tap("CommonGetReward/Button");
      return Coins() >= before + route.coins;
    });
    SceneFsm::Instance().BackHome({false});
    game.Wait(5);
    EXPECT_EQ(Coins(), before + route.coins);
    EXPECT_EQ(game.Server().Received(route.request).size(), 1u) << "sent again in this start";
    game.WaitForTheSave();
  }
  Preferences::Close();
  EXPECT_TRUE(KeptClaims::Of(route.kind).empty());
  EXPECT_TRUE(DeepLinkModel::Instance().CouponList().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Account, LostClaimAnswer,
    testing::Values(ClaimCase{&kMail, Loss::Cut, "MailCut"}, ClaimCase{&kMail, Loss::Garbled, "MailGarbled"},
                    ClaimCase{&kMail, Loss::Empty, "MailEmpty"}, ClaimCase{&kMail, Loss::Killed, "MailKilled"},
                    ClaimCase{&kCoupon, Loss::Cut, "CouponCut"}, ClaimCase{&kCoupon, Loss::Garbled, "CouponGarbled"},
                    ClaimCase{&kCoupon, Loss::Empty, "CouponEmpty"}, ClaimCase{&kCoupon, Loss::Killed, "CouponKilled"}),
    [](const auto& info) { return info.param.name; });

// A coupon claimed in one start and not given there is given at the next, in whichever game's home it opens.
class ClaimedCouponAtTheNextStart : public testing::TestWithParam<const char*> {};

TEST_P(ClaimedCouponAtTheNextStart, IsGivenOnceInTheHomeThatItOpensIn) {
  constexpr int kLateLevel = 25;
  PlayBefore([] {
    Driver game;
    game.EnterLobby();
    LevelGroupSystem::Instance().DebugJumpLevel(kLateLevel);
    game.WaitForTheSave();
    Preferences::Close();
  });
  const char* tab = GetParam();
  PlayBefore([tab] {
    Driver game;
    game.EnterLobby();
    Files::Write(CoinsFile(), std::to_string(Coins()));
    // Followed while the lobby stands: it is given on the way home, which does not come in this start.
    kCoupon.claim({});
    game.WaitUntil("the coupon claimed", [] { return !DeepLinkModel::Instance().CouponList().empty(); });
    game.Wait(1.5);
    CloseWindowsBut(game);
    if (tab != LobbyPaths::kTileTab) game.Tap(tab, Driver::kPatience);
    game.Wait(2);
    game.WaitForTheSave();
    Preferences::Close();
  });
  const int before = std::stoi(Files::Read(CoinsFile()));

  Driver game;
  game.EnterLobby();
  game.Tap("CommonGetReward/Button", Driver::kPatience);
  game.WaitUntil("the coupon's coins", [&] { return Coins() == before + kCoupon.coins; });
  game.Wait(3);
  EXPECT_EQ(Coins(), before + kCoupon.coins);
  EXPECT_TRUE(DeepLinkModel::Instance().CouponList().empty());
}

INSTANTIATE_TEST_SUITE_P(Account, ClaimedCouponAtTheNextStart,
                         testing::Values(LobbyPaths::kTileTab, LobbyPaths::kScrewTab, LobbyPaths::kTripleMatchTab),
                         [](const auto& info) { return std::string(std::string_view(info.param).substr(24)); });

// A coupon claimed while the 3D lobby stands is given on the way back to it from a level, as on the way back to the
// other games' homes, not only at the next start.
TEST(ClaimedCouponOnTheWayHome, IsGivenOnceOnComingBackFromA3DLevel) {
  constexpr int kLevel = 12;
  Driver game;
  game.EnterLobby();
  TMatchLobby::Enter(game, kLevel);
  kCoupon.claim({});
  game.WaitUntil("the coupon claimed", [] { return !DeepLinkModel::Instance().CouponList().empty(); });
  const int before = Coins();

  TMatchLobby::StartALevel(game);
  // The coupon's window lies over the lobby's own offers.
  TMatchLobby::GiveUp(game);
  game.Tap("CommonGetReward/Button", Driver::kPatience);
  game.WaitUntil("the coupon's coins", [&] { return Coins() == before + kCoupon.coins; });
  game.Wait(3);
  EXPECT_EQ(Coins(), before + kCoupon.coins);
  EXPECT_TRUE(DeepLinkModel::Instance().CouponList().empty());
}

// While the saved game cannot be written, what a claim brings could not be kept: the claim waits, unsent, and the
// player hears why nothing came.
class ClaimWhileSavesFail : public testing::TestWithParam<const ClaimRoute*> {};

TEST_P(ClaimWhileSavesFail, IsSentOnlyOnceASaveReachesTheDiskAgain) {
  const ClaimRoute& route = *GetParam();
  // The store opened below goes through the fault layer.
  Faults::SetDisk(Faults::Disk::Sound);
  Driver game;
  game.EnterLobby();
  game.WaitUntil("the welcome mail", [] { return MailDataModel::Instance().Mails().Find("welcome") != nullptr; });
  const int before = Coins();

  Faults::SetDisk(Faults::Disk::Full);
  UserData::Instance().AddRes(ResourceId::Key, 1, {});
  game.WaitUntil("a save to fail", Preferences::SavesAreFailing);
  // The player has read why and closed the window; the claim says it again, as a shop's button does.
  game.Tap(game.WaitFor("UIPopupCannotSave/ButtonOk"));
  game.WaitForGone("UIPopupCannotSave");
  bool answered = false;
  route.claim([&] { answered = true; });
  game.WaitFor("UIPopupCannotSave/Reason");
  EXPECT_EQ(game.TextOf("UIPopupCannotSave/Reason"), Localized("UI_cannot_save_NoSpace"));
  // This claim never reached the disk, so it is not one to send again.
  route.sendKept();
  game.Wait(2);
  if (&route == &kMail) EXPECT_TRUE(answered);
  EXPECT_TRUE(game.Server().Received(route.request).empty());
  EXPECT_EQ(Coins(), before);

  Faults::SetDisk(Faults::Disk::Sound);
  game.WaitUntil("a save to reach the disk", [] { return !Preferences::SavesAreFailing(); });
  route.claim([] {});
  // A coupon is given on the way home.
  SceneFsm::Instance().BackHome({false});
  game.WaitUntil("the claimed coins", [&] {
    if (game.CanTap("CommonGetReward/Button")) game.Tap("CommonGetReward/Button");
    return Coins() == before + route.coins;
  });
  EXPECT_EQ(game.Server().Received(route.request).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Account, ClaimWhileSavesFail, testing::Values(&kMail, &kCoupon),
                         [](const auto& info) { return info.param->name; });

}  // namespace
}  // namespace velmora
