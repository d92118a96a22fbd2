/*
 * Runs two endless reward lines, sea and music, on one shared class; traits hold what differs and
 * a saved record per activity id holds the progress. Init starts listening for purchases, the
 * server's data then triggers the setup that loads rows, picks the config and puts the run on its
 * first step. From there a free claim or a completed purchase pays the current step, moves the
 * line on and raises the claim count, which in the sea opens boxes. The popup methods check that
 * the offer is enabled, and the daily and failed-level ones keep their own time stamps in the
 * record.
 */
#include "liveops/endless/endless_line_manager.h"

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "configs/rows/global_rows.h"
#include "economy/wallet/user_data.h"
#include "engine/core/log.h"
#include "engine/timing/clock.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/endless/endless_line_windows.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "network/kept_claims.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using EndlessLine::ActivityConfig;
using EndlessLine::Mapping;
using EndlessLine::RewardLine;

struct EndlessSeaConfigManager : EndlessLine::LineModule<EndlessSeaConfigManager> {
  EndlessSeaConfigManager() : LineModule({"config_endless_sea", "Configs/UserGroup/endless_sea", 44}) {}
};
struct EndlessMusicConfigManager : EndlessLine::LineModule<EndlessMusicConfigManager> {
  EndlessMusicConfigManager() : LineModule({"config_endless_music", "Configs/UserGroup/endless_music", 38}) {}
};

// The offers keep a reference to these traits, so they must stay objects of static lifetime. The
// module is given as a function, so that its config manager is asked for at use and not while
// statics are being built.
const EndlessLineTraits kSea{
    .activityType = "OPS_EVENT_TYPE_ENDLESS_SEA",
    .module = []() -> ConfigManagerBase& { return EndlessSeaConfigManager::Instance(); },
    .reason = ItemChangeReason::Endless2Sea,
    .mainWindow = "UI/Activities/Endless2Sea/Prefabs/UIEndless2SeaMain",
    .collectWindow = "UI/Activities/Endless2Sea/Prefabs/Endless2SeaCollect",
    .homeButton = "UI/Activities/Endless2Sea/Prefabs/UIPopupEndless2Sea",
    .sortType = RightAuxItemBaseSortType::EndlessSea,
    .iconEvent = GameEventType::GameEventTileEndless2SeaIcon,
    .rewardEvent = GameEventType::GameEventTileEndless2SeaRewards,
    .popEvent = GameEventType::GameEventTileEndless2SeaIconPop,
    .atlas = "EndlessSeaSpriteAtlas",
    .itemLayout = "UI/Activities/Endless2Sea/Prefabs/Endless2Seatem",
    .rewardLayout = "UI/Activities/Endless2Sea/Prefabs/Endless2SeaPropItem",
    .itemIdleState = "Endless2Seatem_idle",
    .itemHideState = "Endless2Seatem_hide",
    .flySlots = 4,
    .seaLook = true,
};

const EndlessLineTraits kMusic{
    .activityType = "OPS_EVENT_TYPE_ENDLESS_MUSIC",
    .module = []() -> ConfigManagerBase& { return EndlessMusicConfigManager::Instance(); },
    .reason = ItemChangeReason::Endlessmusic,
    .mainWindow = "UI/Activities/EndlessMusic/Prefabs/UIEndlessMusicMain",
    .homeButton = "UI/Activities/EndlessMusic/Prefabs/UIPopupEndlessMusic",
    .sortType = RightAuxItemBaseSortType::EndlessMusic,
    .iconEvent = GameEventType::GameEventTileEndlessmusicIcon,
    .rewardEvent = GameEventType::GameEventTileEndlessmusicRewards,
    .popEvent = GameEventType::GameEventTileEndlessmusicIconPop,
    .nextNeedsEnable = true,
    .restartsUntilModelBuilt = true,
    .atlas = "EndlessMusicSpriteAtlas",
    .itemLayout = "UI/Activities/EndlessMusic/Prefabs/EndlessMusicItem",
    .rewardLayout = "UI/Activities/EndlessMusic/Prefabs/EndlessMusicPropItem",
    .itemIdleState = "p_EndlessMusicItem_idle",
    .itemHideState = "p_EndlessMusicItem_hide",
    .flySlots = 3,
    .lockOpenState = "LOCK_open",
};

