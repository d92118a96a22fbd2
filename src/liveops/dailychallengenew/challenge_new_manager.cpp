/*
 * Answers for the daily calendar: which days exist, which level a day plays, whether it is won,
 * missed, today's or still to come, and what its level pays. Reload indexes the module's sheets by
 * month and id and converts the level tables into the rows that the level flow reads. Wins, bought
 * days and the last popup live in the stored record, while CurSelectDate, curLevelId and
 * curLevelComplete carry the chosen day into a level and back. CurSelectDate must still hold that
 * day when LevelComplete runs, as it is the key recorded as won.
 */
#include "liveops/dailychallengenew/challenge_new_manager.h"

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "configs/challenge_configs_manager.h"
#include "configs/config_const.h"
#include "configs/table_manager.h"
#include "engine/core/log.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using ChallengeNew::ActivityConfig;
using ChallengeNew::LevelDate;
using ChallengeNew::RewardsDaily;

ConfigManagerBase& Module() { return DailyChallengeNewConfigManager::Instance(); }

// The current level count as text; the calendar's analytics events send it as their first value.
std::string LevelIndex() { return std::to_string(LevelGroupSystem::Instance().GetCurLevelCountIdx()); }

// The calendar's rows as the level flow's: a single value where the flow's row has a list is left out, and so is a
// column that the flow's row lacks.
template <class T, class Source>
Rows<T> Converted(const Rows<Source>& sources) {
  // A default row serves as the pattern: its JSON tells which columns T has and which of them are
  // lists.
  const Json blank = ToJson(T());
  Rows<T> rows;
  for (const RowPtr<Source>& source : sources) {
    const Json whole = ToJson(*source);
    Json cut = Json::EmptyObject();
    for (const auto& [column, value] : whole.Members()) {
      const Json* target = blank.Find(column);
      // Where T has a list, a source value of 5 is dropped and [5] is kept, so FromJson is not
      // handed a number for a list.
      if (!target || (target->IsArray() && !value.IsArray())) continue;
      cut.Set(column, value);
    }
    // A row that cannot be read is logged and left out, and the rest of the table still loads.
    try {
      rows.push_back(std::make_shared<T>(FromJson<T>(cut)));
    } catch (const std::exception& error) {
      Log::Error("M3ConfigManager -> InitDynamicDiffConfig() : Level {0} error {1}", source->id, error.what());
    }
  }
  return rows;
}

// A day key as a date, when it is one.
std::optional<DateTime> DateOf(int dayKey) {
  // A key ending in 0415 gives month 4 and day 15.
  const int year = dayKey / 10000, month = dayKey / 100 % 100, day = dayKey % 100;
  // The month is checked before DaysInMonth is asked about it. A key ending in 0230 passes the
  // month check and fails on the day.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) return std::nullopt;
  return DateTime(year, month, day);
}

}  // namespace

// Returns a reference into the stored record, so a change made through it changes the record
// itself.
StorageDailyChallengeNewActivity& ActivityDailyChallengeNewManager::DailyChallengeNewStorange() {
  return StorageManager::GetStorage<StorageM3Game>()->ChallengeDataNew();
}

ActivityDailyChallengeNewManager::ActivityDailyChallengeNewManager() { Reload(); }

// The order matters: the group's row is looked up in the index that IndexModule has just built. A
// group without a row leaves _curActivity null, and IsEnable then answers false.
void ActivityDailyChallengeNewManager::Reload() {
  ReadPay();
  KnowWindows();
  IndexModule();
  _curActivity = _activityCfgDict.ValueOr(AdConfigHandle::Instance().GetNewDailyChallengeGroup());
  LoadTables();
}

void ActivityDailyChallengeNewManager::ReadPay() {
  // A setting that is there but no number pays nothing.
  _pay = ChallengeDays::Pay::Read(
      [](std::string_view key) { return ChallengeConfigsManager::Instance().GetChallengeGlobalConfigValue(key); }, 0);
}

