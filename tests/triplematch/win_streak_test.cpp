/*
 * Tests the win-streak contest of the triple match from its server entry to its payment and its
 * windows. A test adds the activity with Start, moves the server time with Clock and sends level
 * events with Play. A played level leaves a result waiting, and UpdateLevelInfo, called by the
 * test or replaced by the map window's own animation, applies it to the level, the robots and the
 * player's cash. The model, the clock and the random numbers are shared, so the order of these
 * calls decides what a test sees.
 */
#include <algorithm>
#include <cctype>
#include <set>

#include "configs/core/table.h"
#include "economy/items/item_model.h"
#include "economy/profile/player_info.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/text.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/core/events.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "support/interface_test.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using namespace RcWinStreak;

// Server times and countdowns here are in milliseconds, while the sheets give TurnTime, TimeLimit
// and FailWaitTime in seconds: 86400 there is kDay here.
constexpr int64_t kMinute = 60'000;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

// Equal bounds make every rate exact: 30, 40 and 50 per cent by difficulty, 10 more after two boosts or a revive.
constexpr char kExact[] = R"({
  "base": [{"Id": 1, "TurnTime": 86400, "TimeLimit": 3600, "FailWaitTime": 600, "HardControllCnt": [10, 5, 2],
            "HardControllMin": [3, 2, 1], "HardControllMax": [5, 3, 1], "RewardId": [101], "RewardCnt": [1000]}],
  "outrate": [{"Id": 1, "LevelRange": 100000, "OutRateMin": [30, 40, 50], "OutRateMax": [30, 40, 50], "UpRate": 10}],
  "robot": [{"Name": "Ember"}]})";

class TMWinStreak : public InterfaceTest {
 protected:
  // Leaves each test one hour into the activity's period and at main level 5, high enough for the
  // contest to open. The activity itself is added only by Start, so a test can still change the
  // level first.
  TMWinStreak() {
    // The robots leave by the shared random numbers: from their first, as in a process of the test's own.
    Random::Seed(0);
    LaunchSubSystem<UserData>();
    ItemModel::Instance().InitCfg();
    PlayerInfo::Model::Instance().Init();
    Activity::Configure::GetData().SetMainLevel(5);
    Clock(kHour);
  }

  // Adds an entry that runs seven days from start, with rewards open for one more. The list is a
  // member, so the pointer given to Init stays valid as long as the fixture does. A second call
  // would append another entry with the same id.
  void Start(const std::string& config = kExact) {
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id("streak_1");
    entry.set_activity_type(Activity::kWinStreakType);
    entry.set_start_time(start);
    entry.set_end_time(start + 7 * kDay);
    entry.set_reward_end_time(start + 8 * kDay);
    entry.set_config(config);
    Activity::Model::Instance().Init(std::make_unique<Activity::ProxyCustom>(), &list);
  }
  static void Clock(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }
  static Model& Streak() { return Model::Instance(); }
  static StorageTMWinStreak& Data() { return *Streak().Data(); }
  // Starts a level of the challenge with that difficulty, its boosts and revives, and wins it or not.
  static void Play(bool won, int difficulty = 1, int boosts = 0, int revives = 0) {
    EventDispatcher::Instance().DispatchEventImmediately(TMatchEvents::kStart);
    Data().SetLevelDifficult(difficulty);
    for (int i = 0; i < boosts; ++i) Streak().AddUseBoostCount();
    for (int i = 0; i < revives; ++i) Streak().AddReviveCount();
    if (won) EventDispatcher::Instance().DispatchEventImmediately(TMatchEvents::kWin);
  }
  static int Cash() { return ItemModel::Instance().GetNum(Model::kCash); }

  // The remainder is taken off to reach a whole multiple of kDay, then twelve hours are added:
  // 1'899'936'000'000 becomes 1'899'979'200'000. From the middle of a day a test can move on an
  // hour or two without crossing into the next.
  static constexpr int64_t start = 1'900'000'000'000 - 1'900'000'000'000 % kDay + 12 * kHour;
  proto::SGetResActivities list;
};

