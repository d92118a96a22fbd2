/*
 * Checks that the tester option exists only in a debug build, then compares a player's start with
 * a tester's: the tools, the release flag and a login that goes through.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "account/login/account_manager.h"
#include "debug/debug_tools.h"
#include "drive/driver.h"
#include "framework/settings/configuration_controller.h"
#include "main/tester_option.h"

namespace velmora {
namespace {

bool ParsesTester(bool debugBuild) {
  CLI::App app;
  bool tester = false;
  AddTesterOption(app, tester, debugBuild);
  const char* argv[] = {"velmora", "--tester"};
  app.parse(2, argv);
  return tester;
}

TEST(TesterOption, OnlyADebugBuildAcceptsIt) {
  EXPECT_TRUE(ParsesTester(/*debugBuild=*/true));
  // CLI11 throws ExtrasError for arguments it doesn't know, so the option is absent here, not
  // merely ignored.
  EXPECT_THROW(ParsesTester(/*debugBuild=*/false), CLI::ExtrasError);
}

TEST(TesterBuild, APlayersStartShowsNoTools) {
  Driver game;
  game.EnterLobby();
  EXPECT_FALSE(DebugTools::Overlay());
  EXPECT_FALSE(game.Sees("DebugOverlay/Trigger"));
  EXPECT_TRUE(ConfigurationController::Instance().IsRelease());
  EXPECT_TRUE(game.StepUntil([] { return AccountManager::Instance().HasLogin(); }));
}

TEST(TesterBuild, ATestersStartShowsTheTriggerOnTheBetaServers) {
  Driver game({.tester = true});
  game.EnterLobby();
  ASSERT_TRUE(DebugTools::Overlay());
  EXPECT_TRUE(game.CanTap("DebugOverlay/Trigger"));
  EXPECT_FALSE(ConfigurationController::Instance().IsRelease());
  // The login went through, so the server spoke the beta secret.
  EXPECT_TRUE(game.StepUntil([] { return AccountManager::Instance().HasLogin(); }));
}

}  // namespace
}  // namespace velmora
