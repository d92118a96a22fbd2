/*
 * Runs the race on the saved record: a round goes from Prepare to Start to End, and wins, ticks
 * and missed time move the roles. Build comes first, since it creates the roles and the in-memory
 * timers that later moves use. After a move, LevelComplete and Update refresh the ranks and then
 * test for the round's end, which reads those ranks; CatchUp replays an absence through the same
 * MoveRobot. Once the round has ended, AnimEnd prepares the next one or names the closing window.
 * Countdowns and the reward map live only in memory and are rebuilt from the record and the
 * settings.
 */
#include "liveops/airshiprace/airship_race_model.h"

#include <algorithm>

#include "engine/core/random.h"
#include "framework/core/debug_util.h"
#include "storage/records/activities/contest_records.h"

namespace velmora {

namespace {

using Role = std::shared_ptr<StorageAirshipRaceRoleInfo>;

const char* NameOf(AirshipRoundState state) {
  switch (state) {
    case AirshipRoundState::Prepare: return "Prepare";
    case AirshipRoundState::Start: return "Start";
    case AirshipRoundState::End: return "End";
    default: return "None";
  }
}

// Only State 0 becomes 1, so a role whose reward was collected (State 3) is not turned back into
// one that can be paid again.
void Finish(StorageAirshipRaceRoleInfo& role) {
  if (role.State() == 0 && role.Pos() == AirshipRaceModel::kMax) role.SetState(1);
}

}  // namespace

// Loads the step table for the next move: 1 is the round's first move, 2 follows a step forward,
// anything else follows a standstill. Without a robot row the tables loaded earlier stay, or none,
// and then the step is 0.
void AirshipRaceModel::BotTimer::ResetWeights(int situation) {
  if (!robot) {
    DebugUtil::LogError("权重为NUll,存档出问题了");
    return;
  }
  if (robot == loadedRobot && situation == loadedSituation) return;
  loadedRobot = robot;
  loadedSituation = situation;
  const auto& [step, weight] = situation == 2   ? std::tie(robot->race2, robot->raceWeight2)
                               : situation == 1 ? std::tie(robot->race, robot->raceWeight)
                                                : std::tie(robot->race3, robot->raceWeight3);
  steps = step;
  // Weights are stored as running sums: 10, 20, 70 become 10, 30, 100, and max ends at 100.
  weights.clear();
  max = 0;
  for (int w : weight) weights.push_back(max += w);
}

// The first step whose running weight reaches the draw, so the first step wins one draw more than its weight.
int AirshipRaceModel::BotTimer::GetForwardStep(int64_t frame) {
  // With running weights 10, 30, 100, a draw of 10 takes the first step, 11 the second and 31 the
  // third.
  Random::Seed(frame);
  const int r = Random::Range(0, max);
  for (size_t i = 0; i < weights.size() && i < steps.size(); ++i)
    if (weights[i] >= r) return steps[i];
  // Reached when no table is loaded or it is too short: the robot stands still.
  return 0;
}

// The settings are kept by reference, and the timers and the reward map point into their vectors.
// They must outlive the model, and those vectors must not change while such pointers are in use.
AirshipRaceModel::AirshipRaceModel(std::function<StorageAirshipRaceActivity&()> record,
                                   const AirshipRaceSettings& settings, std::function<int64_t()> frame)
    : _record(std::move(record)), _settings(settings), _frame(std::move(frame)) {}

AirshipRoundState AirshipRaceModel::RoundState() const {
  return static_cast<AirshipRoundState>(_record().Roundstate());
}

// The order matters: timers are made from the role list, and the catch-up moves robots through the
// timers.
void AirshipRaceModel::Build(int64_t now, int64_t activityStart, int64_t activityEnd, bool inReward) {
  InitRoleInfos();
  InitBotTimer();
  CatchUp(now, activityStart, activityEnd, inReward);
}

// A saved id that no row carries falls back to the first row, so null means there are no robot
// rows at all.
const AirshipRaceSettings::Robot* AirshipRaceModel::GetRobotRaceByRank(int rank) const {
  if (_settings.robots.empty()) return nullptr;
  for (const auto& robot : _settings.robots)
    if (robot.npcRank == rank) return &robot;
  return &_settings.robots.front();
}

// A name from the pool, which starts again when a short table runs out, and a row of its own while rows are left.
void AirshipRaceModel::DrawIdentity(StorageAirshipRaceRoleInfo& role, int n, std::vector<std::string>& names,
                                    std::vector<const AirshipRaceSettings::Robot*>& rows, bool reseed) {
  const int64_t frame = _frame ? _frame() : 0;
  if (names.empty()) names = _settings.names;
  // Adding n gives roles drawn in the same frame different seeds.
  Random::Seed(n + frame);
  if (!names.empty()) {
    const int i = Random::Range(0, static_cast<int>(names.size()));
    role.SetName(names[static_cast<size_t>(i)]);
    names.erase(names.begin() + i);
  }
  // With reseed, the row is drawn from the same seed as the name; without it, from the number that
  // follows in the sequence.
  if (reseed) Random::Seed(n + frame);
  const int i = Random::Range(0, static_cast<int>(rows.size()));
  if (i < static_cast<int>(rows.size())) {
    role.SetWeightId(rows[static_cast<size_t>(i)]->npcRank);
    rows.erase(rows.begin() + i);
  } else if (!_settings.robots.empty()) {
    // More robots than rows: the rest share the first row.
    role.SetWeightId(_settings.robots.front().npcRank);
  }
}

// Saved roles are left as they are, so a race under way survives a restart. Id 1 is the player,
// ids 2 to 5 are robots.
void AirshipRaceModel::InitRoleInfos() {
  if (!_record().RoleInfos().empty()) return;
  std::vector<std::string> names = _settings.names;
  std::vector<const AirshipRaceSettings::Robot*> rows;
  for (const auto& robot : _settings.robots) rows.push_back(&robot);
  for (int id = 1; id <= kRoles; ++id) {
    auto role = std::make_shared<StorageAirshipRaceRoleInfo>();
    role->SetId(id);
    // LastPos -1 marks a role that has not moved yet; MoveRobot picks the first-move table by it.
    role->SetLastPos(-1);
    role->SetRank(5);
    role->SetIsBot(id > 1);
    if (id == 1)
      role->SetName(kMe);
    else
      DrawIdentity(*role, id, names, rows, false);
    _record().RoleInfos().Add(role);
  }
}

// Reuses the role objects for a new round. The player is only set back to the start, while each
// robot also gets a new name and row.
void AirshipRaceModel::ResetRoleInfos() {
  std::vector<std::string> names = _settings.names;
  std::vector<const AirshipRaceSettings::Robot*> rows;
  for (const auto& robot : _settings.robots) rows.push_back(&robot);
  int n = 0;
  for (const Role& role : _record().RoleInfos()) {
    ++n;
    role->SetLastPos(-1);
    role->SetPos(0);
    role->SetLastStep(0);
    role->SetRank(-1);
    role->SetState(0);
    role->Timer().Clear();
    if (!role->IsBot()) continue;
    DrawIdentity(*role, n, names, rows, true);
    // The timer still points at the old row, so without this the robot would go on moving by last
    // round's tables.
    for (BotTimer& timer : _botTimers)
      if (timer.id == role->Id()) timer.robot = GetRobotRaceByRank(role->WeightId());
  }
}

// Gives two ascending seconds, such as 120 and 300 for a period of 300; the code that fires moves
// relies on the earlier one being in front. The counter varies the seed, as several robots are
// reset in one frame and would otherwise share a second.
void AirshipRaceModel::ResetTimer(BotTimer& timer) {
  Random::Seed((_frame ? _frame() : 0) + _seedCount);
  if (++_seedCount > 10000) _seedCount = 0;
  const int r = Random::Range(0, MaxCd());
  timer.timer = {r, MaxCd()};
}

void AirshipRaceModel::InitBotTimer() {
  _botTimers.clear();
  for (const Role& role : _record().RoleInfos()) {
    if (!role->IsBot()) continue;
    BotTimer timer(role->Id(), GetRobotRaceByRank(role->WeightId()));
    // Saved seconds count from the period's start and are restored as they stand. A pair drawn
    // here stays in memory; ResetBotTimers is what saves one.
    if (role->Timer().empty())
      ResetTimer(timer);
    else
      timer.timer = role->Timer().Items();
    _botTimers.push_back(std::move(timer));
  }
}

void AirshipRaceModel::ResetBotTimers(int64_t now) {
  // QuitGameTime holds the end of the period that begins now, not the moment of leaving: with a
  // period of 300 it is now plus 300000 ms. CatchUp measures from it.
  _record().SetQuitGameTime(static_cast<uint64_t>(std::max<int64_t>(now + int64_t{MaxCd()} * 1000, 0)));
  for (BotTimer& timer : _botTimers) {
    ResetTimer(timer);
    if (const Role role = GetRoleInfo(timer.id)) {
      role->Timer().Clear();
      role->Timer().AddRange(timer.timer);
    }
  }
}

// With playChance 3, calls at Round 0, 1 and 2 pass and the count stops at 3. A call during Start
// would wipe the running round; AnimEnd calls it only after End.
bool AirshipRaceModel::RoundReady(int64_t now) {
  if (_record().Round() >= _settings.playChance) {
    DebugUtil::Log("达到最大回合数");
    return false;
  }
  if (RoundState() == AirshipRoundState::Prepare) return false;
  SetRoundState(AirshipRoundState::Prepare, now);
  _record().SetRound(_record().Round() + 1);
  DebugUtil::Log("RoundStart 当前轮次:{0} ", _record().Round());
  // Roles come before timers, because this clears the saved timer lists that ResetBotTimers then
  // fills.
  ResetRoleInfos();
  ResetBotTimers(now);
  CalculateRoundRewardGroupId();
  return true;
}

void AirshipRaceModel::SetRoundState(AirshipRoundState state, int64_t now) {
  _record().SetRoundstate(static_cast<int>(state));
  // The clamp keeps a negative time from wrapping to a huge unsigned value.
  if (state == AirshipRoundState::Start) _record().SetRoundStartTime(static_cast<uint64_t>(std::max<int64_t>(now, 0)));
  DebugUtil::Log("SetRoundState:{0}", NameOf(state));
}

bool AirshipRaceModel::LevelComplete(int64_t now) {
  if (RoundState() == AirshipRoundState::Prepare) {
    SetRoundState(AirshipRoundState::Start, now);
    waitPopView = AirshipPopView::RoundStart;
    return false;
  }
  const Role me = Me();
  if (RoundState() != AirshipRoundState::Start || !me) {
    DebugUtil::Log("活动轮次未开启,当前轮次:{0}", _record().Round());
    return false;
  }
  // Arrival is marked before ranking so that the player joins the finished group, and ranking
  // comes before the end check, which reads the rank. With two robots in, a player reaching 10
  // becomes third and the round ends.
  me->SetPos(std::min(me->Pos() + 1, kMax));
  Finish(*me);
  UpdateRank();
  needPlayIconAnim = true;
  CheckRoundEnd(true, false, now);
  return true;
}

void AirshipRaceModel::Update(float deltaTime, int64_t now) {
  if (RoundState() != AirshipRoundState::Start) return;
  _lastTime -= deltaTime;
  if (_lastTime > 0) return;
  // The overshoot is dropped: a frame of 3 seconds still counts as one.
  _lastTime = 1;
  // The reset comes before the timers tick, so a new pair loses its first second at once. In a
  // period of 300 begun here, the second entry reaches 0 when _cd is 299, one tick before the next
  // reset would replace it.
  if (++_cd >= static_cast<float>(MaxCd())) {
    _cd = 0;
    ResetBotTimers(now);
  }
  if (UpdateBotTimer()) CheckRoundEnd(true, false, now);
}

// Counts down the in-memory seconds only; the saved list keeps its original values and just loses
// its front entry when that move is made. A robot makes at most one move per tick.
bool AirshipRaceModel::UpdateBotTimer() {
  bool moved = false;
  for (BotTimer& timer : _botTimers) {
    for (int& left : timer.timer) --left;
    if (timer.timer.empty() || timer.timer.front() >= 1) continue;
    const Role role = GetRoleInfo(timer.id);
    if (!role) continue;
    MoveRobot(timer, *role);
    timer.timer.erase(timer.timer.begin());
    if (!role->Timer().empty()) role->Timer().RemoveAt(0);
    moved = true;
  }
  // Ranking once after all moves means robots arriving in the same second are ordered by their
  // previous ranks.
  if (moved) UpdateRank();
  return moved;
}

void AirshipRaceModel::MoveRobot(BotTimer& timer, StorageAirshipRaceRoleInfo& role) {
  int situation;
  if (role.LastPos() == -1 && role.LastStep() == 0) {
    // Leaving -1 here makes the next move count as a later one even if this step is 0.
    role.SetLastPos(0);
    situation = 1;
  } else {
    situation = role.LastStep() >= 1 ? 2 : 3;
  }
  timer.ResetWeights(situation);
  const int step = timer.GetForwardStep(_frame ? _frame() : 0);
  role.SetLastStep(step);
  // The course ends at 10, so a step of 3 from 9 stops there.
  role.SetPos(std::min(role.Pos() + step, kMax));
  Finish(role);
}

// Replays missed moves in two parts: whole periods as sweeps, then the started period by its
// timers. The rewards are computed before the early return because they are needed in every round
// state.
void AirshipRaceModel::CatchUp(int64_t now, int64_t activityStart, int64_t activityEnd, bool inReward) {
  CalculateRoundRewards();
  if (RoundState() != AirshipRoundState::Start || _record().Round() == 0) return;
  if (_record().QuitGameTime() == 0)
    _record().SetQuitGameTime(static_cast<uint64_t>(std::max<int64_t>(activityStart, 0)));
  // In reward time the clock stops at the activity's end, so robots gain nothing afterwards.
  if (inReward) now = activityEnd;
  const auto quit = static_cast<int64_t>(_record().QuitGameTime());
  bool sweepsFinished = false;
  if (quit < now) {
    // With a period of 300 and 700 seconds elapsed, there are 2 whole periods, hence 4 sweeps at
    // two moves each, and _cd is 100. The saved time advances by 600 seconds only, so those sweeps
    // are not replayed next time and the remainder still counts.
    const int64_t elapsed = (now - quit) / 1000;
    const int64_t period = MaxCd();
    const int64_t periods = period > 0 ? elapsed / period : 0;
    _cd = static_cast<float>(period > 0 ? elapsed % period : elapsed);
    _record().SetQuitGameTime(static_cast<uint64_t>(quit + periods * period * 1000));
    std::vector<std::pair<BotTimer*, StorageAirshipRaceRoleInfo*>> robots;
    for (BotTimer& timer : _botTimers)
      if (const Role role = GetRoleInfo(timer.id)) robots.emplace_back(&timer, role.get());
    for (int64_t sweep = 0; sweep < 2 * periods && !sweepsFinished; ++sweep) {
      for (auto& [timer, role] : robots) MoveRobot(*timer, *role);
      sweepsFinished = HaveTop3();
    }
  } else {
    // The period is still running: with 120 seconds left of 300, _cd becomes 180.
    _cd = static_cast<float>(MaxCd() - (quit - now) / 1000);
  }
  if (!sweepsFinished) {
    // Entries below _cd are due. The seconds ascend, so a due entry is the front one, and the
    // index moves on only once nothing earlier is due.
    for (BotTimer& timer : _botTimers) {
      const Role role = GetRoleInfo(timer.id);
      size_t index = 0;
      while (role && index < timer.timer.size()) {
        if (_cd > static_cast<float>(timer.timer[index])) {
          MoveRobot(timer, *role);
          timer.timer.erase(timer.timer.begin());
          if (!role->Timer().empty()) role->Timer().RemoveAt(0);
        } else {
          ++index;
        }
      }
    }
  }
  // If nobody has arrived by the end, the activity is closed and the ranks and round state stay
  // untouched.
  if (inReward && !_record().ActivityEnd()) {
    const auto& roles = _record().RoleInfos();
    if (std::none_of(roles.begin(), roles.end(), [](const Role& role) { return role->State() == 1; }))
      _record().SetActivityEnd(true);
  }
  if (_record().ActivityEnd()) return;
  UpdateRank();
  const Role me = Me();
  if ((me && me->Pos() == kMax && me->Rank() >= 1 && me->Rank() <= 3) || HaveTop3())
    SetRoundState(AirshipRoundState::End, now);
}

// Arrivals keep the order in which they arrived; the racing follow by position, the lower id first on a tie.
void AirshipRaceModel::UpdateRank() {
  // State 3 also counts as finished, so a player who has collected keeps the place. A new arrival
  // still carries its racing rank, which lies behind those of earlier arrivals, and so sorts after
  // them.
  std::vector<Role> finished, racing;
  for (const Role& role : _record().RoleInfos()) (role->State() >= 1 ? finished : racing).push_back(role);
  std::stable_sort(finished.begin(), finished.end(),
                   [](const Role& a, const Role& b) { return a->Rank() < b->Rank(); });
  std::stable_sort(racing.begin(), racing.end(), [](const Role& a, const Role& b) {
    return a->Pos() != b->Pos() ? a->Pos() > b->Pos() : a->Id() < b->Id();
  });
  int rank = 0;
  bool arrivalToShow = false;
  for (const auto* group : {&finished, &racing})
    for (const Role& role : *group) {
      role->SetRank(++rank);
      // Only State 1 asks for the window; a collected place has nothing left to show.
      if (rank <= 3 && role->State() == 1) arrivalToShow = true;
    }
  if (arrivalToShow) waitPopView = AirshipPopView::MainUI;
  if (onRankChange) onRankChange();
}

// Counts positions rather than ranks, so it also works between sweeps, before the ranks are
// refreshed.
bool AirshipRaceModel::HaveTop3() const {
  const auto& roles = _record().RoleInfos();
  return std::count_if(roles.begin(), roles.end(), [](const Role& role) { return role->Pos() == kMax; }) >= 3;
}

// While open, the standings decide and inReward is ignored; with both false nothing happens.
void AirshipRaceModel::CheckRoundEnd(bool open, bool inReward, int64_t now) {
  bool ends = inReward;
  if (open) {
    const Role me = Me();
    ends = (me && me->Pos() == kMax && me->Rank() >= 1 && me->Rank() <= 3) || HaveTop3();
  }
  if (!ends) return;
  SetRoundState(AirshipRoundState::End, now);
  DebugUtil::Log("RoundEnd 当前轮次:{0} ", _record().Round());
}

// The first round takes the first group, later ones a random group other than the last: after 2 in
// {1, 2, 3}, either 1 or 3. If no other id exists, the first is used again.
void AirshipRaceModel::CalculateRoundRewardGroupId() {
  const auto& groups = _settings.rewardGroupIds;
  if (groups.empty()) return;
  int group = groups.front();
  if (_record().RewardGroupId() != 0 && groups.size() != 1) {
    std::vector<int> others;
    for (int id : groups)
      if (id != _record().RewardGroupId()) others.push_back(id);
    if (!others.empty()) group = others[static_cast<size_t>(Random::Range(0, static_cast<int>(others.size())))];
  }
  _record().SetRewardGroupId(group);
  CalculateRoundRewards();
}

// Only the rows of the current group: a place the group lacks pays nothing.
void AirshipRaceModel::CalculateRoundRewards() {
  // The map points at the settings' rows, and if two rows share a level the later one wins.
  _rewardMap.clear();
  for (const auto& row : _settings.rewards)
    if (row.rewardGroupId == _record().RewardGroupId()) _rewardMap[row.rewardLevel] = &row;
}

const AirshipRaceSettings::Reward* AirshipRaceModel::GetRewardByRank(int rank) const {
  const auto found = _rewardMap.find(rank);
  return found == _rewardMap.end() ? nullptr : found->second;
}

// Only lists what is owed; crediting it is up to the caller. State 0 is still racing and 3 already
// paid.
std::vector<std::pair<int, int>> AirshipRaceModel::ReceiveAwards() {
  std::vector<std::pair<int, int>> paid;
  const Role me = Me();
  if (!me || me->State() == 0 || me->State() == 3) return paid;
  // Marked before the row is looked up, so a place without a row also counts as collected.
  me->SetState(3);
  if (const auto* reward = GetRewardByRank(me->Rank()))
    for (size_t i = 0; i < reward->rewardIds.size() && i < reward->nums.size(); ++i)
      paid.emplace_back(reward->rewardIds[i], reward->nums[i]);
  return paid;
}

std::optional<AirshipPopView> AirshipRaceModel::AnimEnd(bool open, bool inReward, int64_t now) {
  if (inReward) {
    const Role me = Me();
    // Arrival alone sets State 1, so ReceiveAwards must have run for the player to count as placed
    // here.
    const bool placed = me && me->State() >= 2 && me->Rank() >= 1 && me->Rank() <= 3;
    return placed ? AirshipPopView::RoundEnd : AirshipPopView::RoundFail;
  }
  if (!open) return AirshipPopView::None;
  if (RoundState() != AirshipRoundState::End) return std::nullopt;
  if (_record().Round() < _settings.playChance) {
    // This wipes the player's state and rank, so the finished round's reward has to be collected
    // before.
    RoundReady(now);
    return AirshipPopView::RoundPrepare;
  }
  return AirshipPopView::RoundEnd;
}

#ifdef VELMORA_DEV
void AirshipRaceModel::SetDebugPos(int pos, bool open, bool inReward, int64_t now) {
  const Role me = Me();
  if (!me) return;
  me->SetPos(std::min(pos, kMax));
  Finish(*me);
  UpdateRank();
  CheckRoundEnd(open, inReward, now);
}

// Hands out the places directly and does not run UpdateRank, so the random positions of the places
// after third cannot reorder them.
void AirshipRaceModel::SetRoundEnd(int youRank, int64_t now) {
  std::vector<int> left;
  for (int rank = 1; rank <= kRoles; ++rank)
    if (rank != youRank) left.push_back(rank);
  for (const Role& role : _record().RoleInfos()) {
    if (!role->IsBot()) {
      role->SetRank(youRank);
    } else if (!left.empty()) {
      const auto i = static_cast<size_t>(Random::Range(0, static_cast<int>(left.size())));
      role->SetRank(left[i]);
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
    }
    role->SetLastPos(0);
    if (role->Rank() >= 1 && role->Rank() <= 3) {
      role->SetPos(kMax);
      role->SetState(1);
    } else {
      role->SetPos(Random::Range(1, kMax - 1));
    }
  }
  SetRoundState(AirshipRoundState::End, now);
}

void AirshipRaceModel::TestAdJustTime(int64_t roundStartAgo, int64_t quitAgo, int64_t now, int64_t activityStart,
                                      int64_t activityEnd, bool inReward) {
  SetRoundState(AirshipRoundState::Start, now);
  // Has to follow SetRoundState, which has just written now as the start time.
  _record().SetRoundStartTime(static_cast<uint64_t>(std::max<int64_t>(now - roundStartAgo, 0)));
  _record().SetQuitGameTime(static_cast<uint64_t>(std::max<int64_t>(now - quitAgo, 0)));
  DebugUtil::LogError("TestAdJustTime:{0}", quitAgo);
  CatchUp(now, activityStart, activityEnd, inReward);
}
#endif

std::shared_ptr<StorageAirshipRaceRoleInfo> AirshipRaceModel::Me() const {
  for (const Role& role : _record().RoleInfos())
    if (!role->IsBot()) return role;
  return nullptr;
}

// If two roles share an id, the last one is returned; null if none has it.
std::shared_ptr<StorageAirshipRaceRoleInfo> AirshipRaceModel::GetRoleInfo(int id) const {
  Role found;
  for (const Role& role : _record().RoleInfos())
    if (role->Id() == id) found = role;
  return found;
}

int AirshipRaceModel::Rank() const {
  const Role me = Me();
  return me ? me->Rank() : 5;
}

}  // namespace velmora
