/*
 * Fills the debug panel with the controls for the live activities and for resetting their popups.
 * AddActivities registers fields, toggles and buttons by category; many buttons read a member of
 * CheatOptions when pressed and pass it to the activity's manager. Activities of the same kind
 * share a local helper, which is called once for each of them. AddPopups registers the Clear
 * functions at the end, which reset stored state, many of them only while the activity is open or
 * enabled.
 */
#include "debug/cheat_options.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/bullseye/bullseye_manager.h"
#include "liveops/collectroom/collect_room_manager.h"
#include "liveops/daily/challenge/daily_challenge_manager.h"
#include "liveops/daily/sign/daily_sign_model.h"
#include "liveops/dailychallengenew/challenge_new_manager.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/golfvs/golf_manager.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/rank/rank_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/streak/streak_ladder.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// Both passes are one class, told apart by the key given to Of. Pass and CatPass are functions so
// that a helper can take them as pointers and look the activity up at each press.
PassActivity& Pass() { return PassActivity::Of(kBattlePass); }
PassActivity& CatPass() { return PassActivity::Of(kBattleCatPass); }
StreakLadderActivity& Balloons() { return StreakLadderActivity::Of(kBalloonLadder); }
StreakLadderActivity& Seabed() { return StreakLadderActivity::Of(kSeabedLadder); }
SandTreasureActivity& Sand() { return SandTreasureActivity::Of(kTileSandTreasure); }
StorageM3Game& M3Game() { return *StorageManager::GetStorage<StorageM3Game>(); }

}  // namespace