// An offer whose run is saved in a record of its own among the activities', under the activity's id: the stamps and the
// activity's id, which both lines' records name alike.
template <class Run, StorageDictionary<std::string, Run>& (StorageActivity::*runs)()>
class SavedRunOffer : public EndlessLineOffer {
 protected:
  using EndlessLineOffer::EndlessLineOffer;

  // Each accessor goes through Record() anew instead of keeping a reference, so it follows
  // ActivityId when another run takes over.
  int ActiveId() override { return Record().ActiveId(); }
  void SetActiveId(int id) override { Record().SetActiveId(id); }
  uint64_t PopupStamp() override { return Record().PopupTimeStampMs(); }
  void SetPopupStamp(uint64_t ms) override { Record().SetPopupTimeStampMs(ms); }
  uint64_t FailPopupStamp() override { return Record().LevelFailPopupTime(); }
  void SetFailPopupStamp(uint64_t ms) override { Record().SetLevelFailPopupTime(ms); }
  // Empties the whole dictionary, the records of earlier activity ids included, not just the
  // current one.
  void ClearRecords() override { (ActivityStorageData().*runs)().Clear(); }

  // The first access under a new ActivityId creates its record, so even a getter can add an entry.
  Run& Record() { return *(ActivityStorageData().*runs)().GetOrAdd(ActivityId); }
};

class SeaOffer final : public SavedRunOffer<StorageEndlessSeaActivity, &StorageActivity::EndlessSeaData> {
 public:
  SeaOffer() : SavedRunOffer(kSea) {}

  int CurrentLine() override { return Record().SeaRewardLineIdx(); }
  void SetCurrentLine(int id) override { Record().SetSeaRewardLineIdx(id); }
  int RewardCount() override { return Record().RewardCount(); }
  void SetRewardCount(int count) override { Record().SetRewardCount(count); }
  std::vector<int> ReceivedBoxNums() override { return Record().ReceivedBoxNums().Items(); }
  void AddReceivedBox(int number) override { Record().ReceivedBoxNums().Add(number); }
};

// Has no claim count or boxes of its own: the base answers 0 and an empty list, and ignores what
// is set.
class MusicOffer final : public SavedRunOffer<StorageEndlessMusicActivity, &StorageActivity::EndlessMusicData> {
 public:
  MusicOffer() : SavedRunOffer(kMusic) {}

  int CurrentLine() override { return Record().MusicRewardLineIdx(); }
  void SetCurrentLine(int id) override { Record().SetMusicRewardLineIdx(id); }
};

std::string LevelCountText() { return std::to_string(LevelGroupSystem::Instance().GetCurLevelCountIdx()); }

// Splits the two popups between them: CanShowUI needs this false and IsLevelFailPopUI needs it
// true, so one state of the level never allows both.
bool FailedCurrentLevel() {
  return LevelGroupSystem::Instance().GetLevelFailCount(LevelDataModel::Instance().CurrLevelID) > 0;
}

}  // namespace

// A status not listed here refuses the window, so a new one must be added before offers can open
// in it.
bool SceneAllowsWindow() {
  switch (SceneFsm::Instance().GetCurStatusTypeNewFunc()) {
    case StatusType::Home:
    case StatusType::BackHome:
    case StatusType::BackHomeFromTM:
    case StatusType::SMGame:
    case StatusType::BackHomeFromSM: return true;
    default: return false;
  }
}

void RegisterEndlessLineModules() {
  RegisterConfigModule<EndlessSeaConfigManager>();
  RegisterConfigModule<EndlessMusicConfigManager>();
}

EndlessLineOffer& EndlessLineOffer::Sea() {
  // Built at the first call and never deleted, so the pointers given to the activity manager and
  // the event binding stay valid until the program ends.
  static auto* const offer = new SeaOffer();
  return *offer;
}

EndlessLineOffer& EndlessLineOffer::Music() {
  static auto* const offer = new MusicOffer();
  return *offer;
}

EndlessLineOffer* EndlessLineOffer::ForWindow(std::string_view windowPath) {
  for (EndlessLineOffer* offer : {&Sea(), &Music()}) {
    const EndlessLineTraits& traits = offer->Traits();
    // The music's collect window is empty; without the check for that, an empty path would match
    // it.
    if (windowPath == traits.mainWindow || (!traits.collectWindow.empty() && windowPath == traits.collectWindow)) {
      return offer;
    }
  }
  return nullptr;
}

