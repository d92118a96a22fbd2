/*
 * Runs a timed contest in which the player collects tiles of one colour against robots whose
 * scoring times are drawn in advance. InitServerDataFinish prepares settings, rewards and colour;
 * JoinRank stamps the start and fills the board. Points gather in the level, reach the board when
 * it is completed, and UpdateRankData then sorts the rows and copies the player's place and score
 * into the record. Robots catch up in UpdateNpcScore, whenever it is called, and TryRewardRankBox
 * settles the contest. The state lives in one stored record, found by ActivityId.
 */
#include "liveops/rank/rank_manager.h"

#include "liveops/rank/rank_windows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/login/account_manager.h"
#include "assets/resources_manager.h"
#include "configs/m3_config_manager.h"
#include "economy/rewards/chest_windows.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/data/json.h"
#include "engine/layout/layout.h"
#include "framework/core/debug_util.h"
#include "framework/crypto/encoding.h"
#include "framework/crypto/rijndael_manager.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/tiles/m3_item.h"
#include "game/tile/tiles/m3_item_view.h"
#include "home/lobby/lobby_helpers.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "network/server_time.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

using namespace Rank;

// Local seconds of the server's clock.
int64_t Now() { return static_cast<int64_t>(TimeUtils::ServerLocalSeconds()); }
int PassedLevels() { return LevelGroupSystem::Instance().GetPassedLevelCount(); }

const std::map<std::string, int, std::less<>> kSubTypes = {
    {"TilePurple", 1}, {"TileBlue", 2}, {"TileYellow", 3}, {"TileRed", 4}, {"TileGreen", 5}};

ResList ItemsOf(const RankReward& row) { return ResData::FromColumns(row.RewardIds, row.Nums); }

// A plain function, so that its address can be handed to the main window as the claim to run.
ResList RewardCall(bool showReward) { return ActivityRankManager::Instance().TryRewardRankBox(showReward); }

}  // namespace

// The sheets must be loaded before InitServerDataFinish, which reads them for rewards, colour and
// robots.
void ActivityRankManager::InitFromServerData(const ActivityServerData& data) {
  ActivityEntityBase::InitFromServerData(data);
  ActivityRankConfigManager::Instance().InitFromServerData(data.configJson);
  InitServerDataFinish();
  DebugUtil::Log("InitConfig:{0}", Guid());
}

// Saved settings are read first, so a contest under way keeps the terms it was begun with even
// when the hub's rows have changed since.
void ActivityRankManager::InitServerDataFinish() {
  _collectDict.clear();
  ReadLocalData();
  // A record that holds no settings yet, as a new contest's does, takes those of the player's sub-group and keeps them:
  // the last contest's would otherwise play on in this run and be gone at the next start.
  if (!_curRankCommon || (!ActivityId.empty() && RankDataStorange().RankCommonData().empty())) {
    _curRankCommon = RankConfigHandle::Instance().GetCommon();
    SaveRankCommon();
  }
  const auto configs = ActivityRankConfigManager::Instance().GetConfig<ActivityConfig>();
  _activityConfig = configs.empty() ? nullptr : configs.front();
  if (!_activityConfig) return;
  _npcDatas = RankConfigHandle::Instance().TryGetRankNpcs(_activityConfig->NpcIds);
  InitReward();
  const auto group = kSubTypes.find(SubActivityType);
  // A sub type missing from the table falls back to group 1.
  const int colour = group == kSubTypes.end() ? 1 : group->second;
  // Cleared before the search, so that a sheet without a matching row does not leave the previous
  // run's colour in use.
  _rankColor = nullptr;
  for (const auto& row : ActivityRankConfigManager::Instance().GetConfig<RankTileColor>()) {
    if (row->GrorpId == colour) {
      _rankColor = row;
      break;
    }
  }
  // Needs the colour chosen above, as do the window paths that InitUI registers.
  InitCollectData();
  if (_collectDict.empty()) {
    DebugUtil::LogError("no tile faces score for the collection rank: RankTileColor has no row for the sub type {0}",
                        SubActivityType);
  }
  InitUI();
}