void CheatOptions::AddActivities() {
  Field(DailyChallenge, "DMonth", "月份", mMonth);
  Field(DailyChallenge, "FromDlevel", "开始天", mFromDLevel);
  Field(DailyChallenge, "ToDLevel", "结束天", mToDLevel);
  // Both ends are included: from 3 to 5 completes days 3, 4 and 5 of the chosen month, and a start
  // after the end completes nothing.
  Button(DailyChallenge, "DailyChallengeLevelComplate", "完成关卡", [this] {
    for (int day = mFromDLevel; day <= mToDLevel; ++day)
      ActivityDailyChallengeNewManager::Instance().VictorLevel(mMonth, day);
  });
  Button(DailyChallenge, "DailyChallengeReset", "重置所有数据",
         [] { ActivityDailyChallengeNewManager::Instance().DebugClearData(); });
  Button(DailyChallenge, "DailyChallengeResetLevel", "重置关卡数据",
         [] { DailyChallengeManager::Instance().DebugResetLevel(); });
  Button(DailyChallenge, "DailyChallengeResetBox", "重置宝箱状态",
         [] { DailyChallengeManager::Instance().DebugResetBoxState(); });
  // The panel is hidden first so that it does not cover the animation.
  Button(DailyChallenge, "DailyChallengeResetUnlock", "播放拼图解锁动画", [] {
    HideDebugPanel();
    DailyChallengeManager::Instance().DebugPlayUnlock();
  });

  // `rank` is itself a reference, so capturing it by reference binds the lambdas to the manager
  // and not to a local of this function. They stay usable after AddActivities returns, as long as
  // the manager lives.
  ActivityRankManager& rank = ActivityRankManager::Instance();
  Field(Rank, "RankNpcId", "RankNpcId", rankNpcId);
  Field(Rank, "Score", "Score", score);
  Button(Rank, "ClearRankData", "清除假排行数据", [&rank] { rank.ClearData(); });
  // Captures `this` and reads `score` at the press, so the latest value counts. AddNpcScore below
  // uses the same `score`, for the NPC in `rankNpcId`.
  Button(Rank, "AddScoreToMyself", "添加自己分数", [this, &rank] { rank.AddScoreToMyself(score); });
  Button(Rank, "AddNpcScore", "添加Npc分数", [this, &rank] { rank.AddNpcScore(rankNpcId, score); });
  Button(Rank, "ClearNpcScore", "清除Npc分数", [this, &rank] { rank.ClearNpcScore(rankNpcId); });
  Button(Rank, "ClearRankEndState", "清除结束状态", [&rank] { rank.ClearRankEndState(); });
  // The argument is in seconds, as the labels show: 300 for five minutes before the end and 60, on
  // the next button, for one minute.
  Button(Rank, "ResetRankPk", "重置挑战结束前5分钟", [&rank] { rank.ResetRankPk(300); });
  Button(Rank, "ResetRankPk1", "重置挑战结束前1分钟", [&rank] { rank.ResetRankPk(60); });
  Button(Rank, "ShowNpcScore", "显示活动结束时Npc分数", [&rank] {
    HideDebugPanel();
    // The scores are asked for at the press, not when the panel is built. Options left out of the
    // braces keep their defaults.
    CommonUtils::OpenCommonConfirmWindow({.DescString = rank.ShowEndNpcScore()});
  });

  Field(LevelRush, "LevelRushProgress", "progress", _levelRushProgress);
  Button(LevelRush, "ClearLevelRushData", "清除数据", [] { ActivityLevelRushManager::Instance().DebugClearData(); });
  Button(LevelRush, "AddLevelRushProgress", "增加进度",
         [this] { ActivityLevelRushManager::Instance().DebugAddProgress(_levelRushProgress); });

  Button(EndLess, "ClearEndlessData", "清除数据", [] {
    HideDebugPanel();
    ActivityEndlessManager::Instance().DebugClearData();
  });
  // The flag lives in the manager, so the toggle reads and writes it there and CheatOptions keeps
  // no copy that could differ.
  Toggle(
      EndLess, "IsEndlessDebugPlay", "Debug Play", [] { return ActivityEndlessManager::Instance().IsDebugPlay; },
      [](bool on) { ActivityEndlessManager::Instance().IsDebugPlay = on; });
  // The music and sea offers share the class EndlessLineOffer; each button reaches its own through
  // a separate accessor.
  Button(EndLessMusic, "ClearEndlessMusicData", "清除数据", [] {
    HideDebugPanel();
    EndlessLineOffer::Music().DebugClearData();
  });
  Button(EndLessSea, "ClearEndlessSeaData", "清除数据", [] {
    HideDebugPanel();
    EndlessLineOffer::Sea().DebugClearData();
  });

  // Registers the same four controls for one pass. `of` is a plain function pointer copied into
  // each lambda, so the lambdas hold nothing that ends with this call.
  const auto pass = [this](std::string_view category, std::string_view name, PassActivity& (*of)()) {
    const std::string prefix(name);
    Button(category, "Clear" + prefix + "Data", "清除数据", [of] {
      HideDebugPanel();
      of().ClearCache();
    });
    // The count is read from and written to the activity directly, so no separate button is needed
    // to apply it.
    Integer(
        category, prefix + "PassCount", "PassCount", [of] { return of().GetPassCount(); },
        [of](int count) { of().SetPassCount(count); });
    // Puts "Last" after the leading "Battle": "BattlePass" loses six characters and gives
    // "BattleLastPassPassCount", and "BattleCatPass" gives "BattleLastCatPassPassCount". The name
    // has to begin with "Battle" for this to work, and one shorter than six characters would make
    // substr throw std::out_of_range.
    Integer(
        category, "BattleLast" + prefix.substr(std::string_view("Battle").size()) + "PassCount", "LastPassCount",
        [of] { return of().GetLastPassCount(); }, [of](int count) { of().SetLastPassCount(count); });
    Button(category, "Open" + prefix + "UI", "OpenUI", [of] {
      HideDebugPanel();
      of().OpenMainUI(false);
    });
  };
  pass(BattlePass, "BattlePass", Pass);
  pass(BattleCatPass, "BattleCatPass", CatPass);

  Button(WinStreak, "ClearWinStreakData", "清除数据", [] {
    HideDebugPanel();
    ActivityWinStreakManager::Instance().ClearCache();
  });

  ActivityTrophyRankManager& trophy = ActivityTrophyRankManager::Instance();
  Button(TrophyRank, "ClearTrophyRankData", "清除数据", [&trophy] {
    HideDebugPanel();
    // While the activity is not open, the press does no more than hide the panel.
    if (trophy.IsActivityOpened()) trophy.ClearCache();
  });
  Field(TrophyRank, "TrophyRankScore", "分数", _trophyRankScore);
  Button(TrophyRank, "SetTrophyRankSelfScore", "设置自己分数", [this, &trophy] {
    HideDebugPanel();
    trophy.SetSelfScore(_trophyRankScore);
  });

  // Registers the clear button of one pack. The accessor is called at the press, so the open state
  // is the one at that moment and not the one when the panel was built.
  const auto threePack = [this](std::string_view category, std::string_view member,
                                ActivityThreeGiftPackManager& (*of)()) {
    Button(category, member, "清除数据", [of] {
      HideDebugPanel();
      if (of().IsOpen()) of().ClearCache();
    });
  };
  threePack(ThreeGiftPack, "ClearThreeGiftPackData", ActivityThreeGiftPackManager::ThreeGiftPack);
  threePack(ThreeGiftPackBee, "ClearThreeGiftPackBeeData", ActivityThreeGiftPackManager::ThreeGiftPackBee);
  // This pack's manager is another class, so it does not fit the function pointer that threePack
  // takes.
  Button(TMThreeGiftPack, "ClearTMThreeGiftPackBeeData", "清除数据", [] {
    HideDebugPanel();
    Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager::Instance().ClearCache();
  });

  // Registers one ladder's controls: a clear button, and three numbers with a button each to apply
  // them. The numbers come as references to members, so `&current` binds to the member itself and
  // outlives this call. Passing a local variable here would leave the buttons with a dangling
  // reference.
  const auto ladder = [this](std::string_view category, std::string_view name, StreakLadderActivity& (*of)(),
                             int& current, int& last, int& boxes, std::string_view suffix) {
    // The suffix keeps the field names of the two ladders apart, as in "CurLayerNum" and
    // "CurLayerNum1". The button names need none, since they already contain `name`.
    const std::string tail(suffix);
    Button(category, "Clear" + std::string(name) + "Data", "清除数据", [of] {
      HideDebugPanel();
      of().ClearCache();
    });
    Field(category, "CurLayerNum" + tail, "当前层数", current);
    // The number in the member reaches the ladder's rules through this button, so entering it is
    // not enough.
    Button(category, "Set" + std::string(name) + "CurLayer", "设置当前层数", [of, &current] {
      HideDebugPanel();
      of().Rules().SetCurLayerNum(current);
    });
    Field(category, "LastLayerNum" + tail, "上一次层数", last);
    Button(category, "Set" + std::string(name) + "LastLayer", "设置上一次层数", [of, &last] {
      HideDebugPanel();
      of().Rules().SetLastLayerNum(last);
    });
    Field(category, "ClearBoxRewardLayer" + tail, "清除宝箱奖励的层数", boxes);
    // The number is a layer and not a count of boxes: the label offers to clear the box rewards
    // that come after it.
    Button(category, "Set" + std::string(name) + "ClearBoxRewardLayer", "清除该层之后的宝箱奖励", [of, &boxes] {
      HideDebugPanel();
      of().Rules().ClearReceivedBoxRecord(boxes);
    });
  };
  ladder(StreakBallon, "StreakBallon", Balloons, _curLayerNum, _lastLayerNum, _clearBoxRewardLayer, "");
  // Each ladder has three members of its own. With shared ones, a number entered for one ladder
  // would also be applied to the other.
  ladder(StreakSeabed, "StreakSeabed", Seabed, _curLayerNum1, _lastLayerNum1, _clearBoxRewardLayer1, "1");

  Button(GolfVS, "ClearGolfVSData", "清除数据", [] {
    HideDebugPanel();
    ActivityGolfVSManager::Instance().ClearCache();
  });

  // Built like the ladder helper, but with two numbers. `current` and `last` must again be
  // members, because the buttons keep references to them.
  const auto dungeon = [this](std::string_view category, std::string_view name, ActivityDungeonManager& (*of)(),
                              int& current, int& last, std::string_view suffix) {
    const std::string tail(suffix);
    Button(category, "Clear" + std::string(name) + "Data", "清除数据", [of] {
      HideDebugPanel();
      // Calls `of` twice, once to ask and once to act; both calls happen at the press, so a
      // dungeon that has closed since the panel was built is left alone.
      if (of().IsOpen()) of().ClearCache();
    });
    Field(category, "CurNum" + tail, "当前序号", current);
    Button(category, "Set" + std::string(name) + "CurNum", "设置当前序号", [of, &current] {
      HideDebugPanel();
      of().SetCurNum(current);
    });
    Field(category, "LastNum" + tail, "上一次序号", last);
    Button(category, "Set" + std::string(name) + "LastNum", "设置上一次序号", [of, &last] {
      HideDebugPanel();
      of().SetLastNum(last);
    });
  };
  dungeon(FlowerDungeon, "FlowerDungeon", ActivityDungeonManager::Flower, _curNum, _lastNum, "");
  // With this suffix the fields are "CurNumParisDungeon" and "LastNumParisDungeon", next to the
  // plain "CurNum" and "LastNum" of the flower dungeon.
  dungeon(ParisDungeon, "ParisDungeon", ActivityDungeonManager::Paris, _curNumParisDungeon, _lastNumParisDungeon,
          "ParisDungeon");

  Button(SandyTreasure, "ClearSandyTreasureData", "清除数据", [] {
    HideDebugPanel();
    // A press while the activity is not open changes nothing in it; the shovel button below keeps
    // the same rule.
    if (Sand().IsActivityOpened()) Sand().ClearCache();
  });
  Field(SandyTreasure, "CurShovelNum", "铁锹数量", _curShovelNum);
  Button(SandyTreasure, "SetSandyTreasureShovelNum", "设置铁锹数量", [this] {
    HideDebugPanel();
    if (Sand().IsActivityOpened()) Sand().SetSandyTreasureShovelNum(_curShovelNum);
  });

  ActivityBullsEyeManager& bulls = ActivityBullsEyeManager::Instance();
  Button(BullsEye, "ClearPassLevels", "ClearPassLevels", [&bulls] {
    HideDebugPanel();
    bulls.ClearPassLv();
  });
  Button(BullsEye, "ClearBullsEyeClearCache", "ClearCache", [&bulls] {
    HideDebugPanel();
    bulls.ClearCache();
  });
  // The points are held in the manager's DebugScore and not in a member of CheatOptions. The
  // SetYouScore button below calls SetScore without passing a number, so enter the points first.
  Integer(
      BullsEye, "BullsEyeScore", "YouScore", [&bulls] { return bulls.DebugScore; },
      [&bulls](int points) { bulls.DebugScore = points; });
  Button(BullsEye, "SetYouScore", "SetYouScore", [&bulls] {
    HideDebugPanel();
    bulls.SetScore();
  });
  // `open` is a function pointer, and only a lambda without captures converts to one. That is why
  // the lambdas below fetch the manager through Instance() and do not use `bulls`.
  const auto bullsWindow = [this](std::string_view member, std::string_view label, void (*open)()) {
    Button(BullsEye, member, label, [open] {
      HideDebugPanel();
      open();
    });
  };
  bullsWindow("OpenBullsEyeUI", "OpenMain", [] { ActivityBullsEyeManager::Instance().OpenMain(); });
  bullsWindow("OpenBullsEyePopUp", "OpenPopUp", [] { ActivityBullsEyeManager::Instance().OpenMain2(); });
  bullsWindow("OpenBullsEyeReward", "OpenReward", [] { ActivityBullsEyeManager::Instance().OpenMain3(); });
  bullsWindow("OpenBullsEyeLevelQuitTip", "OpenQuitTip",
              [] { ActivityBullsEyeManager::Instance().OpenUIArcheryPopup(); });
  bullsWindow("OpenRewardCollect", "OpenRewardCollect", [] {
    // Opened by its path, which is the manager's folder followed by the window's name. The folder
    // is made a std::string first so that + can append to it.
    UIManager::Instance().OpenWindow(std::string(ActivityBullsEyeManager::kFolder) + "ArcheryCollect");
  });

  Button(DailySign, "ClearDailySignData", "清数据", [] { DailySignModel::Instance().DebugClearData(); });
  Button(DailySign, "OpenDailySignUI", "打开签到主界面", [] {
    DailySignModel::Instance().DebugOpenUI();
    HideDebugPanel();
  });
  // The popup reset ClearDailySign makes the same call, so a change in DebugSetLastDay affects
  // both.
  Button(DailySign, "SetDailySignLastDay", "设置跨天", [] { DailySignModel::Instance().DebugSetLastDay(); });

  Button(Collect, "ClearCollectRoomData", "清除数据", [] {
    HideDebugPanel();
    ActivityCollectRoomManager::Instance().DebugClearData();
  });
  Field(Collect, "CollectLevelIdx", "LevelIdx", collectLevelIdx);
  // After the collection has jumped, the current level is set from the highest unlocked one, and
  // then the lobby's text is refreshed. The refresh has to come after SetLevel, or it could still
  // show the level from before.
  Button(Collect, "JumpCollectLevel", "跳关", [this] {
    ActivityCollectRoomManager& collect = ActivityCollectRoomManager::Instance();
    collect.DebugJumpLevel(collectLevelIdx);
    constexpr int kFirstLevel = 10001;
    const int highest = LevelDataModel::Instance().MaxUnlockedLevelId();
    // A highest id of 0 or less falls back to level 10001, while 10037 would be used as it is.
    LevelDataModel::Instance().SetLevel(highest > 0 ? highest : kFirstLevel);
    // The controller may be empty, and then there is no lobby text to update.
    if (const auto home = UIHomeMainController::mainController) home->UpdateLevelText();
    HideDebugPanel();
  });
  Button(Collect, "ClearCollectGuideData", "重置活动引导",
         [] { ActivityCollectRoomManager::Instance().ClearGuideData(); });

  ActivityAirshipRaceManager& airship = ActivityAirshipRaceManager::Instance();
  // The rank is held between 1 and 5, which fits the race of five named in the popup's label.
  Field(AirshipRace, "AirshipRank", "你的排名", airShipRank).Range(1, 5);
  Field(AirshipRace, "AirshipPos", "你的步数", airShipPos);
  Field(AirshipRace, "AirshipRound", "当前轮次", airShipRound);
  // The toggle changes only the member; the AirshipSetActivityEnd button hands the value to the
  // race.
  Toggle(
      AirshipRace, "AirshipEnd", "活动是否结束", [this] { return airShipEnd; }, [this](bool on) { airShipEnd = on; });
  Button(AirshipRace, "AirshipSetPos", "设置你的步数", [this, &airship] {
    HideDebugPanel();
    airship.SetDebugPos(airShipPos);
  });
  // Passes the rank entered above, so that has to be set before the round is ended.
  Button(AirshipRace, "AirshipRoundEnd", "本轮结束", [this, &airship] {
    HideDebugPanel();
    airship.SetRoundEnd(airShipRank);
  });
  Button(AirshipRace, "AirshipSetRound", "设置轮次", [this, &airship] {
    HideDebugPanel();
    airship.SetRound(airShipRound);
  });
  Button(AirshipRace, "AirshipSetActivityEnd", "设置活动结束", [this, &airship] {
    HideDebugPanel();
    airship.SetActivityEnd(airShipEnd);
  });

  AddMushroom();
}

