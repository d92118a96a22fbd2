#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "drive/driver.h"
#include "drive/node_search.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "engine/assets/assets.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "framework/settings/file_path_tools.h"
#include "framework/utils/common_time.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_reward_cell.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "network/api_manager.h"
#include "server/local_server.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "support/engine_test.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

using RcBattlePass::Model;

Model& Pass() { return Model::Instance(); }

constexpr auto kPay = "SimulatedPurchase/ButtonPay";

// The pass's entrance, which the lobby shows in its left column of entrances, once the lobby's popups are done.
Ref<Node> PlaceTheEntrance(Driver& game) {
  TMatchPlayer::CloseGiftOffers(game);
  return game.WaitFor("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass", 5);
}

class TMPassJourney : public EngineTest {
 protected:
  TMPassJourney() { game.EnterLobby(); }

  // The first level from `from` on that the mode counts as of that difficulty.
  static int LevelOf(int difficulty, int from) {
    for (int level = from; level < from + 60; ++level) {
      if (RcModel::Instance().GetDifficulty(level) == difficulty) return level;
    }
    return 0;
  }

  // The gift offers, which have journeys of their own, have shown today.
  void ToTheLobby(int level) {
    RcModel::StorageTMatch().SetMainLevel(level);
    TMatchPlayer::MarkGiftOffersShown();
    game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
    game.Tap(LobbyPaths::kTripleMatchTab, 15);
    game.WaitFor("UIMain/Root/LevelButton", 10);
    game.WaitUntil("the pass's files", [] { return Pass().IsActivityResAllDownloaded(); }, 15);
  }

  // To the lobby, and the pass's prompt of the day, which pops as the lobby opens, closed.
  void ToTheLobbyPastThePrompt(int level) {
    ToTheLobby(level);
    game.WaitFor("UIBattlePassBuy/CloseButton", 10);
    game.Tap("UIBattlePassBuy/CloseButton");
    game.WaitForGone("UIBattlePassBuy");
  }

  // Through the prepare window into the level, won by taps, and back to the lobby.
  void WinFromTheLobby() { ASSERT_TRUE(TMatchPlayer::WinFromTheLobby(game)); }

  // A player who has seen the pass's guides.
  static void SkipGuides() {
    for (const char* guide : {"GUIDE_130", "GUIDE_131", "GUIDE_132", "GUIDE_133"}) {
      RcModel::StorageTMatch().Guide().GuideFinished().Set(guide, "1");
    }
  }

  Ref<Node> PlaceEntrance() { return PlaceTheEntrance(game); }

  // The pass's window opened from its entrance, its list come to rest.
  void OpenThePassAtRest() {
    game.Tap(PlaceEntrance());
    game.WaitFor("UIBattlePassMain/CloseButton", 5);
    game.WaitUntil("the list at rest", [] {
      const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
      return main && !main->IsShowingProAni();
    });
  }

  Driver game;
};

// The guide's words stand clear of the thing that it lights and of the arrows that point at it, so many of those in
// all: the player sees what to tap.
void ExpectTheWordsClearOfTheTarget(Driver& game, std::string_view guide, int parts = 2) {
  // The light closes in on its target.
  game.Wait(1);
  const Ref<Node> words = game.Find("UIGuide/NPCText/BgImage");
  ASSERT_TRUE(words) << guide;
  const Rect panel = NodeSearch::ScreenArea(*words);
  int shown = 0;
  for (const char* part : {"UIGuide/CircleImage", "UIGuide/RectangleImage", "UIGuide/TARGET_ARROW_ROOT/Arrow"}) {
    for (const Ref<Node>& node : NodeSearch::Matching(part)) {
      ++shown;
      const Rect area = NodeSearch::ScreenArea(*node);
      EXPECT_FALSE(panel.Overlaps(area)) << guide << ": the words span " << panel.y << " to " << panel.YMax() << ", "
                                         << node->Name() << " " << area.y << " to " << area.YMax();
    }
  }
  EXPECT_GE(shown, parts) << guide << " lights its target and points at it";
}