TEST_F(TMWinStreak, RobotsDropByTheDifficultyEnteredAndTwoBoostsOrARevive) {
  Start();
  ASSERT_TRUE(Streak().IsValid());
  Streak().StartChallenge();
  ASSERT_TRUE(Streak().IsInChallenge());
  EXPECT_EQ(Data().RobotCount(), 99);
  // The rows run on one challenge, so each robotsBefore is the robotsAfter of the row above. The
  // drops round down: 29 of 99, 21 of 70, 24 of 49 (from 24.5) and 15 of 25.
  const struct {
    int difficulty, boosts, revives, robotsBefore, robotsAfter;
  } cases[] = {
      {1, 0, 0, 99, 70},  // 30 % of 99 is 29.7: 29 go
      {0, 1, 0, 70, 49},  // a mark below 1 reads as normal; one boost adds nothing
      {2, 2, 0, 49, 25},  // hard, and two boosts: 50 %
      {3, 0, 1, 25, 10},  // demon, and a revive: 60 %
  };
  int level = 0;
  for (const auto& [difficulty, boosts, revives, before, after] : cases) {
    ASSERT_EQ(Data().RobotCount(), before);
    Play(true, difficulty, boosts, revives);
    EXPECT_TRUE(Streak().LevelChange());
    EXPECT_EQ(Streak().UpdateLevelInfo(), WinStreakStep::Continues);
    EXPECT_EQ(Data().Level(), ++level);
    EXPECT_EQ(Data().RobotCount(), after) << "difficulty " << difficulty;
  }
}

TEST_F(TMWinStreak, SevenWinsPayTheShareOnceWhenTheLastWinIsApplied) {
  Start();
  Streak().StartChallenge();
  for (int i = 0; i < 6; ++i) {
    Play(true);
    ASSERT_EQ(Streak().UpdateLevelInfo(), WinStreakStep::Continues);
  }
  // Forced down at level 5 and 6: at most 3 robots are left.
  ASSERT_LE(Data().RobotCount(), 3);
  Play(true);
  // Read between the win event and UpdateLevelInfo, so that the difference below is the contest's
  // payment alone.
  const int before = Cash();
  const int robots = static_cast<int>(Data().RobotCount() * 0.5);  // the last 50 % drop, then the forcing
  EXPECT_EQ(Streak().UpdateLevelInfo(), WinStreakStep::Won);
  EXPECT_LE(Data().RobotCount(), std::max(robots, 1));
  // Divides the pool of 1000 among the robots left and the player, rounding up: with 2 robots,
  // (1000 + 2) / 3 gives 334, and with none the player takes all 1000.
  const int share = (1000 + Data().RobotCount()) / (Data().RobotCount() + 1);
  EXPECT_EQ(Streak().RewardCount(), share);
  EXPECT_EQ(Cash(), before + share) << "paid as the win is applied, before any window";
  EXPECT_TRUE(Data().ChallengeResult());
  EXPECT_FALSE(Streak().IsInChallenge());
  EXPECT_TRUE(Streak().CurrentTurnRewardState());
  EXPECT_FALSE(Streak().IsCanStartChallenge()) << "one won challenge a turn";

  // The success window shows the share that was paid and pays nothing more; its close waits a second and a half.
  UIChallengeSuccess::Open();
  Settle();
  EXPECT_EQ(Cash(), before + share);
  const auto window = UIManagerForRcOnly::Instance().GetOpenedWindow<UIChallengeSuccess>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->FindObj("Root/MiddleGroup/CoinGroup/CoinText")->Get<Text>()->GetText(), std::to_string(share));
  // This tap comes too soon and must be dropped, not kept for later: the window is still open 1.5
  // seconds after it. The second tap, made once the wait is over, closes it.
  Tap(window->FindObj("Root/ButtonClose").Get());
  StepSeconds(1.5);
  EXPECT_TRUE(UIManagerForRcOnly::Instance().IsWindowOpened<UIChallengeSuccess>()) << "too early";
  Tap(window->FindObj("Root/ButtonClose").Get());
  StepSeconds(2);
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<UIChallengeSuccess>());
  EXPECT_EQ(Cash(), before + share);
}

