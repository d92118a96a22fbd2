#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>

#include "drive/ads.h"
#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "engine/input/touch_hold.h"
#include "engine/scene/engine.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/header_bidder.h"
#include "platform/ads/web_view.h"
#include "proto/ua_platform_api.pb.h"
#include "sdk/ads/inhouse/ua_creative_cache.h"
#include "sdk/ads/inhouse/ua_plugin.h"
#include "sdk/ads/inhouse/ua_sdk.h"
#include "sdk/ads/inhouse/ua_sdk_callbacks.h"
#include "sdk/services_test.h"
#include "support/engine_test.h"
#include "support/kept_slots.h"

namespace velmora::Nexlet {
namespace {

using Results = std::vector<AdResult>;
using enum AdResult;

class Mediation : public ServicesTest {
 protected:
  void Play() {
    Ads().PlayReward([this](AdResult result) { results.push_back(result); }, "placement");
  }
  void WaitForVideo() {
    game.WaitUntil("a video", [] { return Ads().IsRewardReady(); }, 60);
  }

  DesktopAdNetwork& network = adNetwork.StandIn();
  // The network lasts the process: what a test scripts is put back for the next.
  Kept<DesktopAdNetwork::Viewer> keptViewer{network.viewer};
  Kept<bool> keptFills{network.fills};
  Kept<bool> keptDisplays{network.displays};
  Results results;
};

class OutsideAds : public Mediation {
 protected:
  OutsideAds() { Answer<proto::SGetAdvertisementSplitter>("CGetAdvertisementSplitter", "rate: 0"); }
};

TEST_F(OutsideAds, APlayedAdIsReportedAndReplacedAndOnlyTheFirstLoadIsBidFor) {
  network.viewer = DesktopAdNetwork::Viewer::WatchesToTheEnd;
  Start();
  WaitForVideo();
  Play();
  game.Wait(2);
  EXPECT_EQ(results, Results{Completed});
  EXPECT_TRUE(Ads().IsRewardReady());
  EXPECT_EQ(attribution->adRevenues.at(0).placement, "placement");
  const auto choice = Attributed("local-ad-choice").at(0).partnerParameters;
  EXPECT_EQ(choice.at("name"), "MAX");
  EXPECT_EQ(choice.at("instance_id"), Attributed("local-ad-impression").at(0).partnerParameters.at("instance_id"));
  EXPECT_EQ(std::ranges::count(headerBidder.StandIn().requests, "local-rewarded-slot", &HeaderBidder::Request::slotId),
            1);
}

TEST_F(OutsideAds, TheFifthDiscardInARowIsOverruled) {
  Answer<proto::SGetAdvertisementBidding>("CGetAdvertisementBidding", "is_discard: true");
  Answer<proto::SGetAdvertisementBiddingSetting>("CGetAdvertisementBiddingSetting", "is_open: true reload_delay: 500");
  Start();
  WaitForVideo();
  const auto queries = game.Server().Received<proto::CGetAdvertisementBidding>();
  EXPECT_EQ(std::ranges::count(queries, proto::RewardedVideoAd, &proto::CGetAdvertisementBidding::ad_format), 5);
}

TEST_F(OutsideAds, AnAdThatCannotStartFailsOnceAndGivesTheBannerBack) {
  Start();
  Play();
  game.Wait(2);
  Ads().ShowBanner();
  game.WaitFor("SimulatedBanner");
  network.displays = false;
  Play();
  game.Wait(2);
  Ads().DisablePlugin(Constants::MAX);
  Play();
  game.Wait(1);

  EXPECT_EQ(results, (Results{Failed, Failed, Failed}));
  EXPECT_TRUE(game.Sees("SimulatedBanner"));
  EXPECT_EQ(AppEvents("AdImpression"), 0);
  EXPECT_EQ(Ads().GetAdsPlayedCount(Constants::MAX, AD_Type::RewardVideo), 0);
  // The providers last the process.
  Ads().EnablePlugin(Constants::MAX);
}

// A popup that dims the game lays its shade over everything, and no shade may lie over an ad: the banner is put away
// while one shows and comes back after it, unless the game hid it meanwhile. It was drawn, undimmed, over the shade.
TEST_F(OutsideAds, TheBannerStepsAsideWhileAPopupShadesTheGame) {
  Start();
  game.Wait(2);
  ASSERT_FALSE(ModalShade::AnyShows());
  Ads().ShowBanner();
  game.WaitFor("SimulatedBanner/View");
  const Ref<Node> popup = Node::Create("Popup");
  popup->Add<ModalShade>();
  game.Wait(0.2);
  EXPECT_FALSE(game.Sees("SimulatedBanner/View")) << "the banner shows over the shade";
  popup->SetActive(false);
  game.Wait(0.2);
  EXPECT_TRUE(game.Sees("SimulatedBanner/View"));

  // Asked for while a shade shows, it waits for the shade to go.
  Ads().HideBanner();
  popup->SetActive(true);
  Ads().ShowBanner();
  game.Wait(0.2);
  EXPECT_FALSE(game.Sees("SimulatedBanner/View"));
  popup->SetActive(false);
  game.Wait(0.2);
  EXPECT_TRUE(game.Sees("SimulatedBanner/View"));

  // Hidden by the game under the shade, it stays hidden after it.
  popup->SetActive(true);
  game.Wait(0.2);
  Ads().HideBanner();
  Destroy(popup);
  game.Wait(0.2);
  EXPECT_FALSE(game.Sees("SimulatedBanner/View"));
}

class InHouseAds : public Mediation {
 protected:
  InHouseAds() {
    network.fills = false;
    Answer<proto::SGetAdvertisementSplitter>("CGetAdvertisementSplitter", "rate: 2");
    // The ads are set up once a process, and put the player's page in the data folder of that time: an earlier test's.
    UA::UaCreativeCache::SetupTemplates();
  }
};

TEST_F(InHouseAds, EachKindOfCreativePlaysAndKeepsStoreLinksOutOfTheView) {
  Start();
  for (const char* title : {"Velmora Games", "Moon Bakery", "Pearl Reef"}) {
    WaitForVideo();
    Play();
    game.WaitFor("SimulatedAd/Page/Title");
    EXPECT_EQ(game.TextOf("SimulatedAd/Page/Title"), title);
    EXPECT_NE(game.Sees("SimulatedAd/Video"), title == std::string("Moon Bakery"));
    game.Tap("SimulatedAd/ButtonVisit");
    game.Tap("SimulatedStorePage/ButtonAccept");
    game.Tap("SimulatedAd/ButtonClose", Driver::kPatience);
    game.WaitForGone("SimulatedAd");
  }
  EXPECT_EQ(results, Results(3, Completed));
  EXPECT_EQ(AppEvents("AdClick"), 3);
  EXPECT_EQ(game.Server().Received("pearl_reef.webp").size(), 1u);
}

TEST_F(InHouseAds, AskForNoAdBeforeTheLoginAndOneAtIt) {
  game.StartInterface();
  keptAccount.emplace(networkAccount);
  auto& account = networkAccount.Emplace<ScriptedAccount>();
  account.status = LoginStatus::LOGOUT;
  // The events last the process: the count goes with the test, and its listener with it.
  const auto failures = std::make_shared<int>(0);
  UA::UaSdkCallbacks::Rewarded.OnAdLoadFailedEvent +=
      Guard(failures, [count = failures.get()](const UA::UaAdInfo&) { ++*count; });
  game.Wait(60);
  EXPECT_EQ(*failures, 0);
  EXPECT_FALSE(Ads().IsRewardReady());

  account.status = LoginStatus::LOGIN;
  account.token = game.Server().NewPlayerToken();
  WaitForVideo();
  EXPECT_EQ(*failures, 0);
}

TEST_F(InHouseAds, APageThatFailsClosesOrStaysSilentFailsOnce) {
  using enum DesktopWebViews::Fault;
  const Kept keptFault(webViews.StandIn().fault);
  Start();
  for (const auto fault : {FailsToLoad, ClosesItself, StaysSilent}) {
    webViews.StandIn().fault = fault;
    WaitForVideo();
    Play();
    game.Wait(12);
    EXPECT_FALSE(webViews.StandIn().latest);
  }
  EXPECT_EQ(results, Results(3, Failed));
  EXPECT_EQ(AppEvents("AdImpression"), 0);
}

TEST_F(InHouseAds, NeitherAnotherPageNorTimeInTheBackgroundEarnsTheReward) {
  Start();
  WaitForVideo();
  Play();
  game.WaitFor("SimulatedAd");
  game.SetPaused(true);
  game.Wait(10);
  game.SetPaused(false);
  webViews.StandIn().latest->messageReceived({"https://elsewhere.example/", "OnUASdkAdsRewarded"});
  game.Tap("SimulatedAd/ButtonSkip");
  game.Wait(1);
  EXPECT_EQ(results, Results{ClosedEarly});
}

TEST_F(InHouseAds, AUnitThatIsGoneDoesNotPlayBecauseAnotherIsReady) {
  Start();
  WaitForVideo();
  AdsUnitDefine gone;
  gone.type = AD_Type::RewardVideo;
  gone.instanceId = "gone";
  EXPECT_FALSE(UaPlugin().PlayAds(gone, "placement"));
}

// A download that fails, or that never ends.
class BrokenDownload : public InHouseAds, public testing::WithParamInterface<LocalServer::Script> {
 protected:
  BrokenDownload() { UA::UaCreativeCache::downloadTimeoutSeconds = 0.5f; }
};

INSTANTIATE_TEST_SUITE_P(, BrokenDownload,
                         testing::Values(LocalServer::Script{.httpStatus = 500},
                                         LocalServer::Script{.delay = std::chrono::seconds(60)}),
                         [](const auto& info) { return info.param.httpStatus ? "Fails" : "NeverEnds"; });

TEST_P(BrokenDownload, IsTriedFiveTimesAndMakesWayForTheNextAd) {
  LocalServer::Script download = GetParam();
  download.times = kAlways;
  game.Server().Expect("pearl_reef.webp", download);
  const auto ad = [&](const std::string& id, const std::string& file) {
    return "advertisement { ad_revenue: 1 instance_id: '" + id + "' ad_url: '" + game.Server().Url() + "/res/ads/" +
           file + "'}";
  };
  Answer<proto::SGetAdvertisement>("CGetAdvertisement",
                                   "advertisement {} " + ad("bad", "pearl_reef.webp") + ad("good", "moon_bakery.html"));
  Start();
  game.WaitUntil("both formats", [] { return Ads().IsRewardReady() && Ads().IsInterstitialReady(); }, 90);
  EXPECT_EQ(game.Server().Received("pearl_reef.webp").size(), 2 * 5u);
  EXPECT_TRUE(UA::UaSdk::Instance().IsRewardedAdReady("", "good"));
  EXPECT_EQ(Ads().RewardBufferCount(), 1);
}

TEST_F(InHouseAds, TheCacheNamesFilesSafelyAndDropsTheLeastRecentlyUsed) {
  namespace Cache = UA::UaCreativeCache;
  Start();
  EXPECT_EQ(Cache::NameFor("http://host/clip.mp4?v=2#x").substr(32), ".mp4_3Fv_3D2_23x");
  EXPECT_EQ(Cache::NameFor("http://host.example/clip").size(), 32u);

  for (const char* name : {"a", "b", "c", "d"}) Files::Write(Cache::VideoOutputPath() / name, std::string(50, 'x'));
  Cache::CheckAndCleanAdsDirectory(201);
  EXPECT_EQ(Cache::GetDirectorySize(Cache::VideoOutputPath()), 200);
  Cache::CheckAndCleanAdsDirectory(200);
  EXPECT_EQ(Cache::GetDirectorySize(Cache::VideoOutputPath()), 100);
  EXPECT_FALSE(std::filesystem::exists(Cache::VideoOutputPath() / "a"));
}

// The player's page and its scripts are written at a start only where they are missing or differ from the game's own,
// so that a start does not wait for the disk to take the same bytes again.
TEST_F(InHouseAds, ThePlayersPageIsWrittenAgainOnlyWhereItIsMissingOrDiffers) {
  namespace Cache = UA::UaCreativeCache;
  namespace fs = std::filesystem;
  Start();
  const fs::path page = Files::DataFolder() / Cache::kPlayerPage;
  const fs::path script = page.parent_path() / "video.min.js";
  const fs::path style = page.parent_path() / "video-js.min.css";
  const auto fileId = [](const fs::path& file) {
    struct stat status{};
    return stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
  };
  const std::string pageBytes = Files::Read(page);
  const std::string styleBytes = Files::Read(style);
  ASSERT_FALSE(pageBytes.empty());
  const auto scriptBefore = fileId(script);

  Files::Write(page, pageBytes.substr(0, pageBytes.size() / 2));
  fs::remove(style);
  Cache::SetupTemplates();

  EXPECT_EQ(fileId(script), scriptBefore) << "the same bytes were written again";
  EXPECT_EQ(Files::Read(page), pageBytes);
  EXPECT_EQ(Files::TryRead(style), styleBytes);
}

// A start of the game logged in to its server, whose ad splitter answers `splitter` as often as it is asked. The first
// start keeps the account port, which the test gives back at its end.
void StartWithAds(Driver& game, std::optional<KeptPort<NetworkAccountPort>>& keptAccount, const std::string& splitter) {
  game.Server().Expect("CGetAdvertisementSplitter", {.reply = std::make_shared<proto::SGetAdvertisementSplitter>(
                                                         MessageFrom<proto::SGetAdvertisementSplitter>(splitter)),
                                                     .times = INT_MAX});
  game.StartInterface();
  if (!keptAccount) keptAccount.emplace(networkAccount);
  networkAccount.Emplace<ScriptedAccount>().token = game.Server().NewPlayerToken();
}

// Waits for the running game's ads to have a video ready.
void WaitForAVideo(Driver& game) {
  game.WaitUntil("a video", [] { return AdsManager::Instance().IsRewardReady(); }, 60);
}

// Plays a video that the viewer watches through and tells how it ended. The results outlive the call, should the
// network answer late.
Results WatchAVideo(Driver& game) {
  const auto results = std::make_shared<Results>();
  AdsManager::Instance().PlayReward([results](AdResult result) { results->push_back(result); }, "placement");
  game.Wait(2);
  return *results;
}

// The in-house client lasts the process, and its runner a start: a later start in the same process plays an in-house
// video, whether the last one ended with its request for ads unanswered or with a video loaded, and in a data folder
// without that video's files, another one.
TEST(AdsOverStarts, ALaterStartOfTheGamePlaysAnInHouseVideo) {
  DesktopAdNetwork& network = adNetwork.StandIn();
  const Kept keptFills(network.fills);
  network.fills = false;
  std::optional<KeptPort<NetworkAccountPort>> keptAccount;
  const auto start = [&keptAccount](Driver& game) { StartWithAds(game, keptAccount, "rate: 2"); };
  const struct {
    const char* after;
    bool waitsForTheVideo;
    const char* otherFolder;
  } cases[] = {{"after a start that asked for one", false, nullptr},
               {"after a start with a video", true, nullptr},
               {"after a start with a video, in another data folder", true, "Moved"}};
  for (const auto& [after, waitsForTheVideo, otherFolder] : cases) {
    SCOPED_TRACE(after);
    {
      Driver first;
      start(first);
      if (waitsForTheVideo) WaitForAVideo(first);
    }
    if (otherFolder) {
      Preferences::Close();
      Files::SetDataFolder(TestFolder() / "AdsOverStarts" / otherFolder);
    }
    Driver game;
    start(game);
    WaitForAVideo(game);
    Results results;
    AdsManager::Instance().PlayReward([&](AdResult result) { results.push_back(result); }, "placement");
    game.WaitFor("SimulatedAd/Page/Title");
    game.Tap("SimulatedAd/ButtonClose", Driver::kPatience);
    game.WaitForGone("SimulatedAd");
    game.Wait(1);
    EXPECT_EQ(results, Results{Completed});
  }
}

// The ads are set up once for the process, but the frame's timers, and the loads planned on them, are a start's own. A
// later start of the game in the same process loads a video again and hands over how it ended.
TEST(AdsOverStarts, ALaterStartOfTheGameLoadsAVideoAndTellsHowItEnded) {
  const Kept keptViewer(adNetwork.StandIn().viewer);
  std::optional<KeptPort<NetworkAccountPort>> keptAccount;
  adNetwork.StandIn().viewer = DesktopAdNetwork::Viewer::WatchesToTheEnd;
  const auto start = [&keptAccount](Driver& game) { StartWithAds(game, keptAccount, "rate: 0"); };
  {
    Driver first;
    start(first);
  }
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "AdsOverStarts" / "Later");
  Driver game;
  start(game);
  WaitForAVideo(game);
  EXPECT_EQ(WatchAVideo(game), Results{Completed});
}

// A later start asks its own server how to choose ads, as the first start did, rather than keep the last server's word
// for up to five minutes.
TEST(AdsOverStarts, ALaterStartAsksItsServerHowToChooseAds) {
  std::optional<KeptPort<NetworkAccountPort>> keptAccount;
  {
    Driver first;
    StartWithAds(first, keptAccount, "rate: 2");
    first.Wait(2);
  }
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "AdsOverStarts" / "Asks");
  Driver game;
  StartWithAds(game, keptAccount, "rate: 0");
  game.Wait(2);
  EXPECT_FALSE(game.Server().Received<proto::CGetAdvertisementSplitter>().empty());
  EXPECT_FALSE(game.Server().Received<proto::CGetAdvertisementBiddingSetting>().empty());
}