void CheatOptions::AddPopups() {
  // Hides the panel and then runs the reset. `clear` is a bare function pointer, so a reset has to
  // be a static function without parameters, which also lets it stand in kClearAll.
  const auto popup = [this](std::string_view member, std::string_view label, void (*clear)()) {
    Button(PopView, member, label, [clear] {
      HideDebugPanel();
      clear();
    });
  };
  // Static storage lets the ClearAll lambda use this array without a capture. With a capture the
  // lambda would no longer convert to the function pointer that `popup` takes. The entries run in
  // the order listed.
  static constexpr void (*kClearAll[])() = {
      ClearDailySign,        ClearNoGolden,       ClearCollectRoom,   ClearSkipAD,      ClearThreeGiftPack,
      ClearThreeGiftPackBee, ClearStreakBall,     ClearEndless,       ClearBattlePass,  ClearWinStreak,
      ClearBullsEye,         ClearActivityRank,   ClearTrophyRank,    ClearAirshipRace, ClearLevelRush,
      ClearPigBank,          ClearDailyChallenge, ClearFlowerDungeon, ClearParisDungeon};
  popup("ClearAll", "ClearAll", [] {
    for (const auto clear : kClearAll) clear();
  });
  popup("ClearDailySign", "ClearDailySign", ClearDailySign);
  popup("ClearNoGolden", "ClearNoGolden", ClearNoGolden);
  popup("ClearCollectRoom", "ClearCollectRoom", ClearCollectRoom);
  popup("ClearSkipAD", "ClearSkipAD", ClearSkipAD);
  popup("ClearThreeGiftPack", "ClearThreeGiftPack(三合一礼包)", ClearThreeGiftPack);
  popup("ClearThreeGiftPackBee", "ClearThreeGiftPackBee(三合一礼包(蜜蜂))", ClearThreeGiftPackBee);
  popup("ClearStreakBall", "ClearStreakBall(爬塔)", ClearStreakBall);
  popup("ClearStreakSeabed", "ClearStreakSeabed(海底)", ClearStreakSeabed);
  popup("ClearEndless", "ClearEndless(无尽礼包)", ClearEndless);
  popup("ClearBattlePass", "ClearBattlePass(战令)", ClearBattlePass);
  popup("ClearWinStreak", "WinStreak", ClearWinStreak);
  popup("ClearBullsEye", "BullsEye(飞镖连赢)", ClearBullsEye);
  popup("ClearActivityRank", "ActivityRank", ClearActivityRank);
  popup("ClearTrophyRank", "TrophyRank(金叶杯)", ClearTrophyRank);
  popup("ClearAirshipRace", "AirshipRace(五人竞速)", ClearAirshipRace);
  popup("ClearLevelRush", "LevelRush", ClearLevelRush);
  popup("ClearPigBank", "PigBank", ClearPigBank);
  popup("ClearDailyChallenge", "DailyChallenge", ClearDailyChallenge);
  popup("ClearFlowerDungeon", "FlowerDungeon", ClearFlowerDungeon);
  popup("ClearParisDungeon", "ParisDungeon", ClearParisDungeon);
}