void EndlessLineOffer::Init() {
  ActivityEntityBase::Init();
  // The offer outlives a start of the game; each start sets it up from its own list and profile, and joins its own
  // activity manager's offers for a player out of energy.
  _curActivity = nullptr;
  _isInitModel = false;
  _uiReady = false;
  // A second Init without a Release must not subscribe again, or one purchase would be paid twice.
  if (_listening.Empty()) _listening.Add(EventEnum::OnIAPItemPaid, Bind(this, &EndlessLineOffer::OnIapPaid));
}

void EndlessLineOffer::Release() {
  ActivityEntityBase::Release();
  _listening.Clear();
}

void EndlessLineOffer::InitFromServerData(const ActivityServerData& data) { TakeServerData(data, _publicConfig); }

void EndlessLineOffer::InitServerDataFinish() {
  // The order matters: InitModel looks up the id that InitActivityData chose among the rows that
  // InitConfigHubData loaded.
  SetUpOnce(*this,
            {&EndlessLineOffer::InitUI, &EndlessLineOffer::InitConfigHubData, &EndlessLineOffer::InitActivityData,
             &EndlessLineOffer::InitModel},
            _curActivity);
}

void EndlessLineOffer::InitUI() {
  Windows();
  // The exchange returns the old flag, so the offer joins the energy popups once per Init, however
  // often the setup runs.
  if (!std::exchange(_uiReady, true)) ActivityManager::Instance().AddEnergyPopActivity(this);
}

// Registers its windows, again if the window manager has been made anew since.
UIManager& EndlessLineOffer::Windows() const {
  UIManager& windows = UIManager::Instance();
  windows.AddWindowMeta(_traits.mainWindow, UIWindowLayer::Normal, UIWindowType::Normal);
  if (!_traits.collectWindow.empty()) {
    windows.AddWindowMeta(_traits.collectWindow, UIWindowLayer::Normal, UIWindowType::Normal);
  }
  return windows;
}

void EndlessLineOffer::InitConfigHubData() {
  ConfigManagerBase& module = _traits.module();
  // Running this again replaces rows of the same Id but keeps those whose Id has left the config.
  for (const auto& row : module.GetConfig<RewardLine>()) _rewardLineDict.insert_or_assign(row->Id, row);
  for (const auto& row : module.GetConfig<ActivityConfig>()) _activityCfgDict.insert_or_assign(row->Id, row);
}

void EndlessLineOffer::InitActivityData() {
  // A saved id wins over the mapping, so a run under way keeps its config even if the mapping now
  // names another.
  if (ActiveId() > 0) return;
  if (const auto mapping = GetMapping()) SetActiveId(mapping->TreasureId);
}

void EndlessLineOffer::InitModel() {
  // The config is kept even when its open conditions fail, so that UpdateActivityState can test
  // them again later. Only _isInitModel waits for them. An id without a row leaves it null, which
  // disables the offer.
  _curActivity = _activityCfgDict.ValueOr(ActiveId());
  if (!_curActivity || !ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam)) return;
  _isInitModel = true;
  // Only a run without a step is put on the first one; a saved step stays as it is.
  if (CurrentLine() <= 0 && !_curActivity->RewardLines.empty()) SetCurrentLine(_curActivity->RewardLines.front());
}

RowPtr<Mapping> EndlessLineOffer::GetMapping() { return FirstRow(_mappings.Get(_traits.module())); }

void EndlessLineOffer::UpdateActivityState() {
  if (!_curActivity || !ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam)) return;
  if (_traits.restartsUntilModelBuilt && _isInitModel) {
    // The next run of the offer, begun while the game stays open, keeps a record of its own with no step yet.
    if (CurrentLine() <= 0 && !_curActivity->RewardLines.empty()) SetCurrentLine(_curActivity->RewardLines.front());
    return;
  }
  if (!_traits.restartsUntilModelBuilt && CurrentLine() > 0) return;
  // Checked before the reset, so that without a mapping the saved id and step are not wiped with
  // nothing to replace them.
  if (!GetMapping()) return;
  // Both zeros are needed: InitActivityData keeps any positive id, and InitModel sets the first
  // step only when none is current.
  SetActiveId(0);
  SetCurrentLine(0);
  InitActivityData();
  InitModel();
}

bool EndlessLineOffer::IsEnable() {
  return _curActivity && ActivityManager::CheckOpenType(_curActivity->OpenType, _curActivity->OpenTypeParam) &&
         IsActivityOpened();
}

EndlessLineOffer::Line EndlessLineOffer::GetRewardLineData(int id) const { return _rewardLineDict.ValueOr(id); }