// A player new to the pass is led from the lobby to its entrance, whose tap opens the pass on its next guide.
TEST_F(TMPassJourney, TheLobbyLeadsANewcomerToThePassThroughItsEntrance) {
  ToTheLobbyPastThePrompt(LevelOf(1, 3));
  const auto showing = [](const char* guide) {
    return [guide] {
      const Ref<GuideView> view = GuideView::Get();
      return view && view->Row()->GuideId == guide;
    };
  };
  game.WaitUntil("the entrance's guide", showing("GUIDE_130"), 10);
  ExpectTheWordsClearOfTheTarget(game, "GUIDE_130");
  game.Tap("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass/Root/Icon");
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  EXPECT_TRUE(MatchGuideSubSystemTM::Instance().IsFinished("GUIDE_130"));
  game.WaitUntil("the free reward's guide", showing("GUIDE_131"), 10);
  ExpectTheWordsClearOfTheTarget(game, "GUIDE_131");
  // The list reloads as it settles and hands its rows to other cells; the ring stays on level 0's free reward, which a
  // fresh profile has reached, and a tap in it claims that reward and ends the guide.
  ASSERT_FALSE(Pass().GetData().FreeRecord().Contains(0));
  TMatchLobby::TapThePassGuidesRing(game);
  game.WaitUntil("level 0's free reward claimed", [] { return Pass().GetData().FreeRecord().Contains(0); }, 3);
  EXPECT_TRUE(MatchGuideSubSystemTM::Instance().IsFinished("GUIDE_131"));
}

// The free reward's claim leads on to the guides of the pass's progress and of its golden reward, each shown over the
// open pass and ended by a tap: the progress bar takes no tap, so the window's frame behind it answered for its middle
// and the guide waited, as though a window lay over the bar, with the pass open and nothing over it.
TEST_F(TMPassJourney, TheFreeRewardsClaimLeadsOnToTheProgressAndTheGoldenRewardsGuides) {
  const auto showing = [](const char* guide) {
    return [guide] {
      const Ref<GuideView> view = GuideView::Get();
      return view && view->Row()->GuideId == guide;
    };
  };
  ToTheLobbyPastThePrompt(LevelOf(1, 3));
  game.WaitUntil("the entrance's guide", showing("GUIDE_130"), 10);
  game.Tap("UIMain/Root/Left/LeftArea/Viewport/Content/Entrance_TMBattlePass/Root/Icon");
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  game.WaitUntil("the free reward's guide", showing("GUIDE_131"), 10);
  TMatchLobby::TapThePassGuidesRing(game);
  game.WaitUntil("level 0's free reward claimed", [] { return Pass().GetData().FreeRecord().Contains(0); }, 3);
  // The progress's guide lights its bar with no arrow; the golden reward's points at it too.
  for (const auto& [guide, parts] : {std::pair{"GUIDE_132", 1}, std::pair{"GUIDE_133", 2}}) {
    game.WaitUntil(guide, showing(guide), 5);
    ExpectTheWordsClearOfTheTarget(game, guide, parts);
    game.TapAt(Screen::Size() / 2.0f);
    game.WaitUntil("the guide ended", [guide] { return MatchGuideSubSystemTM::Instance().IsFinished(guide); }, 3);
  }
  game.Wait(1);
  EXPECT_FALSE(GuideView::Get()) << "a guide after the pass's last";
  EXPECT_TRUE(game.Sees("UIBattlePassMain/CloseButton"));
}

// In the mode's lobby the back key closes the window on top as its close button would, the day's prompt and then the
// pass opened from its entrance, and asks whether to leave the game only once none is open.
TEST_F(TMPassJourney, TheBackKeyClosesThePassWindowsBeforeTheLobbyAsksToQuit) {
  SkipGuides();
  ToTheLobby(LevelOf(1, 3));
  game.WaitFor("UIBattlePassBuy/CloseButton", 10);
  game.Wait(1);
  game.Back();
  game.WaitForGone("UIBattlePassBuy", 3);
  EXPECT_FALSE(game.Sees("UIPopupNotice")) << "the quit question over the prompt";

  game.Tap(PlaceEntrance());
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
  ASSERT_TRUE(main);
  game.WaitUntil("the list at rest", [&] { return !main->IsShowingProAni(); }, 5);
  game.Back();
  game.WaitForGone("UIBattlePassMain", 3);
  EXPECT_FALSE(game.Sees("UIPopupNotice")) << "the quit question over the pass";
  EXPECT_TRUE(game.Sees("UIMain/Root/LevelButton"));

  game.Back();
  game.WaitFor("UIPopupNotice/MiddleGroup/TextHint", 3);
  EXPECT_EQ(game.TextOf("UIPopupNotice/MiddleGroup/TextHint"), Localized("UI_quit_game_tips_text"));
  game.Back();
  game.WaitForGone("UIPopupNotice", 3);
  EXPECT_TRUE(game.Sees("UIMain/Root/LevelButton"));
}

