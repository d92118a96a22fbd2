#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/screw_play.h"
#include "economy/wallet/user_data.h"
#include "engine/render/sprite_renderer.h"
#include "engine/timing/clock.h"
#include "game/tile/progress/level_group_system.h"
#include "journeys/shots.h"
#include "levels/screw_check.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/level/screw_views.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/audio/setting_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using ScrewScripts::EGameState;
using ScrewScripts::EnergyModel;

constexpr auto kPlay = "SMMainGroup/BottomGroup/PlayButton";
constexpr auto kPause = "UIGame/Root/TopGroup/UIBtn_Setting";
constexpr auto kFail = "UIGameFail/Root/Buttons/";
constexpr auto kSettlement = "UISettlementInterrupt/Root/";
constexpr auto kClaim = "CommonGetReward/Button";
// Past the level from which the failure window offers the revive gift.
constexpr int kLevel = 40;
constexpr int kTileLevel = 12;

StorageScrewMatch& Progress() { return *StorageManager::GetStorage<StorageScrewMatch>(); }
int Held(ResourceId id) { return UserData::Instance().GetRes(id); }
int Energy() { return EnergyModel::Instance().EnergyNumber(); }
EGameState State() { return ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->CurGameState(); }
// Whether the hammer has cracked a panel: its picture's material shows the break.
bool Cracked(const Ref<Node>& panel) {
  const Ref<Node> picture = panel ? panel->Find("Body/Picture") : Ref<Node>();
  return picture && picture->Get<SpriteRenderer>()->SharedMaterial()->GetFloat("_ShowBreakTex") == 1;
}

class ScrewWindowsJourney : public EngineTest {
 protected:
  // From the lobby's screw tab, by its Play, into the level with that many lives left at home.
  void PlayFromTheScrewHome(int lives, int coins = -1) {
    EnterFromTheScrewHome(lives);
    PastScrewNotices(game);
    if (coins >= 0) UserData::Instance().SetRes(ResourceId::SMCoin, coins, {});
  }
  // The same, up to the level's start notices, which are left open.
  void EnterFromTheScrewHome(int lives) {
    game.EnterLobby();
    // Videos are offered from a few tile levels on.
    LevelGroupSystem::Instance().DebugJumpLevel(tileLevel);
    Progress().SetCurLevel(levelNumber - 1);
    EnergyModel::Instance().SetEnergy(lives);
    // The tabs wait for the way into the lobby.
    game.Wait(1.5);
    game.Tap("Middle/SM");
    game.WaitUntil("the screw home", [&] { return game.CanTap(kPlay); });
    game.Tap(kPlay);
    game.WaitUntil("the level", [&] { return PlayingScrewLevel() == levelNumber; });
  }
  // Gives the lost level up; the weekly screws it gathered are shown once more first. The count that step showed,
  // or empty when there was none.
  std::string GiveUp() {
    std::string retained;
    game.Tap(std::string(kFail) + "UIBtn_GiveUp");
    game.WaitUntil("the settlement", [&] {
      if (game.Sees("UIGameFail/Root/Retention/Weekly") && game.CanTap(std::string(kFail) + "UIBtn_GiveUp")) {
        retained = game.TextOf("UIGameFail/Root/Retention/Weekly/Count");
        game.Tap(std::string(kFail) + "UIBtn_GiveUp");
      }
      return game.Sees("UISettlementInterrupt/Root/UIBtn_Close");
    });
    return retained;
  }
  int tileLevel = kTileLevel;
  int levelNumber = kLevel;
  void Lose() { ASSERT_TRUE(LoseScrewLevel(game)) << "level " << kLevel; }
  void WaitForTheBoard() {
    game.WaitForGone("UIGameFail");
    game.WaitUntil("the board in play", [] { return PlayingScrewLevel() == kLevel && State() == EGameState::InGame; });
  }
  // The board goes on: a further screw is taken by a tap.
  void ExpectTheBoardGoesOn() {
    WaitForTheBoard();
    game.Wait(1);
    auto* level = ScrewScripts::ScrewMatchGameManager::Instance()->InGameData();
    ScrewScripts::ScrewItemData* free = nullptr;
    for (const auto& [id, screw] : level->screws)
      if (screw->ScrewPlaceType() == ScrewScripts::EScrewPlaceType::Panel && screw->IsUncovered() &&
          screw->IsAllAdditionalPlayUnlock() && !free)
        free = screw.get();
    ASSERT_NE(free, nullptr);
    TapScrew(game, *free);
    game.Wait(1);
    EXPECT_NE(free->ScrewPlaceType(), ScrewScripts::EScrewPlaceType::Panel) << "the tapped screw is taken";
  }
  void AtTheScrewHome() {
    game.WaitUntil("the screw home", [&] { return PlayingScrewLevel() == 0 && game.CanTap(kPlay); });
  }

