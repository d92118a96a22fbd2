#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "account/consent/privacy.h"
#include "app/guide/guide_sub_system.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "app/systems/sdk_manager_pack.h"
#include "assets/version/version_manager.h"
#include "configs/global_config_manager.h"
#include "configs/rows/global_rows.h"
#include "drive/asmr_play.h"
#include "drive/driver.h"
#include "drive/node_search.h"
#include "economy/energy/energy_model.h"
#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/render/bitmap.h"
#include "engine/render/rendering.h"
#include "framework/settings/file_path_tools.h"
#include "journeys/killed_run.h"
#include "liveops/core/activities/activity_manager.h"
#include "platform/device.h"
#include "proto/others.pb.h"
#include "server/local_server.h"
#include "support/engine_test.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using testing::IsEmpty;

constexpr int kSpentCoins = 120;

StatusType Scene() { return SceneFsm::Instance().GetCurrSceneType(); }
int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }
int StartingCoins() { return GlobalConfigManager::Instance().GetNumValue("InitCoin"); }

void Reach(Driver& game, StatusType scene) {
  game.WaitUntil(EnumName(scene), [scene] { return Scene() == scene; }, 60);
}

// An earlier run of the game on this data folder, in a process of its own.
void PlayBefore(const std::function<void()>& play) {
  ASSERT_EXIT((play(), _exit(EngineErrors::Count())), testing::ExitedWithCode(0), "");
}

void PlayBefore(const DriveOptions& options = {}) {
  PlayBefore([&] {
    Driver game(options);
    game.EnterLobby();
    UserData::Instance().CosumeRes(ResourceId::Coin, kSpentCoins, {});
  });
}

struct Network {
  const char* name;
  DriveOptions options;

  friend void PrintTo(const Network& network, std::ostream* out) { *out << network.name; }
};

class StartUpWith : public EngineTest, public testing::WithParamInterface<Network> {};

TEST_P(StartUpWith, ACleanStartReachesTheLobbyWithTheStartingGoods) {
  std::string log;
  const Log::Listener listener([&](LogLevel, std::string_view line) { log += line; });
  Driver game(GetParam().options);
  game.Launch();
  game.Tap("PrivacyPolicy/AgreeButton", 60);
  Reach(game, StatusType::Home);
  game.Wait(1);

  EXPECT_GT(Coins(), 0);
  EXPECT_EQ(Coins(), StartingCoins());
  EXPECT_TRUE(EnergyModel::Instance().IsEnergyFull());
  for (const auto& boost : GlobalConfigManager::Instance().GetTableBoosts()) {
    if (boost->initAmount > 0)
      EXPECT_EQ(UserData::Instance().GetRes(ResourceId{boost->id}), boost->initAmount) << boost->id;
  }
  EXPECT_FALSE(game.Sees("UILogin") || game.Sees("UILoading"));
  EXPECT_TRUE(UIRoot::Instance().EnableEventSystem());

  ASSERT_EQ(SDKManagerPack::Instance().AdvertisingId, game.Phone().info.advertisingId);
  EXPECT_EQ(log.find(game.Phone().info.advertisingId), log.npos);
}

TEST_P(StartUpWith, ARestartGrantsNothingAgain) {
  PlayBefore(GetParam().options);
  const DriveOptions& network = GetParam().options;
  Driver game(network);
  game.Launch();
  // The terms are accepted already. With the network up and nobody answering, the player goes on offline.
  if (!network.server && !network.offline) game.Tap("UIPopupNotice/ButtonReturn", 60);
  Reach(game, StatusType::Home);
  game.Wait(1);
  EXPECT_FALSE(game.Sees("PrivacyPolicy"));
  EXPECT_EQ(Coins(), StartingCoins() - kSpentCoins);
}

INSTANTIATE_TEST_SUITE_P(, StartUpWith,
                         testing::Values(Network{"TheServer", {}}, Network{"NoServer", {.server = false}},
                                         Network{"NoNetwork", {.offline = true}}),
                         [](const auto& info) { return info.param.name; });

using StartUp = EngineTest;

// The server wants a newer app, and this start waits for its answer.
void LaunchOutdated(Driver& game, bool forced) {
  const auto reply = std::make_shared<proto::SGetConfig>();
  reply->mutable_config()->set_json(fmt::format(R"({{"google": 999999, "force": {{"google": {}}}}})", forced));
  game.Server().Expect("CGetConfig", {.reply = reply, .times = 10});
  Preferences::SetFloat("CheckAppVersionWaitTime", 5);
  game.Launch();
  game.WaitFor("UIPopupNotice");
}

TEST_F(StartUp, ASuggestedUpdateMayBeDeclined) {
  PlayBefore();
  Driver game;
  LaunchOutdated(game, /*forced=*/false);
  game.Tap("UIPopupNotice/ButtonClose");
  Reach(game, StatusType::Home);
}