TEST_F(TMPassJourney, AHardWinAddsItsPointsAndThePromptPopsOnceAUtcDay) {
  const int level = LevelOf(2, 3);
  ASSERT_GT(level, 0);
  SkipGuides();
  // The day's prompt pops as the lobby opens, and not again that UTC day.
  ToTheLobbyPastThePrompt(level);
  WinFromTheLobby();
  EXPECT_EQ(Pass().GetData().CollectPoint(), Pass().GetBaseConfig()->DifficultToPoint[1]);
  game.Wait(3);
  EXPECT_FALSE(game.Sees("UIBattlePassBuy"));
}

TEST_F(TMPassJourney, TheListReplaysThreeLevelsASecondEachAndHoldsItsCloseButtonMeanwhile) {
  SkipGuides();
  ToTheLobbyPastThePrompt(LevelOf(1, 3));
  Pass().GetData().SetCollectPoint(3 * 25 + 5);
  game.Tap(PlaceEntrance());
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
  ASSERT_TRUE(main);
  EXPECT_TRUE(main->IsShowingProAni());
  EXPECT_FALSE(game.CanTap("UIBattlePassMain/CloseButton")) << "the replay holds the window";
  game.Wait(2.5);
  EXPECT_TRUE(main->IsShowingProAni()) << "three levels take three seconds";
  game.WaitUntil("the list at rest", [&] { return !main->IsShowingProAni(); }, 5);
  EXPECT_EQ(Pass().GetData().LastShowPoint(), 80);
  game.Tap("UIBattlePassMain/CloseButton");
  game.WaitForGone("UIBattlePassMain");

  // Eight more levels share five seconds.
  Pass().GetData().SetCollectPoint(11 * 25 + 5);
  game.Tap("Entrance_TMBattlePass");
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  const auto again = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
  game.Wait(4.2);
  EXPECT_TRUE(again->IsShowingProAni());
  game.WaitUntil("the list at rest", [&] { return !again->IsShowingProAni(); }, 4);
  EXPECT_EQ(Pass().GetData().LastShowPoint(), 280);
}

TEST_F(TMPassJourney, TheGoldenPassBoughtByTapsLiftsAndFillsTheLivesAndTheCapGoesWithThePass) {
  SkipGuides();
  ToTheLobbyPastThePrompt(LevelOf(1, 3));
  const int cap = ItemModel::Instance().GetItemMax(RcBattlePass::kLives);
  ItemModel::Instance().Clear(RcBattlePass::kLives);
  OpenThePassAtRest();
  game.Tap("UIBattlePassMain/Root/ChooseGroup/Gold/Bg");
  game.Tap("UIBattlePassBuy/ConfirmButton");
  game.Tap(kPay);
  game.WaitFor("UIBattlePassBuyReward/Root", 5);
  const int energyMax = Pass().GetBaseConfig()->EnergyMax;
  EXPECT_TRUE(Pass().IsBuy());
  EXPECT_EQ(ItemModel::Instance().GetItemMax(RcBattlePass::kLives), energyMax);
  EXPECT_EQ(ItemModel::Instance().GetNum(RcBattlePass::kLives), energyMax);
  // The thanks wait a second before a tap closes them and the offer.
  game.Wait(1.2);
  game.Tap("UIBattlePassBuyReward/Root");
  game.WaitForGone("UIBattlePassBuy");
  EXPECT_FALSE(game.Sees("UIBattlePassMain/Root/ChooseGroup/Gold")) << "bought";

  // After the pass's reward time the cap is the mode's own again.
  APIManager::Instance().SaveServerTime(static_cast<int64_t>(Pass().RewardEndTime()) + 1000);
  game.Wait(1);
  EXPECT_EQ(ItemModel::Instance().GetItemMax(RcBattlePass::kLives), cap);
}

