#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/core/manager.h"

namespace velmora {

class LocalizeTextMeshProUGUI;
class Text;

// One counter of the badge tree. The tree owns them all and lasts as long as the app.
struct RedPointConfig {
  bool Leaf = true;
  RedPointConfig* Parent = nullptr;
  OrderedMap<std::string, RedPointConfig*> Children;
  std::string Key;
  int Value = 0;
  int Index = 0;
  // Otherwise its value is 1 while any child has one.
  bool IsSumValue = true;
};

using RedPointConfigs = OrderedMap<std::string, std::shared_ptr<RedPointConfig>>;

// The keys of the badges.
class RedPointCfgModel : public Manager<RedPointCfgModel> {
 public:
  void Init();

  RedPointConfigs Cfg;
};

// A tree of badge counters under dotted keys: features set the leaves, and parents follow. Nothing is saved.
class RedPointCenter : public Manager<RedPointCenter> {
 public:
  // Queued with the key of a leaf that has changed.
  static constexpr auto kChangedEvent = "REDPOINT";

  static constexpr auto DailyBonusRedPointKey = "menu.dailybonus";
  static constexpr auto ContactUsRedPointKey = "menu.set.contact_us";
  static constexpr auto SelectMapKey = "SelectMapKey";
  static constexpr auto RedPointType_RvShop = "RedPointType_RvShop";
  static constexpr auto RedPointTypeWinStreak2 = "RedPointTypeWinStreak2";
  static constexpr auto RedPointTypeBeginnerHelp = "RedPointTypeBeginnerHelp";
  static constexpr auto RedPointTypeRouletteDraw = "RedPointTypeRouletteDraw";
  static constexpr auto RedPointTypeStepBundle = "RedPointTypeStepBundle";
  static constexpr auto RedPointTypeSportsWinStreak = "RedPointTypeSportsWinStreak";
  static constexpr auto BPEvent = "bpevent";
  static constexpr auto BPEventOther = "bpeventother";
  static constexpr auto RedPointTypeEndlessBundle = "RedPointTypeEndlessBundle";
  static constexpr auto RedPointTypeFlyBack = "RedPointTypeFlyBack";
  static constexpr auto RedPointTypeFlyBack_Login = "RedPointTypeFlyBack.Login";
  static constexpr auto RedPointTypeFlyBack_FT = "RedPointTypeFlyBack.FT";
  static constexpr auto RedPointTypeFlyBack_FinalReward = "RedPointTypeFlyBack.FT.FinalReward";
  static constexpr auto RedPointTypeFlyBack_Task = "RedPointTypeFlyBack.FT.Task";
  static constexpr auto RedPointTypeFlyBack_Task_Day1 = "RedPointTypeFlyBack.FT.Task.Day1";
  static constexpr auto RedPointTypeFlyBack_Task_Day2 = "RedPointTypeFlyBack.FT.Task.Day2";
  static constexpr auto RedPointTypeFlyBack_Task_Day3 = "RedPointTypeFlyBack.FT.Task.Day3";
  static constexpr auto RedPointTypeFlyBack_Task_Day4 = "RedPointTypeFlyBack.FT.Task.Day4";
  static constexpr auto RedPointTypeFlyBack_Task_Day5 = "RedPointTypeFlyBack.FT.Task.Day5";
  static constexpr auto RedPointTypeFlyBack_Task_Day6 = "RedPointTypeFlyBack.FT.Task.Day6";
  static constexpr auto RedPointTypeFlyBack_Task_Day7 = "RedPointTypeFlyBack.FT.Task.Day7";

  // Only the first call does anything.
  void Init();
  // Anything but a leaf's key is logged and ignored.
  void Set(std::string_view key, int value);
  int Get(std::string_view key) const;
  // Null for an unknown key.
  std::shared_ptr<RedPointConfig> FindKey(std::string_view key) const {
    return _redPointCfgs.ValueOr(std::string(key));
  }
  // Brings the node's ancestors up to date.
  static void Upup(const RedPointConfig& node);

 private:
  void InitCfg();

  RedPointConfigs _redPointCfgs;
};

// A badge that shows while the counter of its key is positive. With an unknown key it stays as the layout has it.
class RedPointController : public Component {
 public:
  static void DescribeFields(FieldBuilder<RedPointController> fields);

  // Before it starts.
  void SetData(std::string redPointKey, Text* numText = nullptr);

  std::string RedPointKey;
  Ref<Text> NumText;

 private:
  void Start() override;
  void OnValueChange();

  Ref<LocalizeTextMeshProUGUI> _numLabel;
};

}  // namespace velmora
