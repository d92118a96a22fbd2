#include "drive/faults.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "drive/folder_watch.h"
#include "drive/kills.h"
#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "journeys/killed_run.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "support/engine_test.h"

namespace velmora {

// A failure repeats with: velmora-drive faults --way WAY --fault FAULT
class FaultsOfAWay : public testing::TestWithParam<std::string_view> {};

TEST_P(FaultsOfAWay, IsGrantedOnceThroughAFullDiskALostOrDoubledAnswerASecondCopyAndASpoiltSave) {
  const std::string way(GetParam());
  std::vector<std::string> faults = {"full", "read-only", "reply-lost", "doubled", "second-copy", "flipped"};
  // And a purchase whose answer is cut half-way.
  if (way == "tile shop") faults.emplace_back("cut-reply");
  const FaultReport report = PlayUnderFaults({.data = TestFolder() / "faults", .seed = 1}, {way}, faults);
  EXPECT_TRUE(report.Passed()) << Strings::Join(report.lines, "\n");
  // The way with no fault, then under each fault.
  EXPECT_EQ(report.lines.size(), faults.size() + 1) << Strings::Join(report.lines, "\n");
}

INSTANTIATE_TEST_SUITE_P(, FaultsOfAWay, testing::ValuesIn(FaultWayNames()), [](const auto& way) {
  std::string name(way.param);
  std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

// A failure repeats with: velmora-drive faults --way "3d pass gold" --fault full --from FOLDER, FOLDER a saved game
// whose own 3D pass seasons have run out.
// A player whose own two seasons of the 3D pass have run out has a pass again only once the server lists one: it comes
// with the next list that the game asks for, where the way had looked for it within 20 s, and its golden pass is
// counted as bought only for a season that runs, where the last season's had been counted as bought already.
TEST(FaultsOfALateGame, AListed3DPassIsGrantedOnceWhereThePlayersOwnSeasonsHaveRunOut) {
  constexpr double kSeason = 18 * 24 * 3600.0;
  constexpr int kPassShows = 3;
  UseOwnDataFolder();
  const std::filesystem::path seasonsRun = TestFolder() / "seasons-run";
  PlayAndKill([&](Driver& game) {
    // Far enough into the 3D game for its pass to show.
    RcModel::StorageTMatch().SetMainLevel(kPassShows);
    // The first season ends, the second begins with the list that the home asks for next, and ends.
    for (int season = 0; season < 2; ++season) {
      game.Skip(kSeason);
      game.Wait(ActivityManager::kHomeRefreshSeconds + 5);
    }
    int seasons = 0;
    for (const auto& item : Activity::Configure::GetData().Custom().CustomList())
      if (item->ActivityType() == Activity::kBattlePassType && item->NaturalEnd()) ++seasons;
    const bool shows = RcBattlePass::Model::Instance().IsActivityActive(false);
    game.WaitForTheSave();
    game.NoteTheTime();
    std::ofstream(seasonsRun) << seasons << ' ' << shows;
  });
  ASSERT_EQ(Files::TryRead(seasonsRun).value_or(""), "2 0") << "seasons run out, and a pass shown";
  const std::filesystem::path runs = TestFolder() / "faults-late";
  std::filesystem::create_directories(runs);
  const FaultReport report =
      PlayUnderFaults({.data = runs, .seed = 1}, {"3d pass gold"}, {"full"}, nullptr, Files::DataFolder());
  EXPECT_TRUE(report.Passed()) << Strings::Join(report.lines, "\n");
  EXPECT_EQ(report.lines.size(), 2) << Strings::Join(report.lines, "\n");
}

// A failure repeats with: velmora-drive faults --way "tile lives" --fault kill
// Lives bought and shown, and the game killed before they were kept: the next start has neither the lives nor the coins
// taken for them, and offers them again. That is no loss, and is told apart from one.
TEST(FaultsOfAKill, TellALifeRefillUndoneWithItsPriceFromOneLost) {
  const FaultReport report = PlayUnderFaults({.data = TestFolder() / "faults", .seed = 1}, {"tile lives"}, {"kill"});
  EXPECT_TRUE(report.Passed()) << Strings::Join(report.lines, "\n");
  EXPECT_GT(report.lines.size(), 2) << "killed at no moment";
}

// A way of more than 40 moments is killed at 40 of them: those that must be tried, and others spread over the rest.
// Where the writes come in pairs of saving and saved, an even spread falls on moments already chosen.
TEST(FaultsOfAKill, ComeAtFortyMomentsOfALongWayEachThatMustBeTriedAmongThem) {
  constexpr size_t kMost = 40;
  const auto way = [](size_t pairs, const std::vector<std::pair<size_t, std::string>>& answers, size_t shownFrom,
                      size_t shownTo) {
    std::vector<std::string> moments;
    for (size_t pair = 0; pair < pairs; ++pair) {
      for (const char* write : {"saving", "saved"}) moments.emplace_back(write);
    }
    // Each answer at its place in the whole way, those before it already in.
    for (const auto& [at, path] : answers)
      moments.insert(moments.begin() + static_cast<std::ptrdiff_t>(at), "answer " + path);
    for (size_t i = shownFrom; i < shownTo && i < moments.size(); ++i) moments[i] += " (a reward on screen)";
    return moments;
  };
  const struct {
    const char* name;
    std::vector<std::string> moments;
  } ways[] = {
      // As a 3D level won, a care level's reward and a booster bought in a 3D level come.
      {"42 moments", way(19,
                         {{0, "/api/ua/get_advertisement"},
                          {3, "/api/ua/get_advertisement_bidding"},
                          {36, "/api/segmentation_config"},
                          {37, "/api/mail"}},
                         26, 36)},
      {"51 moments", way(23,
                         {{0, "/api/ua/get_advertisement"},
                          {3, "/api/ua/get_advertisement_bidding"},
                          {20, "/bi"},
                          {27, "/api/segmentation_config"},
                          {28, "/api/mail"},
                          {45, "/api/profile"},
                          {48, "/bi"}},
                         25, 27)},
      {"50 moments", way(23,
                         {{0, "/api/ua/get_advertisement"},
                          {3, "/api/ua/get_advertisement_bidding"},
                          {6, "/res/ads/moon_bakery.html"},
                          {35, "/bi"},
                          {44, "/api/profile"}},
                         100, 100)},
      {"120 writes", way(60, {}, 100, 104)},
      {"40 moments",
       way(18, {{0, "/api/payment/prepare"}, {20, "/api/payment/fulfill"}, {30, "/api/profile"}, {31, "/bi"}}, 21, 30)},
      {"3 moments", way(1, {{0, "/api/mail/claim"}}, 2, 3)},
  };
  for (const auto& [name, moments] : ways) {
    const std::vector<int> chosen = KillMoments(moments);
    EXPECT_EQ(chosen.size(), std::min(moments.size(), kMost)) << name << ": " << testing::PrintToString(chosen);
    EXPECT_TRUE(std::ranges::is_sorted(chosen) && std::ranges::adjacent_find(chosen) == chosen.end()) << name;
    EXPECT_GE(chosen.front(), 1) << name;
    EXPECT_LE(chosen.back(), static_cast<int>(moments.size())) << name;
    const auto killed = [&](size_t index) { return std::ranges::find(chosen, index + 1) != chosen.end(); };
    EXPECT_TRUE(killed(0) && killed(moments.size() - 1)) << name << ": the first and the last";
    for (size_t i = 0; i < moments.size(); ++i) {
      if (moments[i].starts_with("answer")) {
        EXPECT_TRUE(killed(i)) << name << ": " << moments[i] << " at " << i + 1;
        const auto next = std::find_if(moments.begin() + static_cast<std::ptrdiff_t>(i), moments.end(),
                                       [](const std::string& moment) { return moment.starts_with("saved"); });
        if (next != moments.end()) EXPECT_TRUE(killed(next - moments.begin())) << name << ": the write after " << i + 1;
      }
      if (moments[i].ends_with("(a reward on screen)")) EXPECT_TRUE(killed(i)) << name << ": shown at " << i + 1;
    }
  }
}

// A second copy refused on a folder whose first copy goes on saving as it waits: the changes seen are the second's
// alone, whatever the first writes meanwhile, and the first writes on once the watch ends.
TEST(FaultsFolderWatch, SeesWhatTheWatchedProgramChangesAndNotWhatTheOneHeldStillWrites) {
  namespace fs = std::filesystem;
  using namespace std::chrono_literals;
  const fs::path folder = TestFolder() / "held";
  fs::create_directories(folder);
  const fs::path saves = folder / "preferences.db-wal";
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const int file = open(saves.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    while (write(file, "s", 1) == 1) usleep(200);
    _exit(1);
  }
  while (!fs::exists(saves)) std::this_thread::sleep_for(1ms);
  {
    FolderWatch watch(folder, first, {"second.log"});
    // Long enough for the first to have saved many times over, were it not held.
    std::this_thread::sleep_for(50ms);
    EXPECT_THAT(watch.Changed(), testing::IsEmpty());
    std::ofstream(folder / "second.log") << "refused";
    EXPECT_THAT(watch.Changed(), testing::IsEmpty());
    std::ofstream(folder / "written") << "by the second";
    EXPECT_THAT(watch.Changed(), testing::ElementsAre((folder / "written").string()));
  }
  const uintmax_t held = fs::file_size(saves);
  std::this_thread::sleep_for(50ms);
  EXPECT_GT(fs::file_size(saves), held);
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);
}

// A failure repeats with: velmora-drive --seed N monkey --faults --frames F
TEST(Faults, AMonkeyThroughFaultsIsGrantedEveryPurchaseOnce) {
  constexpr int kFrames = 6000;
  const KillReport report = PlayThroughFaults({.data = TestFolder() / "faults", .seed = 5}, kFrames);
  EXPECT_TRUE(report.Passed()) << report.Summary();
  EXPECT_GE(report.framesPlayed, kFrames);
  EXPECT_GT(report.purchasesCharged, 0) << report.Summary();
  EXPECT_EQ(report.purchasesBooked, report.purchasesCharged);
}

}  // namespace velmora