  Driver game;
};

TEST_F(ScrewWindowsJourney, ThePauseResumesWithItsSwitchesKeptAndItsQuitGivesUpTheSpentLife) {
  PlayFromTheScrewHome(4);
  EXPECT_EQ(Energy(), 3) << "the start spends one";
  game.Tap(kPause);
  game.WaitFor("UIQuitGame/Root/UIBtn_Close");
  EXPECT_EQ(State(), EGameState::Pause);
  const bool musicOff = SettingManager::Instance().MusicClose();
  game.Tap("UIQuitGame/Root/Switches/MusicButton");
  game.Tap("UIQuitGame/Root/UIBtn_Close");
  game.WaitForGone("UIQuitGame");
  game.WaitUntil("the level resumed", [] { return State() == EGameState::InGame; });
  EXPECT_NE(SettingManager::Instance().MusicClose(), musicOff);

  // The settlement's close takes the player back into the level; its leave button goes home.
  game.Tap(kPause);
  game.Tap(game.WaitFor("UIQuitGame/Root/UIBtn_Quit"));
  game.WaitFor(std::string(kSettlement) + "Buttons/UIBtn_Quit");
  EXPECT_EQ(State(), EGameState::Pause);
  game.Tap(std::string(kSettlement) + "UIBtn_Close");
  game.WaitForGone("UISettlementInterrupt");
  game.WaitUntil("the level resumed", [] { return State() == EGameState::InGame; });
  EXPECT_EQ(PlayingScrewLevel(), kLevel);

  game.Tap(kPause);
  game.Tap(game.WaitFor("UIQuitGame/Root/UIBtn_Quit"));
  game.WaitFor(std::string(kSettlement) + "Buttons/UIBtn_Quit");
  EXPECT_TRUE(game.Sees(std::string(kSettlement) + "Desc"));
  game.Tap(std::string(kSettlement) + "Buttons/UIBtn_Quit");
  AtTheScrewHome();
  EXPECT_EQ(Energy(), 3) << "the life of the attempt is not given back";
  EXPECT_EQ(Progress().CurLevel(), kLevel - 1);
}

// The drive's way home passes both steps of the leave window: the weekly screws gathered, then the life it costs.
TEST_F(ScrewWindowsJourney, TheDrivesWayHomeLeavesALevelThatGatheredWeeklyScrews) {
  PlayFromTheScrewHome(4);
  ASSERT_TRUE(ScrewScripts::screwWeeklyChallenge->IsOpened());
  const auto gathered = [] { return ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->CollectScrewNum; };
  for (int taken = 0; taken < 30 && gathered() == 0; ++taken) ASSERT_NE(TakeAScrew(game), 0) << "a screw to take";
  ASSERT_GT(gathered(), 0);
  LeaveScrewLevelForHome(game);
  AtTheScrewHome();
  EXPECT_EQ(Energy(), 3) << "leaving keeps the life that the start spent";
  EXPECT_EQ(Progress().CurLevel(), kLevel - 1);
}