std::vector<EndlessLineOffer::Line> EndlessLineOffer::GetRewardLines() const {
  std::vector<Line> lines;
  if (_curActivity) {
    for (const int id : _curActivity->RewardLines) lines.push_back(GetRewardLineData(id));
  }
  return lines;
}

int EndlessLineOffer::NextRewardId() {
  if (_traits.nextNeedsEnable && !IsEnable()) return 0;
  if (!_curActivity || _curActivity->RewardLines.empty()) return 0;
  const std::vector<int>& ids = _curActivity->RewardLines;
  const int current = CurrentLine();
  // Handling the last id first keeps the std::next below inside the list. With steps 11, 12, 13:
  // 12 gives 13, 13 gives 11, and 99, which is not in the line, gives 0.
  if (current == ids.back()) return ids.front();
  const auto found = std::ranges::find(ids, current);
  return found == ids.end() ? 0 : *std::next(found);
}

ResList EndlessLineOffer::Rewards(const RewardLine& line) {
  return ResData::FromColumns(line.Rewards, line.RewardsCount);
}

bool EndlessLineOffer::ClaimFree(int id) {
  const Line line = GetRewardLineData(id);
  // The id must be the current step, so a second call for a step already claimed fails once the
  // line has moved to another.
  if (!line || line->ShopId >= 1 || id != CurrentLine()) return false;
  const ResList rewards = Rewards(*line);
  if (!rewards.empty()) UserData::Instance().AddRes(rewards, {_traits.reason});
  SetCurrentLine(NextRewardId());
  SetRewardCount(RewardCount() + 1);
  // The step's reward and the line moved on go to the disk in one save, before the window shows them.
  KeptClaims::SaveWithProfile();
  return true;
}

// Every completed purchase of one of the line's rows is paid exactly once: the current paid step as the line expects,
// and a row that lands when the offer can't take it (closed, not yet set up after a restart, the line moved on) for
// its own rewards.
void EndlessLineOffer::OnIapPaid(const BaseEvent& event) {
  if (event.datas.Size() < 3) return;
  const auto shopRow = event.datas.TryGet<RowPtr<TableShop>>(0);
  if (!shopRow || !*shopRow) return;
  const int shopId = (*shopRow)->id;
  const Line current = GetRewardLineData(CurrentLine());
  // The offer must be enabled here too: a closed one still gets its purchase paid, by the search
  // below, but its line stays where it is.
  if (IsEnable() && current && current->ShopId >= 1 && current->ShopId == shopId) {
    const ResList rewards = Rewards(*current);
    if (!rewards.empty()) UserData::Instance().AddRes(rewards, {_traits.reason});
    SetCurrentLine(NextRewardId());
    SetRewardCount(RewardCount() + 1);
    return ShowPaid(rewards);
  }
  // Searches all rows of the module and not just the current config's, since the purchase may
  // belong to another line or arrive before a config is set. Neither the step nor the claim count
  // changes here.
  for (const auto& row : _traits.module().GetConfig<RewardLine>()) {
    if (row->ShopId < 1 || row->ShopId != shopId) continue;
    Log::Info("{}: step {} paid while the offer could not take it; delivered", Guid(), row->Id);
    const ResList rewards = Rewards(*row);
    if (!rewards.empty()) UserData::Instance().AddRes(rewards, {_traits.reason});
    if (!rewards.empty()) BackHomeControl::StartResUpdateAnim(rewards);
    // Stops at the first match: steps may share a shop row, and one purchase pays for one of them.
    return;
  }
}

void EndlessLineOffer::ShowPaid(const ResList& rewards) {
  // An open main window plays the payout and gathers the rewards itself, so the count-up animation
  // is started here only without it.
  const auto window = UIManager::Instance().GetOpenedWindowByPath(_traits.mainWindow).As<EndlessLineMainWindow>();
  if (window) return window->RewardItem();
  if (!rewards.empty()) BackHomeControl::StartResUpdateAnim(rewards);
}

int EndlessLineOffer::BoxToOffer() {
  if (!_curActivity || _traits.collectWindow.empty()) return -1;
  const std::vector<int> received = ReceivedBoxNums();
  const int claims = RewardCount();
  const auto& numbers = _curActivity->ChestNumber;
  int best = -1;
  // The two columns are matched by index, so a box that has only a number or only an id is passed
  // over.
  for (size_t i = 0; i < std::min(numbers.size(), _curActivity->ChestId.size()); ++i) {
    if (numbers[i] <= 0 || numbers[i] > claims || std::ranges::count(received, numbers[i]) > 0) continue;
    // Keeps the index, not the number. With boxes at 5, 10 and 20, 12 claims and 5 collected, 20
    // is out of reach and the answer is 1, the box at 10.
    if (best < 0 || numbers[i] < numbers[best]) best = static_cast<int>(i);
  }
  return best;
}

