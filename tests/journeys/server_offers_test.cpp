#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "configs/global_config_manager.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/data/preferences.h"
#include "proto/coupon.pb.h"
#include "server/local_server.h"
#include "services/deep_link_model.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

using ServerOffers = EngineTest;

// A run of the game in a process of its own. A failure in it fails the test.
void PlayBefore(const std::function<void()>& play) {
  const auto run = [&] {
    UseOwnDataFolder();
    play();
    _exit(EngineErrors::Count() + testing::Test::HasFailure());
  };
  ASSERT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST_F(ServerOffers, ACouponLinkAtTheFirstStartPaysOutOnArrival) {
  constexpr int kCouponCoins = 200;
  Driver game({.deepLink = "velmora://open?route=coupon&couponId=WELCOMEHOME"});
  game.EnterLobby();
  game.WaitFor("CommonGetReward");

  // In the wallet before the window is answered, since the coupon is no longer kept.
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin),
            GlobalConfigManager::Instance().GetNumValue("InitCoin") + kCouponCoins);
  EXPECT_TRUE(DeepLinkModel::Instance().CouponList().empty());
  EXPECT_FALSE(Preferences::HasKey(DeepLinkModel::kQueryKey));
  EXPECT_EQ(game.Server().Received("CClaimCoupon").size(), 1u);

  game.Tap("CommonGetReward/Button");
  game.WaitForGone("CommonGetReward");
}

// A start that ended while the coupon's coins flew to their bar leaves the next start in the same process nothing to
// wait for: its own coupon arrives.
TEST_F(ServerOffers, ACouponArrivesAtAStartAfterOneThatEndedInItsFlight) {
  constexpr auto kLink = "velmora://open?route=coupon&couponId=WELCOMEHOME";
  {
    Driver game({.deepLink = kLink});
    game.EnterLobby();
    game.Tap(game.WaitFor("CommonGetReward/Button"));
  }
  Driver game({.data = Files::DataFolder() / "next", .deepLink = kLink});
  game.EnterLobby();
  game.WaitFor("CommonGetReward");
  EXPECT_TRUE(DeepLinkModel::Instance().CouponList().empty());
}

// The server names its coupon by a text of the game's, which reads in the player's language.
TEST_F(ServerOffers, ACouponsTitleIsInThePlayersLanguage) {
  Driver game({.locale = "de", .deepLink = "velmora://open?route=coupon&couponId=WELCOMEHOME"});
  game.EnterLobby();
  game.WaitFor("CommonGetReward");
  EXPECT_EQ(game.TextOf("CommonGetReward/TitleText"), "Willkommen zu Hause");
}

// Bytes that are no UTF-8 reach no message as they stand: it would fail to be written.
TEST_F(ServerOffers, ALinkWithBytesThatAreNoTextIsMadeText) {
  Driver game({.deepLink = "velmora://open\xFF?route=coupon&couponId=WELCOME%FFHOME\xC3"});
  game.EnterLobby();
  game.Wait(2);
  const auto claims = game.Server().Received<proto::CClaimCoupon>();
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_TRUE(Utf8::IsValid(claims.front().coupon_id())) << claims.front().coupon_id();
  EXPECT_EQ(claims.front().coupon_id(), "WELCOME%FFHOME\uFFFD");
}

// A coupon link that gives nothing says why, once the lobby can show it.
TEST_F(ServerOffers, ACouponLinkThatGivesNothingSaysWhy) {
  const struct {
    const char* coupon;
    std::optional<ErrorCode> refusal;
    const char* told;
  } cases[] = {{"NOSUCHCOUPON", std::nullopt, "UI_coupon_invalid"},
               {"WELCOMEHOME", ErrorCode::CouponAlreadyClaimedError, "UI_coupon_used"}};
  for (const auto& [coupon, refusal, told] : cases) {
    PlayBefore([&] {
      Driver game({.deepLink = fmt::format("velmora://open?route=coupon&couponId={}", coupon)});
      if (refusal) game.Server().Expect("CClaimCoupon", {.error = *refusal});
      game.EnterLobby();
      game.WaitFor("UIPopupNotice/MiddleGroup/TextHint");
      EXPECT_EQ(game.TextOf("UIPopupNotice/MiddleGroup/TextHint"), Localized(told)) << coupon;
      EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), GlobalConfigManager::Instance().GetNumValue("InitCoin"));
    });
  }
}

TEST_F(ServerOffers, TheLoginBringsTheServersTestGroups) {
  Driver game;
  game.EnterLobby();
  game.Wait(1);
  EXPECT_EQ(StorageManager::GetStorage<StorageCommon>()->Abtests().ValueOr("GlobalABTest"), "1");
}

}  // namespace
}  // namespace velmora