TEST_F(ScrewWindowsJourney, ALossGivenUpIsSettledAndReplayedForOneLife) {
  PlayFromTheScrewHome(3);
  Lose();
  // The weekly challenge runs on the server's calendar.
  ASSERT_TRUE(ScrewScripts::screwWeeklyChallenge->IsOpened());
  const int gathered = ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->CollectScrewNum;
  ASSERT_GT(gathered, 0);
  EXPECT_EQ(GiveUp(), "x" + std::to_string(gathered)) << "the weekly screws it would lose";
  EXPECT_FALSE(game.Sees(std::string(kSettlement) + "Buttons/UIBtn_Quit")) << "after a give-up it only replays";
  EXPECT_EQ(Energy(), 2);
  game.Tap(std::string(kSettlement) + "Buttons/UIBtn_RePlay");
  game.WaitForGone("UISettlementInterrupt");
  game.WaitUntil("the replay", [] { return PlayingScrewLevel() == kLevel; });
  PastScrewNotices(game);
  EXPECT_EQ(State(), EGameState::InGame);
  EXPECT_EQ(Energy(), 1);

  // Lost again and given up, its close leaves for the home.
  Lose();
  GiveUp();
  game.Tap(std::string(kSettlement) + "UIBtn_Close");
  AtTheScrewHome();
  EXPECT_EQ(Energy(), 1);
}

// With the last life spent, the replay opens the energy window, which refills for coins or a video.
struct Refill {
  const char* name;
  const char* button;
  bool byVideo;
  // The screw energy video does not wait for the tile game's.
  int tileLevel = kTileLevel;

  friend void PrintTo(const Refill& refill, std::ostream* out) { *out << refill.name; }
};
class ScrewEnergyRefill : public ScrewWindowsJourney, public testing::WithParamInterface<Refill> {};

TEST_P(ScrewEnergyRefill, TheReplayWithoutLivesIsRefilledAndThenPlayed) {
  tileLevel = GetParam().tileLevel;
  PlayFromTheScrewHome(1, 5000);
  ASSERT_EQ(Energy(), 0);
  if (GetParam().byVideo) DriveAds::WaitForVideo(game);
  Lose();
  GiveUp();
  game.Tap(std::string(kSettlement) + "Buttons/UIBtn_RePlay");
  const std::string button = std::string("UIBuyEnergy/") + GetParam().button;
  game.WaitFor(button);
  EXPECT_TRUE(game.Sees("UISettlementInterrupt")) << "the settlement waits";
  EXPECT_EQ(Energy(), 0);
  const int price = std::stoi(game.TextOf("UIBuyEnergy/BuyCountText"));
  const int videoLives =
      GetParam().byVideo ? std::stoi(game.TextOf("UIBuyEnergy/ReplayButton/EneryCount/Text2").substr(1)) : 0;
  const int coins = Held(ResourceId::SMCoin);
  game.Tap(button);
  if (GetParam().byVideo) DriveAds::WatchToTheEnd(game);
  game.Tap(game.WaitFor(kClaim));
  game.WaitForGone("CommonGetReward");
  game.Wait(1);
  if (GetParam().byVideo) {
    EXPECT_GT(videoLives, 0);
    EXPECT_EQ(Energy(), videoLives);
    EXPECT_EQ(Held(ResourceId::SMCoin), coins);
  } else {
    EXPECT_EQ(Energy(), EnergyModel::Instance().MaxEnergy());
    EXPECT_EQ(Held(ResourceId::SMCoin), coins - price);
  }
  const int lives = Energy();
  game.Tap(game.WaitFor(std::string(kSettlement) + "Buttons/UIBtn_RePlay"));
  game.WaitForGone("UISettlementInterrupt");
  game.WaitUntil("the replay", [] { return PlayingScrewLevel() == kLevel; });
  PastScrewNotices(game);
  EXPECT_EQ(Energy(), lives - 1);
}
const Refill kRefills[] = {{"ForCoins", "BuyButton", false},
                           {"ForAVideo", "ReplayButton", true},
                           {"ForAVideoBeforeAnyTileLevel", "ReplayButton", true, 1}};
INSTANTIATE_TEST_SUITE_P(When, ScrewEnergyRefill, testing::ValuesIn(kRefills), testing::PrintToStringParamName());