TEST_F(StartUp, AForcedUpdateStopsTheLoading) {
  PlayBefore();
  Driver game;
  LaunchOutdated(game, /*forced=*/true);
  EXPECT_FALSE(game.Sees("UIPopupNotice/ButtonClose"));
  game.Tap("UIPopupNotice/ButtonNew");
  game.Wait(5);
  EXPECT_EQ(Scene(), StatusType::Loading);
}

TEST_F(StartUp, AChangedBundleIsDownloadedOnceTheServerIsBack) {
  const std::string bundle = "prefabs/uigame.ab";
  PlayBefore();
  const VersionInfoPtr saved = VersionManager::LoadVersionFileInDownloadPath();
  AssetBundleInfo& entry = saved->GetVersionItemInfo("UI")->AssetBundles[bundle];
  const std::string file = FilePathTools::GetBundleLoadPath(bundle);
  const std::string current = Files::Read(file);
  entry.HashString = entry.Md5 = "older";
  Files::Write(FilePathTools::GetBundleLoadPath(VersionManager::kVersionFileName), saved->ToText());
  Files::Write(file, "an older bundle");

  Driver game;
  game.Server().Expect(VersionManager::RemoteVersionFileName(), {.httpStatus = 503, .times = 3});
  game.Launch();
  game.Tap("UIPopupNotice/=Retry", 20);
  Reach(game, StatusType::Home);
  EXPECT_TRUE(Files::Read(file) == current);
}

// The list's answer and the home's arrival both ask for the activities' files: each comes from the server once, and
// every run of the tile game's activities that the list names has its files.
TEST_F(StartUp, AFirstStartFetchesEachActivitysFileOnce) {
  Driver game;
  game.Launch();
  game.Tap("PrivacyPolicy/AgreeButton", 60);
  Reach(game, StatusType::Home);
  const auto tileRunsWithoutFiles = [&] {
    std::vector<std::string> missing;
    for (const ListedActivityRun& run : game.Server().ListedRuns()) {
      if (ActivityManager::Instance().Find(run.type) &&
          !ActivityManager::Instance().IsActivityResourcesDownloaded(run.id))
        missing.push_back(run.id);
    }
    return missing;
  };
  game.WaitUntil("the activities' files", [&] { return tileRunsWithoutFiles().empty(); }, 60);
  game.Wait(5);

  std::map<std::string, int> fetched;
  for (const LocalServer::Request& request : game.Server().Received(".ab")) {
    if (request.method == "GET" && request.name.find("/activities/") != std::string::npos) ++fetched[request.name];
  }
  std::vector<std::string> again;
  for (const auto& [name, times] : fetched) {
    if (times > 1) again.push_back(fmt::format("{} {} times", name, times));
  }
  EXPECT_GT(fetched.size(), 10u);
  EXPECT_THAT(again, IsEmpty());
  EXPECT_THAT(tileRunsWithoutFiles(), IsEmpty());
}

TEST_F(StartUp, GoingOnOfflineStillAsksForConsent) {
  PlayBefore();
  Driver game({.server = false});
  Preferences::DeleteKey(PrivacyModel::kConsentKey);
  game.Launch();
  game.Tap("UIPopupNotice/=OK", 60);
  game.Wait(3);
  EXPECT_EQ(Scene(), StatusType::Loading);
  game.Tap("PrivacyPolicy/AgreeButton");
  Reach(game, StatusType::Home);
}

// Where the law asks for it, the ad network's consent form comes up over the game's terms window: it reads alone, with
// nothing of the terms window showing around it, such as its "Welcome!" ribbon above the form as if it were the
// form's title. Once answered, the terms window is there to accept.
TEST_F(StartUp, TheAdConsentFormShowsAloneOverTheTerms) {
  Driver game({.locale = "de-DE"});
  game.Launch();
  game.WaitFor("SimulatedConsent/ButtonAccept", 60);
  game.Wait(1);
  ASSERT_TRUE(game.Sees("PrivacyPolicy/AgreeButton"));
  const Ref<Node> ribbon = game.Find("PrivacyPolicy/Ribbon");
  ASSERT_TRUE(ribbon);
  const Bitmap screen = Rendering::Screenshot();
  const Color32 corner = screen.At(2, 2);
  // The ribbon, above the form and its mark, which hangs from the form's top edge.
  const Rect area = NodeSearch::ScreenArea(*ribbon);
  const float formTop = NodeSearch::ScreenArea(*game.Find("SimulatedConsent/Root")).YMax() + 30;
  ASSERT_GT(area.YMax(), formTop) << "the ribbon lies behind the form";
  int showing = 0;
  for (int row = std::max(0, static_cast<int>(screen.height - area.YMax()));
       row < std::min(screen.height, static_cast<int>(screen.height - std::max(area.y, formTop))); ++row) {
    for (int column = std::max(0, static_cast<int>(area.x)); column < std::min(screen.width, int(area.XMax()));
         ++column) {
      const Color32 pixel = screen.At(column, row);
      constexpr int kSeen = 12;
      showing +=
          std::max({std::abs(pixel.r - corner.r), std::abs(pixel.g - corner.g), std::abs(pixel.b - corner.b)}) > kSeen;
    }
  }
  EXPECT_EQ(showing, 0) << "pixels of the terms window's ribbon show around the consent form";
  game.Tap("SimulatedConsent/ButtonAccept");
  game.WaitForGone("SimulatedConsent");
  game.Tap("PrivacyPolicy/AgreeButton");
  Reach(game, StatusType::Home);
}

