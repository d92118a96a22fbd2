/*
 * Runs the game's own asset check through its interface, once on whole content and once with a
 * bundle that the server refuses, and reads the verdict from the text that the check puts on
 * screen.
 */
#include <gmock/gmock.h>

#include "drive/driver.h"
#include "engine/layout/layout.h"
#include "server/local_server.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using testing::HasSubstr;

std::string LogOfCheck(Driver& game) {
  constexpr int kSequences = 3, kTapsEach = 5;
  Assets::Find<Layout>("/Android/EnterAssetCheck")->Instantiate(UIRoot::Instance().mRoot);
  // Three rounds of five taps on either side make 15 pairs. The check must still be unseen before
  // each pair, so a shorter sequence that opened it would fail here.
  for (int i = 0; i < kSequences * kTapsEach; ++i) {
    EXPECT_FALSE(game.Sees("AssetCheck"));
    game.Tap("EnterAssetCheck/Left");
    game.Tap("EnterAssetCheck/Right");
  }
  const auto log = [&] { return game.TextOf("AssetCheck/Content"); };
  game.WaitUntil("the result", [&] { return log().find("!!!") != std::string::npos; }, 120);
  return log();
}

TEST(AssetCheck, FindsAllTheGamesContentSound) {
  Driver game;
  game.StartInterface();
  EXPECT_THAT(LogOfCheck(game), HasSubstr("success!!!"));
}

TEST(AssetCheck, EndsWhenADownloadFails) {
  Driver game;
  game.StartInterface();
  game.Server().Expect("/economy.ab", {.httpStatus = 404, .times = 4});
  EXPECT_THAT(LogOfCheck(game), testing::AllOf(HasSubstr("can not download"), HasSubstr("fail!!!")));
}

}  // namespace
}  // namespace velmora