TEST_F(ScrewWindowsJourney, ALossIsRevivedForCoinsAndTheBoardGoesOn) {
  PlayFromTheScrewHome(3, 1000);
  Lose();
  const int price = std::stoi(game.TextOf(std::string(kFail) + "UIBtn_KeepPlay/Price"));
  game.Tap(std::string(kFail) + "UIBtn_KeepPlay");
  ExpectTheBoardGoesOn();
  EXPECT_EQ(Held(ResourceId::SMCoin), 1000 - price);
  EXPECT_EQ(ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->reviveCount, 1);
}

TEST_F(ScrewWindowsJourney, AVideoFirstPaysCoinsThenRevivesOnceTheDaysCoinVideoIsUsed) {
  PlayFromTheScrewHome(3);
  DriveAds::WaitForVideo(game);
  Lose();
  const int coins = Held(ResourceId::SMCoin);
  game.Tap(std::string(kFail) + "UIBtn_Watch");
  DriveAds::WatchToTheEnd(game);
  game.Tap(game.WaitFor(kClaim));
  game.WaitForGone("CommonGetReward");
  game.Wait(1);
  EXPECT_GT(Held(ResourceId::SMCoin), coins) << "the coin video pays";
  EXPECT_TRUE(game.Sees("UIGameFail")) << "and the window stays";
  EXPECT_EQ(State(), EGameState::Fail);

  DriveAds::WaitForVideo(game);
  game.Tap(game.WaitFor(std::string(kFail) + "UIBtn_Watch"));
  DriveAds::WatchToTheEnd(game);
  ExpectTheBoardGoesOn();
  EXPECT_EQ(ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->reviveCount, 1);
}

// A video watched to double a win is the ad of that win: the way home to the screw home shows no interstitial after
// it, as it does after the continue button or a video closed early.
TEST_F(ScrewWindowsJourney, AVideoWatchedAtTheVictoryIsTheWinsOnlyAd) {
  constexpr double kAfterTheQuietStart = 600;
  constexpr auto kVictory = "UIGameVictory/Root/Buttons/";
  const struct {
    std::string_view how;
    bool interstitial;
  } cases[] = {{"continue", true}, {"watched", false}, {"closed early", true}};
  constexpr double kPassage = 3;
  bool first = true;
  for (const auto& [how, interstitial] : cases) {
    if (!std::exchange(first, false)) {
      Progress().SetCurLevel(levelNumber - 1);
      game.Tap(kPlay);
      game.WaitUntil("the level", [&] { return PlayingScrewLevel() == levelNumber; });
    } else {
      EnterFromTheScrewHome(4);
    }
    game.Skip(kAfterTheQuietStart);
    DriveAds::WaitForVideo(game);
    SolveScrewLevel(game);
    game.Tap(game.WaitFor(std::string(kVictory) + (how == "continue" ? "UIBtn_Continue" : "UIBtn_RvCoin")));
    if (how == "watched") DriveAds::WatchToTheEnd(game);
    if (how == "closed early") DriveAds::CloseEarly(game);
    game.WaitForGone("UIGameVictory");
    const bool shown = game.StepUntil(
        [] { return AdSubSystem::Instance().PlayingAdState() == AdSubSystem::PlayingState::Interstitial; }, kPassage);
    EXPECT_EQ(shown, interstitial) << how;
    if (shown) DriveAds::WatchToTheEnd(game);
    AtTheScrewHome();
    EXPECT_TRUE(AdSubSystem::Instance().canPlayInterstital) << how << ": the next interstitial is not lost";
  }
}

// The block that keeps a second press off while the video starts lasts no longer than the video.
TEST_F(ScrewWindowsJourney, AVideoSkippedAtOnceLeavesTheWindowTakingTaps) {
  PlayFromTheScrewHome(3);
  DriveAds::WaitForVideo(game);
  Lose();
  game.Tap(std::string(kFail) + "UIBtn_Watch");
  const double pressed = Clock::RealSeconds();
  DriveAds::CloseEarly(game);
  ASSERT_LT(Clock::RealSeconds() - pressed, 1) << "skipped well within the block's longest";
  EXPECT_TRUE(game.StepUntil([] { return !UIRoot::Instance().IsInputDisable(); }, 0.3));
  game.Tap(std::string(kFail) + "UIBtn_GiveUp", 0.5);
}