// The golden pass's window left open while the pass ends says so, leaves once the next pass starts, and past the end
// of that one its button sells nothing: the window leaves for the pass's own.
TEST_F(TMPassJourney, TheGoldenPassWindowLeftOpenPastTheEndSaysSoAndSellsNothing) {
  constexpr auto kBuy = "UIBattlePassBuy";
  const auto pastTheEnd = [&] {
    game.Skip(static_cast<double>(Pass().GetActivityLeftTime()) / 1000 + 5);
    game.Wait(2);
    EXPECT_EQ(game.TextOf(std::string(kBuy) + "/Root/TimeGroup/Text"), Localized("UI_bp_end"));
  };
  SkipGuides();
  ToTheLobbyPastThePrompt(LevelOf(1, 3));
  OpenThePassAtRest();
  game.Tap("UIBattlePassMain/Root/ChooseGroup/Gold/Bg");
  game.WaitFor(std::string(kBuy) + "/ConfirmButton");
  pastTheEnd();

  // Past the reward time and into the next day the next pass comes.
  for (int days = 0; days < 10 && Pass().GetActivityLeftTime() <= 0; ++days) {
    game.Skip(24 * 3600.0);
    game.Wait(2);
  }
  ASSERT_GT(Pass().GetActivityLeftTime(), 0) << "the next pass";
  EXPECT_FALSE(game.Sees(kBuy));

  RcBattlePass::UIBuyGoldenTicket::Open(nullptr);
  game.WaitFor(std::string(kBuy) + "/ConfirmButton");
  pastTheEnd();
  game.Tap(std::string(kBuy) + "/ConfirmButton");
  game.WaitForGone(kBuy);
  game.Wait(1);
  EXPECT_FALSE(game.Sees(kPay));
  EXPECT_FALSE(Pass().IsBuy());
}

// The list opens on the first row to claim, whole in its view: level 4 with levels 0 to 6 reached and 0 to 3 claimed,
// and level 0 on a pass just begun.
TEST_F(TMPassJourney, TheListOpensOnTheFirstRowToClaimWholeInView) {
  SkipGuides();
  ToTheLobbyPastThePrompt(LevelOf(1, 3));
  for (const auto [points, firstToClaim] : {std::pair{6 * 25 + 10, 4}, std::pair{0, 0}}) {
    SCOPED_TRACE(fmt::format("{} points", points));
    StorageTMBattlePass& data = Pass().GetData();
    data.SetCollectPoint(points);
    data.SetLastShowPoint(points);
    for (int level = 0; level < firstToClaim; ++level) data.FreeRecord().Add(level);
    game.Tap(PlaceEntrance());
    game.WaitFor("UIBattlePassMain/CloseButton", 5);
    const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
    ASSERT_TRUE(main);
    game.WaitUntil(
        "the list at rest", [&] { return main->ScrollStatus() == RcBattlePass::GoldenPassScrollStatus::Normal; }, 5);
    game.Wait(1.5);
    const Rect view = main->Child("Root/Scroll View")->GetRect()->WorldRect();
    // Row 0 is the title: level n stands in row n + 1.
    const Ref<RcBattlePass::UIRewardCellTM> cell =
        main->Table()->GetCell(firstToClaim + 1).As<RcBattlePass::UIRewardCellTM>();
    ASSERT_TRUE(cell);
    const Rect row = cell->OwnNode().Child("Root")->GetRect()->WorldRect();
    EXPECT_GE(row.YMin(), view.YMin() - 0.01f) << "cut at the bottom";
    EXPECT_LE(row.YMax(), view.YMax() + 0.01f) << "cut at the top";
    game.Tap("UIBattlePassMain/CloseButton");
    game.WaitForGone("UIBattlePassMain");
  }
}