// The player stops between two guides: the next one shows again, and only that one.
TEST_F(StartUp, GuidesFollowedOnceAreNotShownAfterARestart) {
  using enum GuideTargetType;
  GuideSubSystem* guides = nullptr;
  const auto follow = [&](Driver& game, GuideTargetType target) {
    game.WaitFor("UIGuideNPC", 60);
    game.Tap(guides->GetTarget(target));
    game.WaitForGone("UIGuideNPC");
  };
  PlayBefore([&] {
    Driver game;
    game.Launch();
    game.Tap("PrivacyPolicy/AgreeButton", 60);
    guides = &GuideSubSystem::Instance();
    follow(game, AsmrEnter);
    PassAsmrIntro(game);
    follow(game, AsmrPlay);
    PlayAsmrLevelHome(game);
    follow(game, Deco1);
    follow(game, BuyNode);
    game.WaitFor("UIGuideNPC");
  });
  Driver game;
  game.Launch();
  Reach(game, StatusType::Home);
  game.WaitFor("UIGuideNPC", 10);
  guides = &GuideSubSystem::Instance();
  EXPECT_TRUE(guides->isFinished(GuideTrigger::AsmrEnter));
  EXPECT_TRUE(guides->isFinished(GuideTrigger::Deco1));
  EXPECT_TRUE(guides->isFinished(GuideTrigger::BuyNode));
  for (const int seen : {1, 2}) EXPECT_FALSE(guides->CurPropSkillsGuideIsSameWithMe(seen)) << seen;
  // The lobby opens on its home view, so the way back to it is not shown.
  follow(game, ThreeHomeBtn_Tile);
}

// A game ended in the care home's first visit, its intro seen and its first level not yet begun, takes the guides up
// there: the next start leads to the care button again, not on to decorating with the first friend not cared for.
TEST_F(StartUp, AKillBeforeTheFirstCareLevelLeadsToTheCareHomeAgain) {
  using enum GuideTrigger;
  const auto shown = [] {
    const auto& row = GuideSubSystem::Instance().Current();
    return row ? row->triggerPosition : -1;
  };
  PlayAndKill(
      [&](Driver& game) {
        game.Launch();
        game.Tap("PrivacyPolicy/AgreeButton", 60);
        game.WaitFor("UIGuideNPC", 60);
        ASSERT_EQ(shown(), static_cast<int>(AsmrEnter));
        game.Tap(GuideSubSystem::Instance().GetTarget(GuideTargetType::AsmrEnter));
        PassAsmrIntro(game);
        ASSERT_EQ(shown(), static_cast<int>(AsmrPlay));
        // Whatever the game wrote by now is on the disk when it dies.
        StorageManager::Instance().SaveToLocal();
        Preferences::Save();
      },
      [](Driver&) {});

  Driver game;
  game.Launch();
  Reach(game, StatusType::Home);
  game.WaitFor("UIGuideNPC", 60);
  GuideSubSystem& guides = GuideSubSystem::Instance();
  ASSERT_EQ(shown(), static_cast<int>(AsmrEnter));
  EXPECT_EQ(lobby->View(), LobbyView::Home);
  game.Tap(guides.GetTarget(GuideTargetType::AsmrEnter));
  PassAsmrIntro(game);
  ASSERT_EQ(shown(), static_cast<int>(AsmrPlay));
  game.Tap(guides.GetTarget(GuideTargetType::AsmrPlay));
  PlayAsmrLevelHome(game);
  EXPECT_TRUE(guides.isFinished(AsmrEnter));
  EXPECT_TRUE(guides.isFinished(AsmrPlay));
  game.WaitFor("UIGuideNPC", Driver::kPatience);
  EXPECT_EQ(shown(), static_cast<int>(Deco1));
}

TEST_F(StartUp, AReturnToTheLoginWindowLoadsAgainAndGivesInputBack) {
  Driver game;
  game.EnterLobby();
  SceneFsm::Instance().BackHome({false});
  Reach(game, StatusType::BackHome);
  ASSERT_FALSE(UIRoot::Instance().EnableEventSystem());

  SceneFsm::Instance().BackToLogin();
  game.WaitFor("UILogin");
  EXPECT_TRUE(UIRoot::Instance().EnableEventSystem());
  Reach(game, StatusType::Home);
  EXPECT_TRUE(SceneFsm::Instance().ClientInited);
  EXPECT_EQ(Coins(), StartingCoins());
}

}  // namespace
}  // namespace velmora