TEST_F(TMWinStreak, ALossEndsTheChallengeAndARetryWaitsInsideTheTurn) {
  Start();
  // Turns count from the activity's own start, which its schedule set.
  const auto at = [](int64_t sinceTurnsBegin) {
    APIManager::Instance().SaveServerTime(static_cast<int64_t>(Streak().StartTime()) + sinceTurnsBegin);
  };
  at(kHour);
  Streak().StartChallenge();
  Play(true);
  Streak().UpdateLevelInfo();
  Play(false);
  EXPECT_EQ(Streak().UpdateLevelInfo(), WinStreakStep::Lost);
  EXPECT_EQ(Data().Level(), 1) << "back to the streak before the loss";
  // Two drops of 30 per cent: 99 to 70 for the win, then 70 to 49 for the loss.
  EXPECT_EQ(Data().RobotCount(), 49) << "robots drop after a loss too";
  EXPECT_FALSE(Streak().IsInChallenge());
  EXPECT_FALSE(Streak().IsCanStartChallenge());
  // FailWaitTime is 600 seconds and the clock has not moved since the loss, so about ten minutes
  // are left. The next step goes one millisecond past them.
  EXPECT_GT(Streak().NextChallengeCountDown(), 9 * kMinute);
  at(kHour + 10 * kMinute + 1);
  EXPECT_TRUE(Streak().IsCanStartChallenge()) << "the wait of FailWaitTime is over";

  // A challenge started ten minutes before the turn ends ends with its turn, and a loss then waits past it.
  at(kDay - 10 * kMinute);
  Streak().StartChallenge();
  // With its full TimeLimit of 3600 seconds the challenge would run 50 minutes into the next turn,
  // so its end is cut to the end of this one, one TurnTime after StartTime.
  EXPECT_EQ(Data().EndChallengeTime(), Streak().StartTime() + kDay);
  Play(false);
  Streak().UpdateLevelInfo();
  EXPECT_FALSE(Streak().IsCanStartInCurrentTurn());
  EXPECT_FALSE(Streak().IsCanStartChallenge());
  at(kDay + 1);
  // The value is dropped: the call is made because reading the time left, as the lobby's countdown
  // does, moves the record into the new turn.
  Streak().TurnLeftTime();
  EXPECT_TRUE(Streak().IsCanStartChallenge()) << "a new turn";
}

TEST_F(TMWinStreak, ATimedOutChallengeEndsAtTheNextLevelStart) {
  Start();
  Streak().StartChallenge();
  // The challenge began at one hour and may last TimeLimit, another hour, so this is one
  // millisecond too late.
  Clock(kHour + kHour + 1);
  EXPECT_EQ(Streak().ChallengeLeftTime(), 0);
  EXPECT_TRUE(Streak().IsInChallenge()) << "still running in the lobby";
  EventDispatcher::Instance().DispatchEventImmediately(TMatchEvents::kStart);
  EXPECT_FALSE(Streak().IsInChallenge());
  EXPECT_EQ(Data().EnterLevel(), 1) << "the level still counts as entered";
}

TEST_F(TMWinStreak, TheInvitationPopsOnANewDaysFirstCheckAndThenAfterTheCooldown) {
  Start();
  ASSERT_TRUE(Streak().TryPop());
  auto& windows = UIManagerForRcOnly::Instance();
  EXPECT_TRUE(windows.IsWindowOpened<UIWaitForRc>());
  windows.CloseWindow<UIWaitForRc>();
  Step(3);
  // The day's second check reads an unset time of the last showing as 0, long ago, and pops; the third waits.
  EXPECT_TRUE(Streak().TryPop());
  EXPECT_FALSE(Data().CdOpenTime().empty());
  windows.CloseWindow<UIWaitForRc>();
  Step(3);
  Clock(2 * kHour);
  EXPECT_FALSE(Streak().TryPop()) << "the same day, inside the cooldown";
  Clock(kDay + kHour);
  EXPECT_TRUE(Streak().TryPop()) << "the next day's first check";
  windows.CloseWindow<UIWaitForRc>();
  Step(3);

  // While a challenge runs, a pending result opens the map instead.
  Streak().StartChallenge();
  // A running challenge rules out the invitation, and with no result waiting there is no reason to
  // open the map. The win below stays unapplied, which is what makes the next check open it.
  EXPECT_FALSE(Streak().TryPop());
  Play(true);
  EXPECT_TRUE(Streak().TryPop());
  EXPECT_TRUE(windows.IsWindowOpened<UIMain>());
}

TEST_F(TMWinStreak, TheRingFollowsTheStreakOfWonLevelsAndALossEmptiesIt) {
  Start();
  Streak().StartChallenge();
  EXPECT_FLOAT_EQ(UIEntrance::Fill(), 0.1f);
  for (int i = 0; i < 3; ++i) {
    Play(true);
    Streak().UpdateLevelInfo();
  }
  // The ring starts at a tenth and the seven wins share the next eight tenths: three wins give 0.1
  // + 0.342857, about 0.443.
  EXPECT_FLOAT_EQ(UIEntrance::Fill(), 0.1f + 0.8f * 3 / 7);
  Play(false);
  Streak().UpdateLevelInfo();
  // A loss puts Level back to the streak before it, not to 0, so the ring cannot be worked out
  // from Level alone: it has to take the lost result into account.
  EXPECT_FLOAT_EQ(UIEntrance::Fill(), 0.1f) << "after a lost level";
}