// The map serves as a set of scoring tile ids: CheckTileCollect asks whether a key is there and
// does not use the value.
void ActivityRankManager::InitCollectData() {
  if (!_rankColor) return;
  for (const auto& tile : M3ConfigManager::Instance().TileConfigs()) {
    if (tile->grorpId == _rankColor->GrorpId) _collectDict[tile->id] = tile->id;
  }
}

void ActivityRankManager::InitUI() {
  UIManager& windows = UIManager::Instance();
  for (const std::string& path : {RankFirstUI(), RankMainUI(), RankHelpUI(), RankFailUI()})
    windows.AddWindowMeta(path, UIWindowLayer::Normal, UIWindowType::Normal);
}

// With a colour, the path is its folder plus the suffix; without one, it is the general folder
// plus the name.
std::string ActivityRankManager::PathOf(std::string_view suffix, std::string_view name) const {
  if (_rankColor) return _rankColor->UiPath + std::string(suffix);
  return "UI/Activities/Rank/" + std::string(name);
}

// A getter that may write: when ActivityId has no record yet, whatever was stored is dropped and a
// blank record is added. One contest is therefore kept at a time, and a new id starts from
// nothing. Callers that may run without an id check for that first, or a record would be made
// under the empty one.
StorageRankData& ActivityRankManager::RankDataStorange() {
  auto& records = ActivityStorageData().ActivityRank();
  if (!records.ContainsKey(ActivityId)) {
    records.Clear();
    records.Add(ActivityId, std::make_shared<StorageRankData>());
  }
  return *records[ActivityId];
}

// Stores the settings as JSON, encrypted and then Base64 text; ReadLocalData undoes the steps in
// reverse. Missing settings are written as "null", which keeps the field from being empty. The
// record is set last, so a failure on the way leaves the earlier text in place.
void ActivityRankManager::SaveRankCommon() {
  try {
    const std::string json = _curRankCommon ? ToJson(*_curRankCommon, {.skipNulls = true}).Dump() : "null";
    RankDataStorange().SetRankCommonData(Base64::Encode(RijndaelManager::Instance().EncryptStringToBytes(json)));
  } catch (const std::exception& error) {
    DebugUtil::LogError(error.what());
  }
}

void ActivityRankManager::ReadLocalData() {
  if (ActivityId.empty()) return;
  const std::string& stored = RankDataStorange().RankCommonData();
  // An empty field leaves _curRankCommon as it was, possibly from the last contest, which is why
  // InitServerDataFinish also tests the field itself.
  if (stored.empty()) return;
  try {
    const auto bytes = Base64::Decode(stored);
    // Thrown to reach the handler below, so that bad text, a failed decryption and bad JSON end
    // alike.
    if (!bytes) throw std::runtime_error("the cached settings are not Base64");
    const Json json = Json::Parse(RijndaelManager::Instance().DecryptStringFromBytes(*bytes));
    _curRankCommon = json.IsNull() ? nullptr : std::make_shared<const RankCommon>(FromJson<RankCommon>(json));
  } catch (const std::exception& error) {
    DebugUtil::LogError(error.what());
    // Null makes InitServerDataFinish take fresh settings from the hub in place of the unreadable
    // ones.
    _curRankCommon = nullptr;
  }
}

// The upper level limit holds for joining, not for staying. With limits of 30 and 200, a player at
// 250 is kept out unless already in the contest. After the activity closes, its reward phase is
// open to those who joined.
bool ActivityRankManager::IsOpenForPlayer() {
  if (!_curRankCommon || !_rankColor || ActivityId.empty()) return false;
  const int passed = PassedLevels();
  if (passed < _curRankCommon->UnlockLevel) return false;
  StorageRankData& record = RankDataStorange();
  if (record.JoinTime() < 1 && passed > _curRankCommon->PlayLevelMax) return false;
  return IsActivityOpened() || (IsActivityInReward() && record.JoinTime() >= 1);
}

// Also false once the contest is settled, even if it paid nothing.
bool ActivityRankManager::IsRankEnable() {
  if (!IsOpenForPlayer()) return false;
  const StorageRankData& record = RankDataStorange();
  return !record.IsRankEnd() && !record.HasRankReward();
}