// Rebuilds the indexes from empty, so that a second Reload keeps nothing of the sheets read
// before.
void ActivityDailyChallengeNewManager::IndexModule() {
  _LevelDateDic = {};
  // Starting values that any month replaces. With no rows they stay crossed, so neither a month
  // before nor a month after can be found between them.
  _minKey = 2147483647;
  _maxKey = 0;
  _minDateTime = {};
  _maxDateTime = {};
  const Rows<LevelDate> days = Module().GetConfig<LevelDate>();
  std::optional<DateTime> first;
  for (const auto& row : days) {
    const int month = ChallengeDays::GroupOf(row->Id);
    // Rows keep the sheet's order within their month. The calendar takes the front one as the
    // month's first day, with its grid cell and boxes, so the sheet must list days in ascending
    // order.
    _LevelDateDic[month].push_back(row);
    _minKey = std::min(_minKey, month);
    _maxKey = std::max(_maxKey, month);
    // The earliest real date wins wherever it stands in the sheet; keys that are no date are
    // passed over.
    if (const auto date = DateOf(row->Id); date && (!first || *date < *first)) first = date;
  }
  // The last row carries the last day shown. Without one that is a date the calendar has no days to show.
  if (const auto last = days.empty() ? std::nullopt : DateOf(days.back()->Id)) {
    _maxDateTime = *last;
    // The smaller of the two keeps the lower bound from passing the upper one, which GetDateTime's
    // clamping relies on.
    _minDateTime = std::min(first.value_or(*last), *last);
  } else {
    Log::Error("The calendar's last day is no date");
    // An empty index makes IsEnable false, which keeps the entry and the popup away.
    _LevelDateDic = {};
  }
  _activityCfgDict = {};
  // Of two rows with the same id the later one stays.
  for (const auto& row : Module().GetConfig<ActivityConfig>()) _activityCfgDict.insert_or_assign(row->Id, row);
  _rewardsDaily = {};
  for (const auto& row : Module().GetConfig<RewardsDaily>()) _rewardsDaily.insert_or_assign(row->Id, row);
}

void ActivityDailyChallengeNewManager::LoadTables() {
  TableManager& tables = TableManager::Instance();
  // The location is set before the two table reads below. A table that cannot be had counts as an
  // empty one.
  tables.InitLocation(TableFolders::kDailyChallengeNew);
  _challengeDifficultyDict = {};
  for (const auto& row : Converted<TableDynamicDifficulty>(
           tables.TryGetTable<TableDailyDynamicDifficulty>().value_or(Rows<TableDailyDynamicDifficulty>()))) {
    // Rows are grouped by layout, as GetDynamicDifficulty looks for a difficulty only among the
    // rows of one layout.
    _challengeDifficultyDict[row->layout].push_back(row);
  }
  _challengeLevelDict = {};
  for (const auto& row :
       Converted<TableLevelConfig>(tables.TryGetTable<TableDailyLevelConfig>().value_or(Rows<TableDailyLevelConfig>())))
    _challengeLevelDict.insert_or_assign(row->id, row);
}

// The level flow.

RowPtr<TableLevelConfig> ActivityDailyChallengeNewManager::GetLevelConfig(int levelId) const {
  return _challengeLevelDict.ValueOr(levelId);
}