TEST_F(ScrewWindowsJourney, TheReviveGiftBoughtInTheWindowMakesTheReviveFree) {
  PlayFromTheScrewHome(3);
  Lose();
  const std::string buy = "UIGameFail/Root/GiftPar/Viewport/Content/ReviveGift/UIBtn_Buy";
  game.Tap(game.WaitFor(buy));
  game.Tap(game.WaitFor("SimulatedPurchase/ButtonPay"));
  // What the gift gave is shown first.
  game.Tap(game.WaitFor(kClaim));
  game.WaitForGone("CommonGetReward");
  game.WaitFor(std::string(kFail) + "UIBtn_FreePlay");
  EXPECT_FALSE(game.Sees(std::string(kFail) + "UIBtn_KeepPlay"));
  EXPECT_FALSE(game.Sees(std::string(kFail) + "UIBtn_GiveUp"));
  const int coins = Held(ResourceId::SMCoin);
  game.Tap(std::string(kFail) + "UIBtn_FreePlay");
  ExpectTheBoardGoesOn();
  EXPECT_EQ(Held(ResourceId::SMCoin), coins) << "free";
}

// The colours a level shows, against those of its file: one map for the screws and the boxes, one for the panels.
struct Repaint {
  std::map<int, int> screw;
  std::map<int, int> panel;
  bool consistent = true;
};
Repaint RepaintOf(const ScrewScripts::LevelDataNew& file) {
  const auto* level = ScrewScripts::ScrewMatchGameManager::Instance()->InGameData();
  Repaint repaint;
  const auto note = [&](std::map<int, int>& map, int from, int to) {
    if (const auto [at, added] = map.emplace(from, to); !added && at->second != to) repaint.consistent = false;
  };
  std::vector<int> boxesShown;
  std::vector<int> boxesInFile;
  for (const auto* box : level->screwBoxes) boxesShown.push_back(box->ColorType());
  for (const auto& layer : file.layerDatas) {
    for (const auto& panel : layer.panelDatas) {
      for (const auto& screw : panel.screwDatas)
        note(repaint.screw, screw.colorType, level->screws.at(screw.id)->GetScrewData().colorType);
      for (const auto* shown : level->panels)
        if (shown->GetPanelData().id == panel.id) note(repaint.panel, panel.colorType, shown->GetPanelData().colorType);
    }
  }
  for (const auto& box : file.screwBoxDatas)
    boxesInFile.push_back(repaint.screw.contains(box.colorType) ? repaint.screw.at(box.colorType) : -1);
  std::ranges::sort(boxesShown);
  std::ranges::sort(boxesInFile);
  if (boxesShown != boxesInFile) repaint.consistent = false;
  return repaint;
}
bool IsIdentity(const std::map<int, int>& map) {
  return std::ranges::all_of(map, [](const auto& pair) { return pair.first == pair.second; });
}
// Every colour turns into another, and no two into the same one.
bool IsDerangement(const std::map<int, int>& map) {
  std::set<int> images;
  for (const auto& [from, to] : map)
    if (from == to || !images.insert(to).second) return false;
  return true;
}

// A level whose row asks for it keeps its file's colours the first time; its replay after a loss repaints its screws
// with their boxes, and its panels, one to one, and is still won by the same taps.
TEST_F(ScrewWindowsJourney, AReplayAfterALossIsRepaintedOneToOneAndWonByTheSameTaps) {
  PlayFromTheScrewHome(3);
  const std::optional<ScrewScripts::LevelDataNew> file = ScrewScripts::LoadLevelData(kLevel);
  ASSERT_TRUE(file);
  const Repaint first = RepaintOf(*file);
  EXPECT_TRUE(first.consistent);
  EXPECT_TRUE(IsIdentity(first.screw));
  EXPECT_TRUE(IsIdentity(first.panel));

  Lose();
  GiveUp();
  game.Tap(std::string(kSettlement) + "Buttons/UIBtn_RePlay");
  game.WaitForGone("UISettlementInterrupt");
  game.WaitUntil("the replay", [] { return PlayingScrewLevel() == kLevel; });
  PastScrewNotices(game);
  const Repaint replay = RepaintOf(*file);
  EXPECT_TRUE(replay.consistent) << "each colour of the file is shown as one colour, on its boxes too";
  EXPECT_GE(replay.screw.size(), 2u);
  EXPECT_TRUE(IsDerangement(replay.screw));
  EXPECT_TRUE(IsDerangement(replay.panel));

  const auto survey = levels::screw::SurveyFile(kLevel, *file, 0);
  ASSERT_TRUE(survey.solution);
  const ScrewReplay play = TapScrews(game, *survey.solution);
  EXPECT_TRUE(play.won) << play.failure;
}

