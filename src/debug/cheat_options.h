#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/callback.h"

namespace velmora {

// How the panel offers an option: a button to press, a number or switch to read and set, or a text to read.
enum class OptionKind { Button, Integer, Float, Toggle, Text };

using OptionValue = std::variant<bool, int, float, std::string>;

// One line of the options panel.
struct CheatOption {
  std::string member;
  std::string category;
  std::string label;
  OptionKind kind = OptionKind::Button;
  // Lower first within its category.
  int sort = 0;
  std::optional<double> min, max;
  std::optional<double> step;
  std::function<OptionValue()> get;
  // Empty for an option that can only be read.
  std::function<void(const OptionValue&)> set;
  std::function<void()> press;

  CheatOption& Sort(int priority) { return sort = priority, *this; }
  CheatOption& Range(double low, double high) { return min = low, max = high, *this; }
  CheatOption& Increment(double by) { return step = by, *this; }
  bool ReadOnly() const { return !set; }
};

// The cheats of a tester's build: the wallet, levels, rooms, A/B groups, ads, the modes and the activities. Each option
// is a line of the table below; values typed into the panel wait in the fields until a button applies them.
class CheatOptions {
 public:
  // The interface's categories, and those that hold no option.
  static constexpr std::string_view categoryUI = "界面", room = "房间", Level = "关卡", PiggyBank = "小猪",
                                    LevelABTest = "LevelABTest", RoomABTest = "RoomABTest", Email = "邮箱绑定",
                                    categoryOther = "广告", diff = "难度相关", theme = "主题", dealCard = "配牌";
  static constexpr std::string_view tmatch = "《捡垃圾》", DailyChallenge = "每月挑战", Rank = "假排行",
                                    LevelRush = "连续通关", EndLess = "EndLess", EndLessMusic = "EndLessMusic",
                                    EndLessSea = "EndLessSea", BattlePass = "BattlePass",
                                    BattleCatPass = "BattleCatPass", WinStreak = "WinStreak", TrophyRank = "奖杯挑战",
                                    ThreeGiftPack = "三合一礼包", ThreeGiftPackBee = "三合一礼包(蜜蜂)",
                                    TMThreeGiftPack = "TM三合一礼包", StreakBallon = "爬塔", GolfVS = "1v1",
                                    StreakSeabed = "海底", FlowerDungeon = "大副本", ParisDungeon = "巴黎大副本",
                                    SandyTreasure = "寻宝", BullsEye = "BullsEye", DailySign = "DailySign",
                                    Collect = "CollectRoom", Asmr = "Asmr", AirshipRace = "AirshipRace",
                                    Mushroom = "皮纳塔", PopView = "弹窗";

  static CheatOptions& Current();

  const std::vector<CheatOption>& Options() const { return _options; }
  // Null when there is none of that member name.
  const CheatOption* Find(std::string_view member) const;
  // In the order in which their first option was declared.
  std::vector<std::string> Categories() const;
  // By sort priority, then in the order declared.
  std::vector<const CheatOption*> InCategory(std::string_view category) const;

  // Offered to the panel; no option raises it.
  Multicast<CheatOptions&, const std::string&> PropertyChanged;
  void OnPropertyChanged(const std::string& name);

  // The tray's seats, as a level starts with them.
  static constexpr int kDefaultSeats = 7;
  void SetBannerCount();
  void ResetBanner();
  // Every node of the room on screen gets a style, where it has none yet, and the next room of the chapter opens.
  static void FinishRoomNodes();

  // What the tester typed, kept for the run.
  int rooNodeId = 1;
  int levelId = 0, levelIdx = 0, bannerCount = 0, piggyCoin = 0;
  int mMonth = 0, mFromDLevel = 0, mToDLevel = 0, rankNpcId = 0, score = 0;
  int _levelRushProgress = 0, _trophyRankScore = 0;
  int _curLayerNum = 0, _lastLayerNum = 0, _clearBoxRewardLayer = 0;
  int _curLayerNum1 = 0, _lastLayerNum1 = 0, _clearBoxRewardLayer1 = 0;
  int _curNum = 0, _lastNum = 0, _curNumParisDungeon = 0, _lastNumParisDungeon = 0, _curShovelNum = 0;
  int collectLevelIdx = 0, asmrLevelIdx = 0, airShipRank = 0, airShipPos = 0, airShipRound = 0;
  bool airShipEnd = false;
  int MushroomPassCount = 0;
  float MushroomProgressValue = 0;
  // Read by nothing: the wallet's options go to the wallet itself.
  int Coin = 1, keyNum = 1, collectKeyNum = 1, backPropNum = 1, shufflePropNum = 1, matchPropNum = 1;

 private:
  CheatOptions();

  void AddGeneral();
  void AddRooms();
  void AddLevels();
  void AddAccount();
  void AddTripleMatch();
  void AddAsmr();
  void AddActivities();
  void AddMushroom();
  void AddPopups();

  static void ClearDailySign();
  static void ClearNoGolden();
  static void ClearCollectRoom();
  static void ClearSkipAD();
  static void ClearThreeGiftPack();
  static void ClearThreeGiftPackBee();
  static void ClearStreakBall();
  static void ClearStreakSeabed();
  static void ClearEndless();
  static void ClearBattlePass();
  static void ClearWinStreak();
  static void ClearBullsEye();
  static void ClearActivityRank();
  static void ClearTrophyRank();
  static void ClearAirshipRace();
  static void ClearLevelRush();
  static void ClearPigBank();
  static void ClearDailyChallenge();
  static void ClearFlowerDungeon();
  static void ClearParisDungeon();

  CheatOption& Add(CheatOption option);
  CheatOption& Button(std::string_view category, std::string_view member, std::string_view label,
                      std::function<void()> press);
  CheatOption& Integer(std::string_view category, std::string_view member, std::string_view label,
                       std::function<int()> get, std::function<void(int)> set);
  // An entry for one of the fields above.
  CheatOption& Field(std::string_view category, std::string_view member, std::string_view label, int& field);

  CheatOption& Toggle(std::string_view category, std::string_view member, std::string_view label,
                      std::function<bool()> get, std::function<void(bool)> set);
  CheatOption& Text(std::string_view category, std::string_view member, std::string_view label,
                    std::function<std::string()> get);

  std::vector<CheatOption> _options;
};

// Hides the options panel: what every option that opens a window or starts a flow does.
void HideDebugPanel();

}  // namespace velmora