// Stays true after the player's time has run out, until the contest is settled; callers that need
// a running contest test IsRankPkEnd as well.
bool ActivityRankManager::IsInRankPk() { return IsRankEnable() && RankDataStorange().JoinTime() > 0; }

// Seconds left, negative once the time is over. Joined at 1000 for 3600 seconds, it gives 600 at
// 4000 and -400 at 5000.
int64_t ActivityRankManager::Remaining() {
  return RankDataStorange().JoinTime() + (_curRankCommon ? _curRankCommon->ChallengeDuration : 0) - Now();
}

// More than a question: when the contest is running, the call also resets the points waiting for
// the lobby's gain, so that what ActivityCollect shows is counted from here.
std::string ActivityRankManager::ActiveActivityGuid() {
  if (!IsRankEnable() || !IsInRankPk() || RankDataStorange().IsRankPkEnd()) return "";
  _collectScore = 0;
  return kType;
}

// Points of one triple: a TileScore of 2 gives 6. Zero while the contest is not open.
int ActivityRankManager::GetCollectScore() {
  return IsRankEnable() && _curRankCommon ? _curRankCommon->TileScore * 3 : 0;
}

// The first tile decides for the whole group. Points go to the level's runtime and not to the
// board; LevelComplete brings them there from the level's result.
bool ActivityRankManager::CheckTileCollect(const std::vector<std::shared_ptr<M3Item>>& items) {
  if (items.empty() || !_collectDict.contains(items.front()->Type())) return false;
  const int points = GetCollectScore();
  if (auto runtime = LevelDataModel::Instance().LevelRuntime) runtime->RankScore += points;
  Game::EventData event{.Integer = points};
  // The second of three tiles gives the effect its starting point. A tile without a view sends the
  // event without a position.
  const auto& shown = items.size() > 1 ? items[1] : items.front();
  if (shown->itemView) {
    const Vec3 at = shown->itemView->OwnNode().Position();
    event.Floats = {at.x, at.y};
  }
  Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_ITEM_ACTIVITY_TILE_COLLECT,
                                                                  event);
  return true;
}

// A missing result counts as zero points, and the board is still sorted again.
void ActivityRankManager::LevelComplete() {
  if (!IsRankEnable()) return;
  const auto result = LevelDataModel::Instance().LevelResult;
  AddScore(result ? result->RankScore : 0);
}

// Adds the gain in two places: _collectScore for the lobby's animation and the player's row for
// the board. UpdateRankData then carries the row's score into TotalScore, so the row is the one to
// change. Negative points count as zero.
void ActivityRankManager::AddScore(int points) {
  const uint64_t gained = static_cast<uint64_t>(std::max(0, points));
  _collectScore += gained;
  if (const auto me = RankDataStorange().PlayerList().Find([](const auto& row) { return row->IsMe(); }))
    me->SetScore(me->Score() + gained);
  UpdateRankData();
}

// True tells the caller that the fail window was opened; without at least one point there is
// nothing to lose and no window.
bool ActivityRankManager::ShowGameFailedUI(QuitEnum quit) {
  const auto runtime = LevelDataModel::Instance().LevelRuntime;
  if (!runtime || runtime->RankScore < 1) return false;
  UIManager::Instance().OpenSaffrelWindow(RankFailUI(), UIWindowType::PopupTip, {quit});
  return true;
}

// Seconds for the countdown, not below zero. Reading it also marks the contest as over once the
// time has passed, so the flag may change merely because a timer is shown.
int ActivityRankManager::GetRankCoolTime() {
  if (!IsInRankPk()) return 0;
  const int64_t remaining = Remaining();
  if (remaining < 0 && !RankDataStorange().IsRankPkEnd()) RankDataStorange().SetIsRankPkEnd(true);
  return static_cast<int>(std::max<int64_t>(0, remaining));
}

// Despite the question in its name, it marks the contest's time as over and opens the main window
// with the claim attached. True means the window was opened.
bool ActivityRankManager::CanShowFinishOrReward() {
  if (!IsOpenForPlayer()) return false;
  StorageRankData& record = RankDataStorange();
  if (record.HasRankReward() || record.IsRankEnd() || !IsInRankPk() || Remaining() > 0) return false;
  record.SetIsRankPkEnd(true);
  const auto window = UIManager::Instance().OpenSaffrelWindow(RankMainUI(), true, UIWindowType::PopupTip);
  if (const auto main = window.As<UIPopupRankingMainController>()) main->SetData(&RewardCall);
  return true;
}