// Finds the row of the asked difficulty in the layout's sorted ladder, then moves adjustLevel rows
// from it and stops at either end. Null only when the layout has no rows.
RowPtr<TableDynamicDifficulty> ActivityDailyChallengeNewManager::GetDynamicDifficulty(int layout, int difficultyLevel,
                                                                                      int adjustLevel) const {
  Rows<TableDynamicDifficulty>* ladder = _challengeDifficultyDict.Find(layout);
  if (!ladder || ladder->empty()) return nullptr;
  // Steps are counted in rows, so the ladder must be in order first. The stable sort leaves rows
  // of equal difficulty in table order, and the search below takes the first of them.
  std::ranges::stable_sort(*ladder, {}, &TableDynamicDifficulty::difficultyLevel);
  const auto found = std::ranges::find(*ladder, difficultyLevel, &TableDynamicDifficulty::difficultyLevel);
  const int index = found == ladder->end() ? -1 : static_cast<int>(found - ladder->begin());
  // With difficulties 1, 2 and 3, asking for 2 with an adjustment of -1 gives index 0, the row of
  // 1; an adjustment of 5 ends at the row of 3. A difficulty not found counts from -1, so no
  // adjustment gives the first row.
  const int step = std::max(0, index + adjustLevel);
  return (*ladder)[std::min<size_t>(step, ladder->size() - 1)];
}

// Other kinds of level leave the record alone. The win is booked on the chosen day, not on today,
// so a missed day played later counts for its own month.
void ActivityDailyChallengeNewManager::LevelComplete() {
  if (!LevelDataModel::Instance().IsLevelEnum(LevelEnum::ChallengeNew)) return;
  DailyChallengeNewStorange().FinishChallengeDate().Add(CurSelectDate);
  curLevelComplete = true;
}

// The lobby and the windows.

bool ActivityDailyChallengeNewManager::IsEnable() const {
  // Needs both a row for the player's group and days to show; only then is the row's open
  // condition asked.
  if (!_curActivity || _LevelDateDic.empty()) return false;
  return ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam, "", false);
}

// Coming back from a day's level opens the calendar regardless of the daily popup mark; otherwise
// it pops up at most once a day.
bool ActivityDailyChallengeNewManager::CanShowUI() {
  if (!IsEnable()) return false;
  if (LevelDataModel::Instance().IsLevelEnum(LevelEnum::ChallengeNew)) {
    // Back from a day's level, won or lost.
    return OpenWindow(MainUI, true, {CurSelectDate, curLevelComplete});
  }
  StorageDailyChallengeNewActivity& record = DailyChallengeNewStorange();
  if (CommonUtils::IsSameDayWithToday(record.PopupTimeStampMs())) return false;
  // A window that did not open is no popup shown: the day stays free.
  if (!TryOpenMainUI(true)) return false;
  record.SetPopupTimeStampMs(TimeUtils::DeviceMilliseconds());
  BIPopPanel();
  return true;
}

bool ActivityDailyChallengeNewManager::TryOpenMainUI(bool isPopUp) {
  if (!IsEnable()) return false;
  using enum StatusType;
  // The listed states refuse the window. A state added to StatusType later falls to the default
  // and allows it until it is listed here.
  switch (SceneFsm::Instance().GetCurStatusTypeNewFunc()) {
    case Non:
    case Loading:
    case Login:
    case Game:
    case Transition:
    case LoadRoom:
    case BackLogin:
    case TM:
    case Asmr: return false;
    default: return OpenWindow(MainUI, isPopUp);
  }
}

void ActivityDailyChallengeNewManager::KnowWindows() {
  UIManager& windows = UIManager::Instance();
  for (const char* path : {MainUI, CollectUI}) {
    // Paths already known are skipped, so this can run before each opening.
    if (!windows.WindowsInfo().Find(path)) windows.AddWindowMeta(path, UIWindowLayer::Normal, UIWindowType::Normal);
  }
}

bool ActivityDailyChallengeNewManager::OpenWindow(const char* path, bool isPopUp, const Args& args) {
  KnowWindows();
  return static_cast<bool>(UIManager::Instance().OpenWindow(path, isPopUp, args));
}

// A month without rows gets the last configured month's days. The pointer leads into the index, so
// it must not be kept across a Reload.
const std::vector<RowPtr<LevelDate>>* ActivityDailyChallengeNewManager::GetMonthLevelDates(int monthKey) const {
  if (const auto* days = _LevelDateDic.Find(monthKey)) return days;
  return _LevelDateDic.Find(_maxKey);
}