// The popups' resets. Each clears the record of the activity's current round, which its manager makes anew.

void CheatOptions::ClearDailySign() { DailySignModel::Instance().DebugSetLastDay(); }
// Like the piggy bank and the daily challenge below, this record belongs to the tile game's
// storage and is cleared without asking an activity manager.
void CheatOptions::ClearNoGolden() { M3Game().GoldenCollect().Clear(); }
void CheatOptions::ClearCollectRoom() { ActivityCollectRoomManager::Instance().DebugClear(); }
// Works in two places: a value in the home storage goes back to 0, and a flag of the running
// AdSubSystem is set.
void CheatOptions::ClearSkipAD() {
  StorageManager::GetStorage<StorageHome>()->SetTodayPopUpRemoveAdsPanel(0);
  AdSubSystem::Instance().PlayedInterstitialDuringLogin = true;
}
// Empties the stored record directly, where the panel's ClearThreeGiftPackData button goes through
// ClearCache. A pack that is not open keeps its record.
void CheatOptions::ClearThreeGiftPack() {
  ActivityThreeGiftPackManager& pack = ActivityThreeGiftPackManager::ThreeGiftPack();
  if (pack.IsOpen()) pack.StorageThreeGiftPack().Clear();
}
void CheatOptions::ClearThreeGiftPackBee() {
  ActivityThreeGiftPackManager& pack = ActivityThreeGiftPackManager::ThreeGiftPackBee();
  if (pack.IsOpen()) pack.StorageThreeGiftPack().Clear();
}
// Empties the ladder's whole record, unlike the Set buttons, which change single numbers through
// Rules().
void CheatOptions::ClearStreakBall() {
  if (Balloons().IsActivityOpened()) Balloons().Storage().Clear();
}
void CheatOptions::ClearStreakSeabed() {
  if (Seabed().IsActivityOpened()) Seabed().Storage().Clear();
}
// Makes the same call as the panel's endless button, but only if the activity is enabled.
void CheatOptions::ClearEndless() {
  if (ActivityEndlessManager::Instance().IsEnable()) ActivityEndlessManager::Instance().DebugClearData();
}
void CheatOptions::ClearBattlePass() {
  if (Pass().IsEnable()) Pass().StorageBattlePass().Clear();
}
// The test differs by activity: ShowActive here, IsEnable for the pass, IsActive for the bullseye.
// Copying a reset for another activity means changing the test too.
void CheatOptions::ClearWinStreak() {
  if (ActivityWinStreakManager::Instance().ShowActive())
    ActivityWinStreakManager::Instance().StorageWinStreak().Clear();
}
void CheatOptions::ClearBullsEye() {
  if (ActivityBullsEyeManager::Instance().IsActive()) ActivityBullsEyeManager::Instance().StorageBullsEye().Clear();
}
void CheatOptions::ClearActivityRank() {
  if (ActivityRankManager::Instance().IsRankEnable()) ActivityRankManager::Instance().RankDataStorange().Clear();
}
void CheatOptions::ClearTrophyRank() {
  ActivityTrophyRankManager& trophy = ActivityTrophyRankManager::Instance();
  if (trophy.IsActivityOpened()) trophy.Record().Clear();
}
void CheatOptions::ClearAirshipRace() {
  if (ActivityAirshipRaceManager::Instance().IsActive())
    ActivityAirshipRaceManager::Instance().StorageAirshipRace().Clear();
}
// Even an enabled level rush may give a null record, so the pointer is tested as well.
void CheatOptions::ClearLevelRush() {
  ActivityLevelRushManager& rush = ActivityLevelRushManager::Instance();
  if (!rush.IsEnable()) return;
  if (StorageLevelRushActivity* record = rush.LevelRushStorange()) record->Clear();
}
void CheatOptions::ClearPigBank() { M3Game().Pigbank().Clear(); }
void CheatOptions::ClearDailyChallenge() { M3Game().ChallengeData().Clear(); }
// The dungeons are reset through their manager's ClearCache, as on the panel's own buttons, and
// not by clearing a record from here.
void CheatOptions::ClearFlowerDungeon() { ActivityDungeonManager::Flower().ClearCache(); }
void CheatOptions::ClearParisDungeon() { ActivityDungeonManager::Paris().ClearCache(); }

}  // namespace velmora