void ActivityRankManager::InitReward() {
  _rankRewards.clear();
  _scoreRewards.clear();
  for (const auto& row : ActivityRankConfigManager::Instance().GetConfig<RankReward>()) {
    if (row->RewardType == ForPlace) _rankRewards.push_back(row);
    if (row->RewardType == ForScore) _scoreRewards.push_back(row);
  }
  // Places go upward and scores downward, because GetResDatas takes the first row that fits.
  // Stable sorting leaves rows of equal level in the order of the sheet.
  std::ranges::stable_sort(_rankRewards, std::less<>{}, [](const auto& row) { return row->RewardLevel; });
  std::ranges::stable_sort(_scoreRewards, std::greater<>{}, [](const auto& row) { return row->RewardLevel; });
  if (!IsInRankPk() || Remaining() >= 0 || RankDataStorange().IsRankPkEnd()) return;
  StorageRankData& record = RankDataStorange();
  record.SetIsRankPkEnd(true);
  record.GetScoreRewardIDs().Clear();
  for (const ResData& reward : GetResDatas()) record.GetScoreRewardIDs().Add(static_cast<int>(reward.id));
}

// A reward for the place comes before one for the score, and the two are not added together. With
// score rows of 300 and 100, a score of 150 passes over the first and takes the second. Fitting
// neither kind gives an empty list.
ResList ActivityRankManager::GetResDatas() {
  const StorageRankData& record = RankDataStorange();
  for (const auto& row : _rankRewards) {
    if (row->RewardLevel == record.Rank()) return ItemsOf(*row);
  }
  for (const auto& row : _scoreRewards) {
    // A negative level is ruled out before the cast, which would turn it into a huge unsigned
    // number.
    if (row->RewardLevel >= 0 && static_cast<uint64_t>(row->RewardLevel) <= record.TotalScore()) return ItemsOf(*row);
  }
  return {};
}

// The same choice for any row of the board, by that row's own place and score instead of the
// record's.
ResList ActivityRankManager::GetResDatas(const StorageRankPlayerData& entry) const {
  for (const auto& row : _rankRewards) {
    if (row->RewardLevel == entry.Rank()) return ItemsOf(*row);
  }
  for (const auto& row : _scoreRewards) {
    if (row->RewardLevel >= 0 && static_cast<uint64_t>(row->RewardLevel) <= entry.Score()) return ItemsOf(*row);
  }
  return {};
}

ResList ActivityRankManager::TryRewardRankBox(bool showReward) {
  StorageRankData& record = RankDataStorange();
  // Set before the rewards are looked up, so a contest that pays nothing is closed too.
  record.SetIsRankEnd(true);
  const ResList rewards = GetResDatas();
  record.GetScoreRewardIDs().Clear();
  if (rewards.empty()) return {};
  SendOpsEvent(CommonOpsEventAction::Reward);
  for (const ResData& reward : rewards) {
    UserData::Instance().AddRes(reward, UserData::Reason(ItemChangeReason::RankReward));
    record.GetScoreRewardIDs().Add(static_cast<int>(reward.id));
  }
  // From here on UpdateNpcScore leaves the robots alone, so the board stays as it was when paid.
  // It is set before the save, so that the mark and the items are stored together.
  record.SetHasRankReward(true);
  // The contest settled and what it pays go to the disk in one save, before the box shows them.
  KeptClaims::SaveWithProfile();
  ExecuteActivityChange();
  if (showReward) UIGameGetRewardController::Show(rewards, ChestType::RankBlue);
  return rewards;
}

// The order matters: InitNpc does nothing unless the join time is set, and it counts the robots'
// scoring times from it. The update that follows sorts the new board.
void ActivityRankManager::JoinRank() {
  RankDataStorange().SetJoinTime(static_cast<int>(Now()));
  InitNpc();
  UpdateNpcScore();
}

void ActivityRankManager::GiveInfinityEnergy() {
  if (!IsRankEnable() || !_curRankCommon) return;
  UserData::Instance().AddRes({ResData(ResourceId::Infinity_Energy, _curRankCommon->InfinityEnergy)},
                              UserData::Reason(ItemChangeReason::RankReward, "init"));
}