TEST_F(TMPassJourney, AFreeItemFloatsUpABoxOpensAndAnOwnersLoopRewardIsDrawn) {
  SkipGuides();
  ToTheLobbyPastThePrompt(LevelOf(1, 3));
  auto& data = Pass().GetData();
  const auto& rows = Pass().GetRewardsConfigList();
  data.SetCollectPoint(rows[5]->Point);
  data.SetLastShowPoint(rows[5]->Point);
  game.Tap(PlaceEntrance());
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
  game.WaitUntil("the list at rest", [&] { return !main->IsShowingProAni(); });
  const auto cell = [&](int index) {
    main->Table()->ScrollToTargetIndex(index, Ease::Linear, 0.2f);
    game.Wait(0.6);
    return main->Table()->GetCell(index)->GetNode();
  };

  // Level 1's free coins.
  const int coins = ItemModel::Instance().GetNum(rows[1]->FreeRewardID[0]);
  game.Tap(cell(2)->Child("Root/Free"));
  game.WaitFor("FlyItem");
  EXPECT_EQ(ItemModel::Instance().GetNum(rows[1]->FreeRewardID[0]), coins + rows[1]->FreeRewardCnt[0]);
  EXPECT_TRUE(data.FreeRecord().Contains(1));

  // Level 5's free box pays when its window closes.
  ASSERT_GT(rows[5]->FreeIsBox, 0);
  const int boosts = ItemModel::Instance().GetNum(rows[5]->FreeRewardID[1]);
  game.Tap(cell(6)->Child("Root/Free"));
  game.Tap("UIGoldPassReward/Root/ClaimButton");
  EXPECT_FALSE(data.FreeRecord().Contains(5)) << "not before the box is closed";
  game.Tap("UIGoldPassReward/Root/ContinueButton");
  game.WaitForGone("UIGoldPassReward");
  EXPECT_TRUE(data.FreeRecord().Contains(5));
  EXPECT_EQ(ItemModel::Instance().GetNum(rows[5]->FreeRewardID[1]), boosts + rows[5]->FreeRewardCnt[1]);

  // After the last level an owner draws a box each NeedPoint points.
  game.Tap("UIBattlePassMain/CloseButton");
  game.WaitForGone("UIBattlePassMain");
  data.SetIsBuy(true);
  data.SetCollectPoint(rows.back()->Point + Pass().NeedPoint());
  data.SetLastShowPoint(data.CollectPoint());
  for (const auto& row : rows) {
    if (!data.FreeRecord().Contains(row->Level)) data.FreeRecord().Add(row->Level);
    if (!data.PayRecord().Contains(row->Level)) data.PayRecord().Add(row->Level);
  }
  game.Tap("Entrance_TMBattlePass");
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  const auto again = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
  game.WaitUntil("the list at rest", [&] { return !again->IsShowingProAni(); });
  const int loopRow = static_cast<int>(rows.size()) + 1;
  again->Table()->ScrollToTargetIndex(loopRow, Ease::Linear, 0.2f);
  game.Wait(0.6);
  game.Tap(again->Table()->GetCell(loopRow)->GetNode()->Child("Root3/LeftGroup/ClaimButton/Bg"));
  game.Tap("UIGoldPassReward/Root/ClaimButton");
  EXPECT_EQ(data.LoopRewardCount(), 0) << "counted with the claim, not while its box shows";
  game.Tap("UIGoldPassReward/Root/ContinueButton");
  game.WaitForGone("UIGoldPassReward");
  EXPECT_EQ(data.LoopRewardCount(), 1);
  EXPECT_FALSE(Pass().canClaimCyclicReward()) << "the next box wants NeedPoint more";
}

// An earlier run of the game on this data folder, in a process of its own.
void PlayBefore(const std::function<void()>& play) {
  ASSERT_EXIT((play(), _exit(EngineErrors::Count())), testing::ExitedWithCode(0), "");
}

using TMPassSeasons = EngineTest;

TEST_F(TMPassSeasons, AFreshProfilesFirstPassHandsOverToTheNextOneADayAfterItsEndAcrossARestart) {
  constexpr double kDay = 24 * 3600;
  PlayBefore([] {
    Driver game;
    game.EnterLobby();
    if (!Pass().HasEntity() || Pass().UserData() != "101" || Pass().state() != Activity::State::Open) _exit(90);
    // Past its reward time and into the next day: the schedule makes the group's next pass, which the home's next
    // list brings while the game stays open.
    game.Skip(17 * kDay + 2 * 3600);
    game.Wait(2);
    if (Pass().UserData() != "102" || Pass().state() != Activity::State::Open) _exit(91);
  });
  Driver game;
  game.EnterLobby();
  ASSERT_TRUE(Pass().HasEntity());
  EXPECT_EQ(Pass().UserData(), "102");
  EXPECT_EQ(Pass().state(), Activity::State::Open);
  EXPECT_EQ(Pass().StorageKey(), "Activity_102") << "a season of its own";
}