// A screw that a tap would take now, on its panel: one that a box takes if there is one, never a bomb.
ScrewScripts::ScrewItemData* TakeableScrew() {
  auto* level = ScrewScripts::ScrewMatchGameManager::Instance()->InGameData();
  ScrewScripts::ScrewItemData* pick = nullptr;
  for (const auto& [id, screw] : level->screws) {
    if (screw->ScrewPlaceType() != ScrewScripts::EScrewPlaceType::Panel || !screw->IsUncovered() ||
        !screw->IsAllAdditionalPlayUnlock() || screw->GetAdditionPlay(ScrewScripts::EAdditionalPlayType::Bomb))
      continue;
    if (level->FindCanPlaceScrewHoleInScrewBox(*screw)) return screw.get();
    if (!pick) pick = screw.get();
  }
  return pick;
}

// The uppermost screw on top of the board, clear of the hammer's hint at the foot of the screen.
ScrewScripts::ScrewItemData* UppermostScrewOnTop() {
  auto* level = ScrewScripts::ScrewMatchGameManager::Instance()->InGameData();
  ScrewScripts::ScrewItemData* top = nullptr;
  const auto y = [](ScrewScripts::ScrewItemData& s) { return s.HoldScrewItem()->OwnNode().Position().y; };
  for (const auto& [id, screw] : level->screws)
    if (screw->ScrewPlaceType() == ScrewScripts::EScrewPlaceType::Panel && screw->IsUncovered() &&
        (!top || y(*screw) > y(*top)))
      top = screw.get();
  return top;
}

// The three boosters, each tapped on the level's bar: the drill adds a spare hole, the second box opens the next box
// beside the first, and the hammer breaks the panel of the screw it strikes. Each is spent once.
TEST_F(ScrewWindowsJourney, EachBoosterTappedOnTheBarWorksOnTheBoardAndIsSpent) {
  PlayFromTheScrewHome(3);
  for (const ResourceId booster : {ResourceId::AddEmptyHole, ResourceId::Hammer, ResourceId::AddCanPlaceScrewBox})
    UserData::Instance().SetRes(booster, 1, {});
  auto* level = ScrewScripts::ScrewMatchGameManager::Instance()->InGameData();
  const std::string bar = "UIGame/Root/UIContainer_Item/ItemBar/";
  game.Wait(1);

  const size_t holes = level->emptyHoles.size();
  game.Tap(bar + "UIBtn_AddEmptyHole");
  game.WaitUntil("the drilled hole", [&] { return level->emptyHoles.size() == holes + 1; });
  EXPECT_EQ(Held(ResourceId::AddEmptyHole), 0);

  ASSERT_EQ(level->curCanPlaceScrewBoxIndexList.size(), 1u);
  game.Tap(game.WaitFor(bar + "UIBtn_AddCanPlaceScrewBox"));
  game.WaitUntil("the second box", [&] { return level->curCanPlaceScrewBoxIndexList.size() == 2; });
  EXPECT_EQ(Held(ResourceId::AddCanPlaceScrewBox), 0);

  game.Wait(1);
  std::vector<Ref<Node>> panels;
  for (const auto* panel : level->panels) panels.emplace_back(&panel->HoldPanelItem()->OwnNode());
  game.Tap(game.WaitFor(bar + "UIBtn_Broken"));
  ScrewScripts::ScrewItemData* struck = UppermostScrewOnTop();
  ASSERT_NE(struck, nullptr);
  TapScrew(game, *struck);
  game.WaitUntil("the struck panel to crack", [&] { return std::ranges::any_of(panels, Cracked); });
  EXPECT_EQ(Held(ResourceId::Hammer), 0);
  EXPECT_EQ(level->GetUseItemCount(ScrewScripts::ScrewBooster::kHammer), 1);
  EXPECT_EQ(State(), EGameState::InGame);
}