// Shows the amount from the same setting that GiveInfinityEnergy pays. The callback leads on to
// the main window.
void ActivityRankManager::ShowInfinityEnergy() {
  if (!IsRankEnable() || !_curRankCommon) return;
  const auto window =
      CommonGetRewardController::Show({ResData(ResourceId::Infinity_Energy, _curRankCommon->InfinityEnergy)}, [] {
        ActivityRankManager& contest = ActivityRankManager::Instance();
        contest.ExecuteActivityChange();
        UIManager::Instance().OpenSaffrelWindow(contest.RankMainUI(), UIWindowType::PopupTip);
      });
  if (!window) return;
  window->SetTitle("UI_game_rank_get_energy");
  window->SetButtonText("UI_button_taptocontinue");
}

void ActivityRankManager::OpenRankUI() {
  if (!IsRankEnable()) return;
  StorageRankData& record = RankDataStorange();
  if (record.JoinTime() < 1) {
    UIManager::Instance().OpenSaffrelWindow(RankFirstUI(), UIWindowType::PopupTip);
    return;
  }
  // Robots score when this runs and not in between, so they are brought up to date before the
  // board is seen.
  UpdateNpcScore();
  const auto window = UIManager::Instance().OpenSaffrelWindow(RankMainUI(), UIWindowType::PopupTip);
  const auto main = window.As<UIPopupRankingMainController>();
  // The claim is attached only after the contest's time is over; before that the window merely
  // shows the board.
  if (main && record.IsRankPkEnd()) main->SetData(&RewardCall);
}

bool ActivityRankManager::CanShowUI() {
  if (!IsRankEnable()) return false;
  StorageRankData& record = RankDataStorange();
  if (record.JoinTime() >= 1 || record.HasFirstPopup()) return false;
  // Remembered in the record, so the invitation opens by itself once in a contest. OpenRankUI can
  // still show it later.
  record.SetHasFirstPopup(true);
  UIManager::Instance().OpenSaffrelWindow(RankFirstUI(), true, UIWindowType::PopupTip);
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent("ActivityChange");
  return true;
}

// The flag is part of the contest's record, so the help appears by itself once and again in a new
// contest.
void ActivityRankManager::CheckOrPopupHelp() {
  StorageRankData& record = RankDataStorange();
  if (record.IsPopupHelp()) return;
  record.SetIsPopupHelp(true);
  UIManager::Instance().OpenSaffrelWindow(RankHelpUI(), UIWindowType::PopupTip);
  SendOpsEvent(CommonOpsEventAction::Play, {"first_help"});
}

std::shared_ptr<Layout> ActivityRankManager::GetTileCollectFlyEffect() {
  // Loaded on first use and kept; a load that gave nothing is tried again on the next call.
  if (!_rankFlyEffect) _rankFlyEffect = ResourcesManager::Instance().LoadResource<Layout>(CollectFlyEffect());
  return _rankFlyEffect;
}

// Plays the gain of the last levels on a node supplied through the event filter. Both ways out run
// finishCall, so the caller's sequence goes on even when there is nothing to show. Without points
// the filter is not asked; without a node or an animator the points stay for another try.
Routine ActivityRankManager::ActivityCollect(Action<> finishCall) {
  const uint64_t collected = _collectScore;
  const Ref<Node> target = collected == 0 ? nullptr
                                          : Game::EventManager::Instance().EventFilter().ApplyFilter<Ref<Node>>(
                                                Game::UIEventFilter::GET_ACTIVITY_RANK_COLLECT);
  const Ref<Animator> animator = target ? target->Get<Animator>() : nullptr;
  if (!animator) {
    finishCall();
    co_return;
  }
  if (const Ref<Node> doubled = target->Find("double")) doubled->SetActive(false);
  if (target->Find("normal")) Lobby::SetText(*target, "normal", "+" + std::to_string(collected));
  target->SetActive(true);
  // Cleared before the wait, so points gained during the clip are kept for the next showing.
  _collectScore = 0;
  co_await CommonUtils::PlayAnimation(animator, "appear", "", {}, false);
  // Tested again, because the node may have been destroyed while the clip played.
  if (target) target->SetActive(false);
  finishCall();
}