// The pass's files, as the packer published them for its entry in the activity list.
std::vector<std::string> PassFiles() {
  std::vector<std::string> names;
  const auto list =
      Assets::ContentFolder() / "server" / FilePathTools::kTargetName / "activities" / "TMBattlePass.files";
  for (const std::string& line : Strings::Split(Files::Read(list), '\n')) {
    if (!Strings::Trim(line).empty()) names.emplace_back(Strings::Trim(line));
  }
  return names;
}

// The mode's lobby past the pass's unlock, with the pass's entrance placed.
Ref<Node> EntranceInTheLobby(Driver& game) {
  RcModel::StorageTMatch().SetMainLevel(6);
  TMatchPlayer::MarkGiftOffersShown();
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  // A start after leaving from the mode's lobby opens there.
  if (!RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby)) game.Tap(LobbyPaths::kTripleMatchTab, 15);
  game.WaitFor("UIMain/Root/LevelButton", 10);
  // The day's prompt pops once the pass's windows are in; the lobby's other popups follow its close.
  game.WaitUntil(
      "the lobby's popups",
      [&game] { return !RcLobTaskSystem::Instance().IsRunning() || game.Sees("UIBattlePassBuy/CloseButton"); }, 15);
  if (game.Sees("UIBattlePassBuy/CloseButton")) {
    game.Tap("UIBattlePassBuy/CloseButton");
    game.WaitForGone("UIBattlePassBuy");
  }
  return PlaceTheEntrance(game);
}

TEST_F(TMPassSeasons, TheEntranceShowsADownloadBarUntilThePassFilesHaveComeAndThenItsCountdown) {
  const std::vector<std::string> files = PassFiles();
  ASSERT_EQ(files.size(), 2u);
  // A first start whose fetch of the pass's windows fails: the entrance stays a download bar and opens nothing, nor
  // does the badge of a reward waiting.
  PlayBefore([&files] {
    Driver game;
    for (const std::string& file : files) game.Server().Expect(file, {.httpStatus = 503, .times = 100});
    game.EnterLobby();
    if (!Pass().HasEntity() || Pass().IsActivityResAllDownloaded()) _exit(90);
    Pass().GetData().SetCollectPoint(Pass().GetRewardsConfigList().front()->Point);
    const Ref<Node> entrance = EntranceInTheLobby(game);
    if (!game.Sees("Entrance_TMBattlePass/DownGroup/Progress") || game.Sees("Entrance_TMBattlePass/Root/Countdown")) {
      _exit(91);
    }
    if (game.Find("Entrance_TMBattlePass/DownGroup/Progress/Count")->Get<LocalizeTextMeshProUGUI>()->GetText() !=
        "0%") {
      _exit(92);
    }
    game.Tap(entrance);
    game.Wait(1);
    if (game.Sees("UIBattlePassMain")) _exit(93);
    if (!game.Sees("Entrance_TMBattlePass/Root/Button")) _exit(94);
    game.Tap("Entrance_TMBattlePass/Root/Button");
    game.Wait(1);
    if (game.Sees("UIBattlePassMain")) _exit(95);
  });
  // The next start fetches them: the bar gives way to the time left, and a tap opens the pass.
  Driver game;
  game.EnterLobby();
  game.WaitUntil("the pass's files", [] { return Pass().IsActivityResAllDownloaded(); }, 15);
  const Ref<Node> entrance = EntranceInTheLobby(game);
  EXPECT_FALSE(game.Sees("Entrance_TMBattlePass/DownGroup"));
  game.WaitFor("Entrance_TMBattlePass/Root/Countdown/Count", 2);
  const std::string left =
      game.Find("Entrance_TMBattlePass/Root/Countdown/Count")->Get<LocalizeTextMeshProUGUI>()->GetText();
  EXPECT_NE(left, "00:00:00") << "the time left is written";
  EXPECT_EQ(left, CommonUtils::FormatLongToTimeStr(Pass().CountDown()));
  game.Tap(entrance);
  game.WaitFor("UIBattlePassMain/CloseButton", 5);
  for (const std::string& file : files) EXPECT_FALSE(game.Server().Received(file).empty()) << file;
}

}  // namespace
}  // namespace velmora