// The drill is introduced on level 4, which gives two of them; one taken from the bar bores a sixth hole at the right
// end of the row of five, seen only once the drill has bored it, and the drill's button stays off until it has gone.
TEST_F(ScrewWindowsJourney, TheDrillGivenOnItsFirstLevelBoresASpareHoleFromTheBar) {
  levelNumber = 4;
  EnterFromTheScrewHome(3);
  UserData::Instance().SetRes(ResourceId::AddEmptyHole, 0, {});
  constexpr auto kGet = "UIPopItemUnlock/Root/BGGroup/UIBtn_Get";
  game.WaitUntil("the drill's introduction", [&] {
    if (game.CanTap("UIUnlocked/Root/ButtonsGroup/UIBtn_Continue"))
      game.Tap("UIUnlocked/Root/ButtonsGroup/UIBtn_Continue");
    return game.CanTap(kGet);
  });
  game.Wait(0.5);
  JourneyShot(game, "introduced");
  game.Tap(kGet);
  game.WaitUntil("the drills given", [] { return Held(ResourceId::AddEmptyHole) == 2; });
  PastScrewNotices(game);
  auto* level = ScrewScripts::ScrewMatchGameManager::Instance()->InGameData();
  ASSERT_EQ(level->emptyHoles.size(), 5u);

  game.Tap(game.WaitFor("UIGame/Root/UIContainer_Item/ItemBar/UIBtn_AddEmptyHole"));
  game.WaitUntil("the drill", [&] { return level->emptyHoles.size() == 6; });
  const Ref<Node> hole(&level->emptyHoles.back()->HoldScrewHoldItem()->OwnNode());
  EXPECT_FLOAT_EQ(hole->LocalPosition().x, 4.5f) << "beside the right end of the row";
  EXPECT_FALSE(hole->ActiveSelf()) << "not yet bored";
  EXPECT_FALSE(level->ItemEnable(ScrewScripts::ScrewBooster::kAddEmptyHole));
  EXPECT_EQ(Held(ResourceId::AddEmptyHole), 1);
  game.Wait(0.3);
  JourneyShot(game, "boring");
  game.WaitUntil("the bored hole", [&] { return hole->ActiveSelf(); });
  game.WaitUntil("the drill gone", [&] { return level->ItemEnable(ScrewScripts::ScrewBooster::kAddEmptyHole); });
  EXPECT_FALSE(game.Sees("ElectricDrill"));
  EXPECT_EQ(level->GetUseItemCount(ScrewScripts::ScrewBooster::kAddEmptyHole), 1);
  game.Wait(0.5);
  JourneyShot(game, "bored");
}