void ActivityRankManager::SendOpsEvent(CommonOpsEventAction action, std::vector<std::string> parameters) {
  GameBIManager::Instance().SendCommonOpsEvent(CommonOpsEventType::CollectionRank, action, ActivityId, parameters);
}

// Builds the board once: the player's row, then one for each robot with its name and scoring
// times. More than one row means the robots are already there, and running again would lose their
// scores.
void ActivityRankManager::InitNpc() {
  StorageRankData& record = RankDataStorange();
  if (!IsInRankPk() || record.IsRankPkEnd() || record.PlayerList().Count() > 1 || !_curRankCommon) return;
  record.PlayerList().Clear();
  const auto& profile = *StorageManager::GetStorage<StorageCommon>();
  auto me = std::make_shared<StorageRankPlayerData>();
  me->SetIsMe(true);
  me->SetPlayerName(profile.FacebookName());
  // Keeps the low 32 bits of the id, so a large one may come out negative: 3000000000 becomes
  // -1294967296. The number matters for ties in UpdateRankData.
  me->SetNpcID(static_cast<int>(static_cast<uint32_t>(profile.PlayerId())));
  // Marks a row without robot settings.
  me->SetNpcDataIdx(-1);
  me->SetScore(record.TotalScore());
  me->SetRank(1);
  record.PlayerList().Add(me);

  const auto names = ActivityRankConfigManager::Instance().GetConfig<RankPlayerName>();
  const auto drawName = [&](bool first) -> std::string {
    if (names.empty()) return {};
    const auto& row = names[Random::Range(0, static_cast<int>(names.size()))];
    return first ? row->NameFirst : row->NameLast;
  };
  // A first and a last name are drawn apart, so two robots could meet on the board under one full name: a name that
  // is taken is drawn again among the pairs that are still free, while the table has any.
  std::set<std::string> taken;
  // Pairs every distinct first name with every distinct last name and leaves out those taken.
  // Three first and two last names make six pairs; with four taken, it draws from the other two.
  // With none left the caller keeps the repeated name.
  const auto freeName = [&]() -> std::optional<std::string> {
    std::vector<std::string> firsts, lasts, free;
    for (const auto& row : names) {
      if (std::ranges::find(firsts, row->NameFirst) == firsts.end()) firsts.push_back(row->NameFirst);
      if (std::ranges::find(lasts, row->NameLast) == lasts.end()) lasts.push_back(row->NameLast);
    }
    for (const std::string& first : firsts) {
      for (const std::string& last : lasts) {
        if (!taken.contains(first + " " + last)) free.push_back(first + " " + last);
      }
    }
    if (free.empty()) return std::nullopt;
    return free[Random::Range(0, static_cast<int>(free.size()))];
  };
  const uint64_t join = static_cast<uint64_t>(record.JoinTime());
  for (size_t i = 0; i < _npcDatas.size(); ++i) {
    const RankNpc& npc = *_npcDatas[i];
    auto robot = std::make_shared<StorageRankPlayerData>();
    const std::string first = drawName(true), last = drawName(false);
    std::string name = names.empty() ? std::string() : first + " " + last;
    if (!names.empty() && taken.contains(name)) name = freeName().value_or(name);
    taken.insert(name);
    robot->SetPlayerName(name);
    robot->SetIsMe(false);
    robot->SetNpcID(npc.NpcId);
    // The position in _npcDatas is what UpdateNpcScore uses to find the robot's settings, so the
    // order of that list must not change during a contest.
    robot->SetNpcDataIdx(static_cast<int>(i));
    robot->SetScore(0);
    // A provisional place that UpdateRankData replaces when it sorts.
    robot->SetRank(static_cast<int>(i) + 1);
    for (const uint64_t time :
         CulAddTime(join, join + _curRankCommon->ChallengeDuration, npc.ChangeTimes, npc.ChangeIntervals))
      robot->AddScoreTimes().Add(time);
    record.PlayerList().Add(robot);
  }
}