// The outside network lasts the process, and the engine's reset takes the video that it was showing: a later start
// loads one again and plays it.
TEST(AdsOverStarts, ALaterStartPlaysAnOutsideVideoAfterAStartThatEndedDuringOne) {
  DesktopAdNetwork& network = adNetwork.StandIn();
  const Kept keptViewer(network.viewer);
  std::optional<KeptPort<NetworkAccountPort>> keptAccount;
  const auto startAndWait = [&keptAccount](Driver& game) {
    StartWithAds(game, keptAccount, "rate: 0");
    WaitForAVideo(game);
  };
  network.viewer = DesktopAdNetwork::Viewer::Person;
  {
    Driver first;
    startAndWait(first);
    AdsManager::Instance().PlayReward([](AdResult) {}, "placement");
    first.WaitFor("SimulatedAd");
  }
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "AdsOverStarts" / "DuringAVideo");
  network.viewer = DesktopAdNetwork::Viewer::WatchesToTheEnd;
  Driver game;
  startAndWait(game);
  EXPECT_EQ(WatchAVideo(game), Results{Completed});
}

// The banner went with the scene of the start that showed it: a later start shows none until one of its own screens
// asks. One that a level's end had put aside under its shade came back over the next start's home, on its bar of games.
TEST(AdsOverStarts, ALaterStartShowsNoBannerUntilItAsksForOne) {
  std::optional<KeptPort<NetworkAccountPort>> keptAccount;
  for (const bool shaded : {false, true}) {
    SCOPED_TRACE(shaded ? "put aside under a shade" : "showing");
    {
      Driver first;
      StartWithAds(first, keptAccount, "rate: 0");
      first.Wait(2);
      AdsManager::Instance().ShowBanner();
      first.WaitFor("SimulatedBanner/View");
      if (shaded) {
        Node::Create("Popup")->Add<ModalShade>();
        first.WaitForGone("SimulatedBanner/View");
      }
    }
    Preferences::Close();
    Files::SetDataFolder(TestFolder() / "AdsOverStarts" / (shaded ? "BannerShaded" : "Banner"));
    Driver game;
    StartWithAds(game, keptAccount, "rate: 0");
    const Ref<Node> popup = Node::Create("Popup");
    popup->Add<ModalShade>();
    game.Wait(0.5);
    Destroy(popup);
    game.Wait(2);
    EXPECT_FALSE(game.Sees("SimulatedBanner"));
    AdsManager::Instance().ShowBanner();
    game.WaitFor("SimulatedBanner/View");
  }
}

