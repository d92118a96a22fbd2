#include <gtest/gtest.h>

#include "account/login/account_manager.h"
#include "account/login/token_store.h"
#include "drive/driver.h"
#include "proto/account.pb.h"
#include "server/local_server.h"

namespace velmora {
namespace {

// A token that the server no longer takes, and nothing to refresh it with.
TEST(Login, AnExpiredTokenWithNoRefreshTokenLogsOutAndLogsInAgain) {
  Driver game;
  TokenStore stale{.token = "stale", .refreshToken = std::nullopt, .tokenExpire = "99999999999999"};
  stale.Save();
  game.EnterLobby();

  AccountManager& account = AccountManager::Instance();
  game.WaitUntil("the stale token to be given up", [&] { return account.Token() != "stale"; });
  constexpr double kLongerThanTheLoginInterval = AccountManager::AUTO_LOGIN_INTERVAL + 5;
  game.WaitUntil("a new login", [&] { return account.HasLogin(); }, kLongerThanTheLoginInterval);
  EXPECT_FALSE(account.Token().empty());
  EXPECT_FALSE(account.RefreshToken().empty());
  // It never asked to refresh with nothing.
  for (const proto::CLogin& login : game.Server().Received<proto::CLogin>())
    EXPECT_FALSE(login.refresh_token().empty() && login.checksum().empty()) << login.ShortDebugString();
}

}  // namespace
}  // namespace velmora