// Cuts the contest into equal slots and draws one time in each. Four changes an hour with 100
// seconds kept free make slots of 900 with a random part of up to 700, so the second time falls
// 1000 to 1700 seconds after the start. The times come out in rising order, which UpdateNpcScore
// relies on.
std::vector<uint64_t> ActivityRankManager::CulAddTime(uint64_t beginTime, uint64_t endTime, uint64_t changeTimes,
                                                      uint64_t intervals) {
  const uint64_t slot = 3600 / std::max<uint64_t>(changeTimes, 1);
  // More than 3600 changes an hour leave no whole second for a slot; without this exit the next
  // line would divide by zero.
  if (slot == 0) return {};
  // The extra slot covers a remainder at the end, so the last time may lie beyond the contest.
  const uint64_t steps = (endTime - beginTime) / slot + 1;
  // When the free margins fill the slot, nothing is left to draw, and the time falls right after
  // the first margin.
  const int spread = static_cast<int>(slot > 2 * intervals ? slot - 2 * intervals : 0);
  std::vector<uint64_t> times;
  times.reserve(steps);
  for (uint64_t i = 1; i <= steps; ++i)
    times.push_back(beginTime + intervals + slot * (i - 1) + static_cast<uint64_t>(Random::Range(0, spread)));
  return times;
}

// A random number of triples plus a share of the player's pace, cut down to a multiple of three. A
// pace of 100 with a share of 0.25 gives 25, cut to 24; with 2 triples drawn, the step is 6 + 24 =
// 30.
uint64_t ActivityRankManager::NPCAddScore(int limitLow, int limitTop, float speed, float atten) {
  const float share = std::nearbyint(speed * atten);
  // Converting a float outside the range of int is undefined, so it is refused first. Written as a
  // negated test, it refuses NaN as well.
  if (!(share >= -2147483648.f && share < 2147483648.f)) throw std::out_of_range("the pace's share is out of range");
  const int v = static_cast<int>(share);
  const int r = Random::Range(limitLow, limitTop);
  const int step = r * 3 + (v / 3) * 3;
  // Refused before the cast, which would turn a small loss into an enormous gain.
  if (step < 0) throw std::out_of_range("a robot's step is negative");
  return static_cast<uint64_t>(step);
}

// Lets each robot make the steps whose times have come since the last call, however many there
// are. The player's pace is worked out once, so steps made up after a long absence share the
// present one.
void ActivityRankManager::UpdateNpcScore() {
  StorageRankData& record = RankDataStorange();
  if (record.HasRankReward()) return;
  try {
    const int64_t now = Now();
    const uint64_t elapsed = static_cast<uint64_t>(std::max<int64_t>(0, now - record.JoinTime()));
    // The first second counts as no pace, which also keeps the division away from zero.
    const float speed =
        elapsed <= 1 ? 0.f : static_cast<float>(record.TotalScore() * 360) / static_cast<float>(elapsed);
    for (const auto& row : record.PlayerList()) {
      if (row->IsMe()) continue;
      const int index = row->NpcDataIdx();
      // An exception ends the pass for the remaining robots too. It is logged below, and the steps
      // already made stay on the board.
      if (index < 0 || index >= static_cast<int>(_npcDatas.size())) throw std::out_of_range("no such robot");
      const RankNpc& npc = *_npcDatas[index];
      if (npc.IndependentVariable.size() < 2) throw std::out_of_range("a robot needs two numbers of its range");
      // Each time is dropped as soon as it has scored, so that a pass cut short never scores it again.
      while (!row->AddScoreTimes().empty() && static_cast<int64_t>(row->AddScoreTimes()[0]) <= now) {
        const uint64_t step =
            NPCAddScore(npc.IndependentVariable[0], npc.IndependentVariable[1], speed, npc.DependentVariable);
        row->SetScore(row->Score() + step);
        row->AddScoreTimes().RemoveAt(0);
      }
    }
  } catch (const std::exception& error) {
    DebugUtil::LogError("UpdateNpcScore:{0}", error.what());
  }
  // Outside the try block, so places are set even after a pass that was cut short.
  UpdateRankData();
}