// A bid reports the impressions of its own session: a later start in the same process counts from none.
TEST(AdsOverStarts, ALaterStartCountsTheImpressionsOfItsOwnSession) {
  DesktopAdNetwork& network = adNetwork.StandIn();
  const Kept keptViewer(network.viewer);
  network.viewer = DesktopAdNetwork::Viewer::WatchesToTheEnd;
  std::optional<KeptPort<NetworkAccountPort>> keptAccount;
  const auto played = [] { return AdsManager::Instance().GetAdsPlayedCount(Constants::MAX, AD_Type::RewardVideo); };
  {
    Driver first;
    StartWithAds(first, keptAccount, "rate: 0");
    WaitForAVideo(first);
    AdsManager::Instance().PlayReward([](AdResult) {}, "placement");
    first.Wait(2);
    ASSERT_GT(played(), 0);
  }
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "AdsOverStarts" / "Session");
  Driver game;
  StartWithAds(game, keptAccount, "rate: 0");
  game.Wait(2);
  EXPECT_EQ(played(), 0);
}

// A screen may ask whether a video is ready before the game has set the ads up, on the timers of an engine that has
// been reset since: the start that sets them up still hands over how its video ended.
TEST(AdsOverStarts, AVideoAskedAboutBeforeTheFirstStartStillTellsHowItEnded) {
  const Kept keptViewer(adNetwork.StandIn().viewer);
  adNetwork.StandIn().viewer = DesktopAdNetwork::Viewer::WatchesToTheEnd;
  static_cast<void>(AdsManager::Instance().IsRewardReady());
  Engine::Instance().Shutdown();
  std::optional<KeptPort<NetworkAccountPort>> keptAccount;
  Driver game;
  StartWithAds(game, keptAccount, "rate: 0");
  WaitForAVideo(game);
  EXPECT_EQ(WatchAVideo(game), Results{Completed});
}

// A drive scripts how the ads of its start are watched, filled and shown; the network lasts the process, and what runs
// after the drive meets it as the drive found it.
TEST(AdsOverStarts, WhatADriveScriptedOfTheNetworkEndsWithIt) {
  DesktopAdNetwork& network = adNetwork.StandIn();
  const Kept keptViewer(network.viewer);
  const Kept keptFills(network.fills);
  const Kept keptDisplays(network.displays);
  network.viewer = DesktopAdNetwork::Viewer::Person;
  network.fills = network.displays = true;
  {
    Driver game;
    DriveAds::WatchAllUnseen(game);
    network.fills = false;
    network.displays = false;
  }
  EXPECT_EQ(network.viewer, DesktopAdNetwork::Viewer::Person);
  EXPECT_TRUE(network.fills);
  EXPECT_TRUE(network.displays);
}

}  // namespace
}  // namespace velmora::Nexlet