// With no hammer left on level 8, the bar's hammer offers three for coins; bought, it is raised from the bar and
// strikes the panel under the finger, which cracks and leaves the board. One hammer is spent.
TEST_F(ScrewWindowsJourney, AHammerBoughtOnTheBarBreaksThePanelItStrikes) {
  levelNumber = 8;
  PlayFromTheScrewHome(3, 1000);
  UserData::Instance().SetRes(ResourceId::Hammer, 0, {});
  auto* level = ScrewScripts::ScrewMatchGameManager::Instance()->InGameData();
  const std::string hammer = "UIGame/Root/UIContainer_Item/ItemBar/UIBtn_Broken";
  game.Wait(1);
  game.Tap(game.WaitFor(hammer));
  constexpr auto kBuy = "UIPopItempurchases/Root/BGGroup/UIBtn_Buy";
  game.WaitFor(kBuy);
  game.Wait(0.5);
  JourneyShot(game, "offer");
  game.Tap(kBuy);
  game.WaitUntil("the hammers bought", [] { return Held(ResourceId::Hammer) == 3; });
  EXPECT_EQ(Held(ResourceId::SMCoin), 1000 - 150);
  game.WaitForGone("UIPopItempurchases");
  EXPECT_FALSE(level->HasItemPlayType(ScrewScripts::EItemPlayType::Broken)) << "bought, not yet raised";

  game.Tap(game.WaitFor(hammer));
  game.WaitUntil("the hammer raised", [&] { return level->HasItemPlayType(ScrewScripts::EItemPlayType::Broken); });
  game.Wait(0.5);
  JourneyShot(game, "raised");
  ScrewScripts::ScrewItemData* struck = UppermostScrewOnTop();
  ASSERT_NE(struck, nullptr);
  std::vector<Ref<Node>> panels;
  for (const auto* panel : level->panels) panels.emplace_back(&panel->HoldPanelItem()->OwnNode());
  const size_t before = level->panels.size();
  TapScrew(game, *struck);
  Ref<Node> broken;
  game.WaitUntil("the struck panel to crack", [&] {
    for (const Ref<Node>& panel : panels)
      if (Cracked(panel)) broken = panel;
    return static_cast<bool>(broken);
  });
  JourneyShot(game, "struck");
  EXPECT_EQ(Held(ResourceId::Hammer), 2);
  EXPECT_FALSE(level->HasItemPlayType(ScrewScripts::EItemPlayType::Broken)) << "put down once it struck";
  game.WaitUntil("the panel gone", [&] { return !broken; });
  EXPECT_EQ(level->panels.size(), before - 1);
  EXPECT_EQ(level->GetUseItemCount(ScrewScripts::ScrewBooster::kHammer), 1);
  EXPECT_EQ(struck->ScrewPlaceType(), ScrewScripts::EScrewPlaceType::Panel) << "the finger struck, it took no screw";
  EXPECT_EQ(State(), EGameState::InGame);
  game.Wait(0.5);
  JourneyShot(game, "broken");
}

// Each way to lose on a level that has it, played as a player would: the failure window shows that reason's picture
// alone.
struct FailOnALevel {
  const char* name;
  int level;
  const char* picture;
  void (*play)(Driver&);

  friend void PrintTo(const FailOnALevel& fail, std::ostream* out) { *out << fail.name; }
};
class ScrewFailReason : public ScrewWindowsJourney, public testing::WithParamInterface<FailOnALevel> {};

TEST_P(ScrewFailReason, ShowsItsPictureInTheFailureWindow) {
  levelNumber = GetParam().level;
  PlayFromTheScrewHome(3);
  GetParam().play(game);
  game.WaitFor(std::string("UIGameFail/Root/Reasons/") + GetParam().picture, 150);
  for (const char* other : {"Hole", "Time", "Bomb", "Ice", "Switch"})
    if (std::string_view(other) != GetParam().picture)
      EXPECT_FALSE(game.Sees(std::string("UIGameFail/Root/Reasons/") + other)) << other;
  EXPECT_EQ(State(), EGameState::Fail);
}

const FailOnALevel kFails[] = {
    {"AFullBuffer", kLevel, "Hole", [](Driver& game) { ASSERT_TRUE(LoseScrewLevel(game)); }},
    // The clock starts with the first move and runs out while the player waits.
    {"TheClock", 14, "Time",
     [](Driver& game) {
       auto* screw = TakeableScrew();
       ASSERT_NE(screw, nullptr);
       TapScrew(game, *screw);
     }},
    // The teaching level's bomb goes off while the other screws are taken around it.
    {"ABomb", 12, "Bomb",
     [](Driver& game) {
       for (int tap = 0; tap < 40 && State() == EGameState::InGame; ++tap) {
         auto* screw = TakeableScrew();
         ASSERT_NE(screw, nullptr);
         TapScrew(game, *screw);
         game.Wait(0.9);
       }
     }},
};
INSTANTIATE_TEST_SUITE_P(On, ScrewFailReason, testing::ValuesIn(kFails), testing::PrintToStringParamName());

}  // namespace
}  // namespace velmora