// Call this after changing any row's score: places, and the Rank and TotalScore that GetResDatas
// reads, are brought into line here. At equal scores the lower NpcID stands first, so two rows at
// 30 with ids 5 and 7 keep that order on every sort.
void ActivityRankManager::UpdateRankData() {
  StorageRankData& record = RankDataStorange();
  auto& board = record.PlayerList();
  board.Sort([](const auto& a, const auto& b) {
    return a->Score() != b->Score() ? a->Score() > b->Score() : a->NpcID() < b->NpcID();
  });
  for (int i = 0; i < board.Count(); ++i) {
    board[i]->SetRank(i + 1);
    if (!board[i]->IsMe()) continue;
    record.SetTotalScore(board[i]->Score());
    record.SetRank(i + 1);
  }
}

// Null when no row has the id, so the result must be tested before use.
std::shared_ptr<StorageRankPlayerData> ActivityRankManager::GetPlayer(int npcId) {
  return RankDataStorange().PlayerList().Find([npcId](const auto& row) { return row->NpcID() == npcId; });
}

// Drops the settings along with the record, so the next setup takes them from the hub again.
void ActivityRankManager::ClearData() {
  ActivityStorageData().ActivityRank().Clear();
  _curRankCommon = nullptr;
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent("ActivityChange");
}

// Unlike AddScore, this leaves _collectScore alone, so the lobby has no gain to play for it.
void ActivityRankManager::AddScoreToMyself(int score) {
  if (!IsRankEnable()) return;
  const auto me = RankDataStorange().PlayerList().Find([](const auto& row) { return row->IsMe(); });
  if (me) me->SetScore(me->Score() + static_cast<uint64_t>(std::max(0, score)));
  UpdateRankData();
}

void ActivityRankManager::ClearRankEndState() {
  StorageRankData& record = RankDataStorange();
  record.SetIsRankEnd(false);
  record.SetHasRankReward(false);
  record.SetIsRankPkEnd(false);
}

// Moves the join time so that the given seconds remain. For 60 seconds of a 3600-second contest at
// 10000, it is set to 6460, and Remaining then gives 6460 + 3600 - 10000 = 60.
void ActivityRankManager::ResetRankPk(int seconds) {
  ClearRankEndState();
  if (_curRankCommon)
    RankDataStorange().SetJoinTime(static_cast<int>(Now() + seconds - _curRankCommon->ChallengeDuration));
}

// The board is not sorted here; places follow at the next UpdateRankData. The same goes for
// ClearNpcScore.
void ActivityRankManager::AddNpcScore(int npcId, int score) {
  if (!IsRankEnable()) return;
  if (const auto row = GetPlayer(npcId)) row->SetScore(row->Score() + static_cast<uint64_t>(std::max(0, score)));
}

void ActivityRankManager::ClearNpcScore(int npcId) {
  if (!IsRankEnable()) return;
  if (const auto row = GetPlayer(npcId)) row->SetScore(0);
}

// Estimates the final scores by adding the steps still waiting to the present ones. The record
// stays untouched, and since each step has a random part, two calls may give different numbers.
std::string ActivityRankManager::ShowEndNpcScore() {
  const StorageRankData& record = RankDataStorange();
  const int duration = _curRankCommon ? _curRankCommon->ChallengeDuration : 0;
  const float speed =
      duration < 2 ? 0.f : static_cast<float>(record.TotalScore() * 3600) / static_cast<float>(duration);
  const uint64_t end = static_cast<uint64_t>(record.JoinTime()) + duration;
  std::string text = "Npc分数:\n";
  for (const auto& row : record.PlayerList()) {
    uint64_t score = row->Score();
    const int index = row->NpcDataIdx();
    if (!row->IsMe() && index >= 0 && index < static_cast<int>(_npcDatas.size()) &&
        _npcDatas[index]->IndependentVariable.size() >= 2) {
      const RankNpc& npc = *_npcDatas[index];
      for (const uint64_t time : row->AddScoreTimes()) {
        // Times drawn past the end of the contest are left out of the estimate.
        if (time <= end)
          score += NPCAddScore(npc.IndependentVariable[0], npc.IndependentVariable[1], speed, npc.DependentVariable);
      }
    }
    text += std::to_string(row->NpcID()) + ":" + std::to_string(score) + "   ";
  }
  DebugUtil::Log(text);
  return text;
}

}  // namespace velmora