TEST_F(TMWinStreak, TheMapShowsTheStreakAndItsTipsAndASecondTapHidesTheBubble) {
  Start();
  Streak().StartChallenge();
  UIMain::Open(0);
  Settle();
  const auto map = UIManagerForRcOnly::Instance().GetOpenedWindow<UIMain>();
  ASSERT_TRUE(map);
  const auto text = [&](std::string_view path) { return map->FindObj(path)->Get<Text>()->GetText(); };
  EXPECT_EQ(text("Root/TopGroup/Levels/NumberText"), "0/7");
  EXPECT_EQ(text("Root/TopGroup/Players/NumberText"), "100/100");
  EXPECT_EQ(text("Root/TopGroup/TipText"), "7 more wins to the top!");
  EXPECT_TRUE(map->FindObj("Root/TopGroup/CloseBtn")->ActiveSelf()) << "no result waits";
  Tap(map->FindObj("Root/PlatformGroup/Plat3/Button").Get());
  ASSERT_TRUE(map->Map().BubbleShown());
  // A different platform is tapped, so the bubble has to close rather than move to the platform
  // just touched.
  Tap(map->FindObj("Root/PlatformGroup/Plat2/Button").Get());
  EXPECT_FALSE(map->Map().BubbleShown()) << "a second tap closes the bubble";
  Tap(map->FindObj("Root/TopGroup/CloseBtn").Get());
  Settle();
  ASSERT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<UIMain>());

  // With a won level waiting, the map plays it: no top buttons until the bottom close shows.
  Play(true);
  UIMain::Open(0);
  Settle();
  const auto playing = UIManagerForRcOnly::Instance().GetOpenedWindow<UIMain>();
  ASSERT_TRUE(playing);
  EXPECT_FALSE(playing->FindObj("Root/TopGroup/CloseBtn")->ActiveSelf());
  // The test does not call UpdateLevelInfo here: the window applies the win itself when its
  // animation ends, so the level and its text can be read only after this time.
  StepSeconds(2.5);
  EXPECT_TRUE(playing->FindObj("Root/ButtonClose")->ActiveSelf());
  EXPECT_EQ(Data().Level(), 1) << "applied at the end of the animation";
  EXPECT_EQ(playing->FindObj("Root/TopGroup/Levels/NumberText")->Get<Text>()->GetText(), "1/7");
}

TEST_F(TMWinStreak, BelowTheUnlockLevelNothingPopsOrCounts) {
  Activity::Configure::GetData().SetMainLevel(1);
  Start();
  EXPECT_FALSE(Streak().TryPop());
  // Whether the challenge starts is not checked; what matters is that a win played after this call
  // still leaves no result.
  Streak().StartChallenge();
  Play(true);
  EXPECT_FALSE(Data().EnterLevelResult()) << "a win below the unlock level does not count";
}

TEST_F(TMWinStreak, AServerTextThatCannotServeGivesWayToTheBuiltInSheets) {
  auto& config = RcWinStreakConfigManager::Instance();
  // The texts fail at different depths: no JSON at all, no sheets, one sheet missing, all three
  // empty, and rows that are there but lack fields such as TurnTime. The same manager is loaded
  // each time, so every load must replace the last.
  for (const char* text :
       {"not json {", "{}", R"({"base": [], "outrate": []})", R"({"base": [], "outrate": [], "robot": []})",
        R"({"base": [{"Id": 1, "HardControllCnt": [1, 2, 3], "HardControllMin": [1, 2, 3],
                                         "HardControllMax": [1, 2, 3], "RewardCnt": [5]}],
                               "outrate": [{"Id": 1, "OutRateMin": [1, 2, 3], "OutRateMax": [1, 2, 3]}], "robot": []})"}) {
    config.InitConfig(text);
    EXPECT_FALSE(config.ConfigFromRemote) << text;
    ASSERT_FALSE(config.BaseList.empty()) << text;
    // The built-in reward id differs from the 101 in kExact, which tells the two sources apart.
    EXPECT_EQ(config.BaseList.front()->RewardId, std::vector<int>{50001});
    EXPECT_GE(config.OutRateList.size(), 4u);
  }
  config.InitConfig(kExact);
  EXPECT_TRUE(config.ConfigFromRemote);
  EXPECT_EQ(config.BaseList.front()->RewardCnt, std::vector<int>{1000});
  // CheckTables throws where InitConfig falls back without an exception. This row has its
  // TurnTime, but two entries in HardControllCnt against three in the lists beside it.
  EXPECT_THROW(RcWinStreakConfigManager::CheckTables(*Json::TryParse(
                   R"({"base": [{"Id": 1, "TurnTime": 60, "HardControllCnt": [1, 2], "HardControllMin": [1, 2, 3],
                       "HardControllMax": [1, 2, 3], "RewardCnt": [5]}], "outrate": [], "robot": []})")),
               TableError);
}