bool EndlessLineOffer::CollectBox(int index) {
  if (!_curActivity || index < 0 || index >= static_cast<int>(_curActivity->ChestNumber.size()) ||
      index >= static_cast<int>(_curActivity->ChestId.size())) {
    return false;
  }
  const int number = _curActivity->ChestNumber[index];
  // Boxes are remembered by their claim number, not their index, so this refuses a second
  // collection even if the config's order changes.
  if (number > RewardCount() || std::ranges::count(ReceivedBoxNums(), number) > 0) return false;
  if (const Line box = GetRewardLineData(_curActivity->ChestId[index])) {
    const ResList rewards = Rewards(*box);
    if (!rewards.empty()) UserData::Instance().AddRes(rewards, {_traits.reason});
  }
  // Marked even when the box has no row and so pays nothing; otherwise BoxToOffer would offer it
  // again and again.
  AddReceivedBox(number);
  KeptClaims::SaveWithProfile();
  return true;
}

bool EndlessLineOffer::CanShowUI() {
  // The day counts only once the window has opened.
  if (!IsEnable() || !SceneAllowsWindow() || FailedCurrentLevel() || CommonUtils::IsSameDayWithToday(PopupStamp())) {
    return false;
  }
  SetPopupStamp(static_cast<uint64_t>(Clock::UnixMilliseconds()));
  OpenMainUI(true);
  BIPopPanel();
  ExecuteActivityChange();
  return true;
}

bool EndlessLineOffer::IsLevelFailPopUI() {
  // FailIsCanPop must come last: it stamps the time when it agrees, and a later refusal would use
  // up the wait without a popup.
  if (!IsEnable() || !SceneAllowsWindow() || !FailedCurrentLevel() || !FailIsCanPop()) return false;
  OpenMainUI(true);
  return true;
}

bool EndlessLineOffer::FailIsCanPop() {
  if (!IsEnable()) return false;
  const auto now = static_cast<uint64_t>(APIManager::Instance().GetServerTime());
  const uint64_t last = FailPopupStamp();
  // CdPop is in seconds and the stamps in milliseconds: with 300, a popup 200000 ms after the last
  // is refused and one at 300000 ms is allowed. The product is taken in 64 bits, as an int would
  // overflow from 2147484 seconds on. A stamp of 0 means none was shown yet.
  if (last != 0 && now - last < static_cast<uint64_t>(int64_t{_curActivity->CdPop} * 1000)) return false;
  SetFailPopupStamp(now);
  return true;
}

void EndlessLineOffer::TryOpenMainUI(bool isPopUp) {
  if (!IsEnable() || !SceneAllowsWindow()) return;
  // Going through Windows() makes sure the window is registered with the current window manager
  // before it is opened.
  Windows().OpenWindow(_traits.mainWindow, isPopUp, {});
}

void EndlessLineOffer::OpenCollect(int box) {
  // The box index travels as the window's first argument, and the collect window hands it back to
  // CollectBox.
  if (!_traits.collectWindow.empty()) Windows().OpenWindow(_traits.collectWindow, true, {box});
}

void EndlessLineOffer::PopEnergyActivity() {
  ActivityEntityBase::PopEnergyActivity();
  if (IsEnable()) Windows().OpenWindow(_traits.mainWindow, true, {});
}

void EndlessLineOffer::BIOnClicIcon() { GameBIManager::Instance().SendGameEvent(_traits.iconEvent, LevelCountText()); }

void EndlessLineOffer::BIPopPanel() { GameBIManager::Instance().SendGameEvent(_traits.popEvent, LevelCountText()); }

void EndlessLineOffer::BIGetReward(int id) {
  GameBIManager::Instance().SendGameEvent(_traits.rewardEvent, LevelCountText(), std::to_string(id));
}

void EndlessLineOffer::DebugClearData() {
  ClearRecords();
  // Setting the step also creates the fresh record. Without a config the records stay empty until
  // a later setup picks a step.
  if (_curActivity && !_curActivity->RewardLines.empty()) SetCurrentLine(_curActivity->RewardLines.front());
}

}  // namespace velmora