// Searches the module's rows rather than the month index. The three getters below turn a missing
// row into 0 or an empty list.
RowPtr<LevelDate> ActivityDailyChallengeNewManager::GetLevelDate(int dayKey) const {
  return FindRow(Module().GetConfig<LevelDate>(), &LevelDate::Id, dayKey);
}

int ActivityDailyChallengeNewManager::GetLevelId(int dayKey) const {
  const auto row = GetLevelDate(dayKey);
  return row ? row->LevelId : 0;
}

// The lists come from the very row asked for, so callers pass the month's first day, which carries
// the boxes.
std::vector<int> ActivityDailyChallengeNewManager::GetSliderNodes(int dayKey) const {
  const auto row = GetLevelDate(dayKey);
  return row ? row->UnlockNode : std::vector<int>();
}

std::vector<int> ActivityDailyChallengeNewManager::GetSliderRewards(int dayKey) const {
  const auto row = GetLevelDate(dayKey);
  return row ? row->RewardsId : std::vector<int>();
}

DateTime ActivityDailyChallengeNewManager::NowDate() {
  return DateTime::FromUnixMilliseconds(APIManager::Instance().GetServerTime());
}

bool ActivityDailyChallengeNewManager::IsPassChallengeLevel(int dayKey) const {
  const auto& done = DailyChallengeNewStorange().FinishChallengeDate();
  return std::ranges::find(done, dayKey) != done.end();
}

// Dividing a day key by 100 drops its day and leaves the month key.
int ActivityDailyChallengeNewManager::MonthFinishDateCount(int monthKey) const {
  return static_cast<int>(std::ranges::count_if(DailyChallengeNewStorange().FinishChallengeDate(),
                                                [monthKey](int day) { return day / 100 == monthKey; }));
}

// Marks a missed day as paid for, so that it can be played again without paying. A day already
// marked keeps its entry.
void ActivityDailyChallengeNewManager::SetPassDayCoinBuy(int dayKey) {
  auto& bought = DailyChallengeNewStorange().DataState();
  if (!bought.ContainsKey(dayKey)) bought.Set(dayKey, 1);
}

bool ActivityDailyChallengeNewManager::GetPassDayCoinBuy(int dayKey) const {
  return DailyChallengeNewStorange().DataState().ValueOr(dayKey) == 1;
}

std::string ActivityDailyChallengeNewManager::GetGroupTitle() const {
  // The month's name and the day number are joined with nothing between them.
  return ChallengeDays::MonthName(ChallengeDays::MonthOf(CurSelectDate)) +
         std::to_string(ChallengeDays::DayOf(CurSelectDate));
}

// Analytics.

void ActivityDailyChallengeNewManager::BIOnClicIcon() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventNewdailyIcon, LevelIndex());
}

void ActivityDailyChallengeNewManager::BIPopPanel() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventNewdailyPop, LevelIndex());
}

void ActivityDailyChallengeNewManager::BIGetReward(int rewardId) const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventNewdailyClaimrewards, LevelIndex(),
                                          std::to_string(rewardId));
}

// Reads CurSelectDate, so it must be called while the day being started is still chosen. The last
// value tells today's level from a missed one.
void ActivityDailyChallengeNewManager::BIEnterLevel() const {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventNewdailyClick, LevelIndex(),
                                          std::to_string(CurSelectDate), IsLevelTaday(CurSelectDate) ? "1" : "0");
}

// For testers.

void ActivityDailyChallengeNewManager::VictorLevel(int month, int day) {
  DailyChallengeNewStorange().FinishChallengeDate().Add(NowDate().Year() * 10000 + month * 100 + day);
  curLevelComplete = true;
}

// Clears the stored record only; the chosen day and the win flag in memory stay as they are.
void ActivityDailyChallengeNewManager::DebugClearData() { DailyChallengeNewStorange().Clear(); }

}  // namespace velmora