// A server's sheets that name all three but that the contest cannot play once left the record moving to a new turn on
// every refresh of the lobby's countdown, which the move itself set off again.
TEST_F(TMWinStreak, TheLobbyButtonCountsDownOnTheBuiltInSheetsWhenTheServersCannotServe) {
  Start(R"({"base": [], "outrate": [], "robot": []})");
  ASSERT_TRUE(Streak().IsValid());
  const Ref<RectTransform> entrance = UIEntrance::Create(*UIRoot::Instance().mRootCanvas->GetNode());
  ASSERT_TRUE(entrance);
  StepSeconds(2);
  EXPECT_GT(Streak().TurnLeftTime(), 0);
  EXPECT_NE(entrance->GetNode()->Child<Text>("Root/Countdown/Count")->GetText(), "00:00:00");
}

// The rules window shares its words with the tile game's win streak, which pays coins; this one pays cash. So in no
// language do the rules call the prize coins: they name the pool, which the window fills in.
TEST_F(TMWinStreak, TheRulesNameThePrizePoolButNoCoinsInAnyLanguage) {
  Start();
  UIHelp::Open();
  Settle();
  const auto rules = UIManagerForRcOnly::Instance().GetOpenedWindow<UIHelp>();
  ASSERT_TRUE(rules);
  EXPECT_TRUE(Strings::Contains(rules->FindObj("Root/MiddleGroup/RGroup/Text")->Get<Text>()->GetText(), "1,000"));
  // Works on its own copy, byte by byte. The unsigned char keeps bytes above 127, common in UTF-8
  // text, from reaching std::tolower as negative values, for which its behaviour is undefined.
  const auto lower = [](std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  const LocalizationManager& texts = LocalizationManager::Instance();
  for (const std::string_view locale : LocalizationManager::supportedLocale) {
    const std::string words = lower(texts.GetLocalizedString("UI_lava_rules3", locale));
    EXPECT_TRUE(Strings::Contains(words, "{0}")) << locale;
    EXPECT_FALSE(Strings::Contains(words, lower(texts.GetLocalizedString("UI_boost_name_101", locale)))) << locale;
  }
}

TEST_F(TMWinStreak, PortraitsComeFromThePortraitItemsButThePlayersOwn) {
  Start();
  const int own = PlayerInfo::Model::Instance().Portrait();
  std::set<int> items;
  for (const auto& row : PlayerInfo::Model::Instance().PortraitConfigs()) items.insert(row->Id);
  ASSERT_GE(items.size(), 30u);
  for (int i = 0; i < Model::RobotPortraitCount; ++i) {
    const int id = Streak().GetRobotPortraitId(i);
    EXPECT_TRUE(items.contains(id)) << id;
    EXPECT_NE(id, own);
  }
  EXPECT_EQ(Streak().GetRobotPortraitId(Model::RobotPortraitCount), -1);
}

TEST_F(TMWinStreak, FallingHeadsAreDrawnFromTheGamesGeneratorAsItStands) {
  Start();
  Random::Seed(7);
  const auto first = Streak().GenerateRandom(3, 0, 13);
  // Seeding again puts the shared generator back to where the first draw began, so an equal second
  // draw shows that this generator is the one used.
  Random::Seed(7);
  EXPECT_EQ(Streak().GenerateRandom(3, 0, 13), first) << "no reseeding from the clock";
  EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 3u);
  // Three different numbers do not fit in these bounds, so the call has to throw instead of
  // repeating one.
  EXPECT_THROW(Streak().GenerateRandom(3, 0, 2), std::out_of_range);
}

}  // namespace
}  // namespace velmora
