/*
 * Plays 3D levels by picking items, projecting them through the level camera and injecting pointer
 * events, while the caller's `nextFrame` moves the game on. TapPoints ranks what can be hit, and
 * TapBest taps the first of it for PlayLevel and PlayWithHud; FillTheBar makes its own choice, to
 * lose. PlayLevel builds and drives a level of its own and learns the result from events, whereas
 * PlayWithHud and FillTheBar read the running level through RcSystem::LevelCtl, which may become
 * null between frames and is checked anew each turn. SolveLevel and LoseLevel take single turns of
 * those two, so that a guide can be followed between taps.
 */
#include "drive/tm_play.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drive/driver.h"
#include "drive/tm_lobby.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/routines/routine.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/look/item_look.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "network/api_manager.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora::TMatchPlayer {
namespace {

using State = RcBaseItem::OperStateType;

// A level's frames, as the mode's level state gives them.
Routine Drive(RcSystem* level) {
  // Never returns by itself: PlayLevel stops the routine through its handle.
  for (;;) {
    level->Update(Time::DeltaTime());
    co_await NextFrame();
  }
}

// Listens while it lives.
class Listening {
 public:
  ~Listening() {
    // Removal passes the same name and listener that On registered, which is why both are kept.
    for (auto& [type, listener] : _listeners) EventDispatcher::Instance().RemoveEventListener(type, listener);
  }
  void On(std::string_view type, std::function<void(const BaseEvent&)> react) {
    _listeners.emplace_back(std::string(type), EventDispatcher::Listener(std::move(react)));
    EventDispatcher::Instance().AddEventListener(_listeners.back().first, _listeners.back().second);
  }

 private:
  std::vector<std::pair<std::string, EventDispatcher::Listener>> _listeners;
};

}  // namespace

std::optional<Vec2> TapPoint(const RcItemPtr& item) {
  // Its middle, or failing that a point a little way off it, where another item does not lie over it.
  constexpr float kOff = 0.3f;
  const Ref<Camera>& camera = MatchEnvSystemTM::Instance().tMatchCamera;
  const Vec3 middle = item->obj()->Position();
  // The middle is tried first, then 0.3 to either side along world x and z; the first point that
  // passes is returned.
  for (const Vec3 offset : {Vec3(0), Vec3(kOff, 0, 0), Vec3(-kOff, 0, 0), Vec3(0, 0, kOff), Vec3(0, 0, -kOff)}) {
    const Vec2 point(camera->WorldToScreenPoint(middle + offset));
    // The ray sees the item layer alone and must meet this item's own body first; a hit on a
    // neighbour means the finger would take that one instead.
    const auto hit = Physics::Raycast(camera->ScreenPointToRay(point), 100, NodeLayers::Mask({kItemLayer}));
    if (hit && hit->rigidbody.Get() == item->Body().Get()) return point;
  }
  return std::nullopt;
}

// The frame between down and up lets the game see the pointer held; the one after lets it handle
// the release before the caller goes on.
void Tap(Vec2 point, const std::function<void()>& nextFrame) {
  Input::InjectPointerDown(point);
  nextFrame();
  Input::InjectPointerUp(point);
  nextFrame();
}

void Wait(double seconds, const std::function<void()>& nextFrame) {
  // The clock has to advance inside `nextFrame`, or this loop would not end.
  const double until = Time::NowExact() + seconds;
  while (Time::NowExact() < until) nextFrame();
}

std::vector<Vec2> TapPoints(const std::map<int, int>& targets) {
  std::map<int, int> inBar;
  // Starts from the whole bar and loses one for each slot in use; empty slots are null entries.
  int free = RcCoSystem::kSlots;
  for (const auto& item : RcCoSystem::Instance().CollectItems) {
    if (!item) continue;
    ++inBar[item->Id()];
    --free;
  }
  std::map<int, int> shown;
  std::set<int> bonuses;
  std::vector<std::pair<RcItemPtr, Vec2>> tappable;
  for (const auto& item : MatchItemSystemTM::Instance().Items()) {
    if (item->OperState != State::Scene) continue;
    const auto point = TapPoint(item);
    if (!point) continue;
    // Counts only the items that a tap can reach now, so a buried third of a kind does not make it
    // look finishable. Every kind in `tappable` is thereby in `shown`, which the `at` in the score
    // relies on.
    ++shown[item->Id()];
    if (RcCoSystem::IsBoost(*item)) bonuses.insert(item->Id());
    tappable.emplace_back(item, *point);
  }
  if (tappable.empty()) return {};
  const auto score = [&](int id) {
    const int held = inBar.contains(id) ? inBar.at(id) : 0;
    const int seen = shown.at(id);
    const bool target = targets.contains(id) && targets.at(id) > 0;
    // Two held and one in reach clears a triple at once, so this outranks everything, even with
    // the bar nearly full.
    if (held >= 2) return 10000;
    // A bonus item (the golden hatter's lightning or clock) goes from the bar as soon as it lands and helps, and left
    // lying it covers what is under it: taken next after a triple, while a slot is free.
    if (bonuses.contains(id)) return free > 0 ? 5000 : -2000;
    // A kind the pile shows enough of to finish.
    const bool completes = held + seen >= 3;
    // With the bar nearly full, a kind that cannot make a triple in it could end the level.
    if (held + free < 3 || (free <= 3 && !completes)) return -1000 + held * 10 + seen;
    // Held is at most 1 here, and the weights keep their order: 400 for a held item beats target
    // and count together, at most 200 + 60. A held target with three in sight scores 3000 + 400 +
    // 200 + 30 = 3630, an unheld one with six 3000 + 200 + 60 = 3260; a kind that cannot be
    // completed yet reaches 610 at most.
    return (completes ? 3000 : 0) + held * 400 + (target ? 200 : 0) + std::min(seen, 6) * 10;
  };
  // The score depends on the kind alone, so items of one kind tie, and the first in the list is
  // taken.
  const auto best = std::max_element(tappable.begin(), tappable.end(), [&](const auto& a, const auto& b) {
    return score(a.first->Id()) < score(b.first->Id());
  });
  std::vector<Vec2> points{best->second};
  for (auto it = tappable.begin(); it != tappable.end(); ++it) {
    if (it != best) points.push_back(it->second);
  }
  return points;
}

bool TapBest(const std::map<int, int>& targets, const std::function<void()>& nextFrame) {
  const std::vector<Vec2> points = TapPoints(targets);
  // No frame runs in this case: the caller must wait by itself, or its loop would spin on an
  // unchanged pile.
  if (points.empty()) return false;
  Tap(points.front(), nextFrame);
  return true;
}

Outcome PlayLevel(const FsmParsForRc& enter, const std::function<void()>& nextFrame, double secondsPerTap) {
  Outcome outcome;
  // Without a layout nothing is built, and the outcome keeps its defaults.
  if (!enter.LayoutRcCfg) return outcome;
  std::map<int, int> left;
  const Rc::LayoutRc& layout = *enter.LayoutRcCfg;
  for (size_t i = 0; i < layout.TargetItemId.size() && i < layout.TargetItemCnt.size(); ++i) {
    // Adds rather than assigns, so an id listed twice asks for the sum of its counts.
    left[layout.TargetItemId[i]] += layout.TargetItemCnt[i];
  }
  bool failed = false;
  double wonAt = 0;
  // Declared after the values that its reactions capture by reference, so it is destroyed, and
  // stops listening, before they go. It also listens before the level is entered, to miss nothing
  // that the start sends.
  Listening listening;
  listening.On(TMatchEvents::kTriple, [&](const BaseEvent& event) {
    const auto& triple = event.As<MatchTripleEvent>();
    const auto target = left.find(triple.id);
    if (target == left.end()) return;
    // The change is added, so it must be negative to count down: 6 left with -3 gives 3, and
    // another -3 removes the entry. A removed id returns early above, so the finish is sent once.
    if ((target->second += triple.deltaCnt) <= 0) left.erase(target);
    if (left.empty()) EventDispatcher::Instance().DispatchEvent(TMatchEvents::kTargetFinish);
  });
  listening.On(TMatchEvents::kWin, [&](const BaseEvent&) {
    outcome.won = true;
    // Taken at the event itself, as the pause after the tap may run on beyond it.
    wonAt = Time::NowExact();
  });
  listening.On(TMatchEvents::kSpaceout, [&](const BaseEvent&) { outcome.spacedOut = true; });
  listening.On(TMatchEvents::kFail, [&](const BaseEvent&) { failed = true; });

  RcSystem level;
  level.Enter(enter);
  const RoutineHandle driving = StartGlobalRoutine(Drive(&level));
  const auto playing = [] {
    const auto* state = MatchStateSystemTM::HasInstance() ? MatchStateSystemTM::Instance().CurrentState() : nullptr;
    return state && state->Types() == TcStateTypes::Play;
  };
  // If play has not begun after 600 frames, the level is left again with no taps and no win.
  for (int frames = 0; frames < 600 && !playing(); ++frames) nextFrame();
  if (playing()) {
    const double start = Time::NowExact();
    const double limit = layout.LevelTimes;
    // A level never asks for more than a tap for each item and a pause for each triple.
    const int most = 4 * static_cast<int>(MatchItemSystemTM::Instance().Items().size()) + 20;
    // The win is looked at before the clock, so one that comes during the last pause is not
    // reported as a timeout. A fail alone sets no flag in the outcome: it shows as neither won,
    // spaced out nor timed out.
    while (!outcome.won && !failed && !outcome.spacedOut && outcome.taps < most) {
      if (Time::NowExact() - start >= limit) {
        outcome.timedOut = true;
        break;
      }
      if (TapBest(left, nextFrame)) {
        ++outcome.taps;
      }
      Wait(secondsPerTap, nextFrame);
    }
    // With a limit of 120, a start at 10 and a win at 95, 35 seconds are left; a win past the
    // limit gives 0.
    if (outcome.won) outcome.secondsLeft = std::max(0.0, limit - (wonAt - start));
  }
  // The routine holds a pointer to the local `level`, so it must stop before the level is left and
  // destroyed.
  driving.Stop();
  level.Exit();
  // As the mode's level state does on leaving: the windows the level opened go with it.
  UIManagerForRcOnly::Instance().ClearAllWindows();
  nextFrame();
  return outcome;
}

void TapNode(const Node& node, const std::function<void()>& nextFrame) {
  // Projects the node's position without a ray test: whatever lies over it takes the tap.
  Tap(Vec2(MatchEnvSystemTM::Instance().tMatchCamera->WorldToScreenPoint(node.Position())), nextFrame);
}

bool PlayWithHud(const std::function<void()>& nextFrame, int maxTaps, double secondsPerTap) {
  for (int taps = 0; taps < maxTaps && RcSystem::LevelCtl; ++taps) {
    const RcLevelData& level = RcSystem::LevelCtl->LevelData();
    // Settlement comes before the stop check, so a settled level reports its real result even if
    // it is also stopping.
    if (level.isSettlement) return level.win;
    if (RcSystem::LevelCtl->LevelStateData().Stopping) return false;
    std::map<int, int> targets;
    for (const auto& [id, count] : tripleMatchScreens->HudTargets()) targets[id] += count;
    // A turn with nothing to tap still counts towards `maxTaps`, and waits longer for the pile to
    // move.
    if (!TapBest(targets, nextFrame)) Wait(0.5, nextFrame);
    Wait(secondsPerTap, nextFrame);
  }
  return RcSystem::LevelCtl && RcSystem::LevelCtl->LevelData().win;
}

bool FillTheBar(const std::function<void()>& nextFrame, int maxTaps) {
  for (int taps = 0; taps < maxTaps && RcSystem::LevelCtl; ++taps) {
    if (RcSystem::LevelCtl->LevelData().isSettlement) return false;
    if (RcSystem::LevelCtl->LevelStateData().Stopping) return true;
    std::map<int, int> inBar;
    for (const auto& item : RcCoSystem::Instance().CollectItems) {
      if (item) ++inBar[item->Id()];
    }
    std::optional<Vec2> point;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      if (item->OperState != State::Scene || inBar[item->Id()] >= 2) continue;
      // The kinds that the bar does not hold yet first, so that the bar fills before any pair could grow.
      const auto at = TapPoint(item);
      if (!at) continue;
      // Kept as a fallback while the search goes on. With kind 5 held twice and 7 once, a pile of
      // 5, 7, 9 skips 5, notes 7, then replaces it with 9 and ends.
      point = at;
      if (inBar[item->Id()] == 0) break;
    }
    if (point) Tap(*point, nextFrame);
    Wait(0.5, nextFrame);
  }
  // The last tap's pause may have brought the stop, which the loop had no further turn to see.
  return RcSystem::LevelCtl && RcSystem::LevelCtl->LevelStateData().Stopping;
}

namespace {

constexpr double kSecondsPerTap = 0.1;
constexpr int kMostTaps = 400;

// While the level runs and no window has stopped it.
bool Playing() {
  return RcSystem::LevelCtl && !RcSystem::LevelCtl->LevelData().isSettlement &&
         !RcSystem::LevelCtl->LevelStateData().Stopping;
}

constexpr auto kFullBarWindow = "UISettlementInsufficientSpace";

int LevelNumber() { return RcSystem::LevelCtl ? RcSystem::LevelCtl->LevelData().level : 0; }

// Until the level's play has begun: its start's items have come and its first guide may show.
void WaitForPlay(Driver& game) {
  if (!InLevel()) throw DriveError("no 3D level is being played");
  // Also ends when the level has already stopped or settled, as its play state might then never
  // come.
  game.WaitUntil("the 3D level's play", [] { return TMatchLobby::InLevelPlay() || !Playing(); }, 15);
}

}  // namespace

bool InLevel() { return RcSystem::LevelCtl && IFRcMainController::Opened(); }

void SolveLevel(Driver& game) {
  WaitForPlay(game);
  // Read now for the messages below, since the level may be gone by then.
  const int level = LevelNumber();
  const auto next = [&] { game.Step(); };
  for (int taps = 0; taps < kMostTaps && Playing(); ++taps) {
    // One tap at a time, so that a guide is looked for before each. The result is ignored, as the
    // level's own state is read again by Playing.
    if (!TMatchLobby::FollowGuide(game)) PlayWithHud(next, 1, kSecondsPerTap);
  }
  // Checked before the win, because a level that still runs has not won either and would get the
  // wrong message.
  if (Playing()) throw DriveError(fmt::format("3D level {} was not won in {} taps", level, kMostTaps));
  if (!RcSystem::LevelCtl || !RcSystem::LevelCtl->LevelData().win)
    throw DriveError(fmt::format("3D level {} stopped before it was won", level));
}

void LoseLevel(Driver& game) {
  WaitForPlay(game);
  const int level = LevelNumber();
  const auto next = [&] { game.Step(); };
  for (int taps = 0; taps < kMostTaps && Playing(); ++taps) {
    if (!TMatchLobby::FollowGuide(game)) FillTheBar(next, 1);
  }
  if (!RcSystem::LevelCtl || RcSystem::LevelCtl->LevelData().win)
    throw DriveError(fmt::format("3D level {} was won even by the worst taps", level));
  if (Playing()) throw DriveError(fmt::format("3D level {}'s bar did not fill in {} taps", level, kMostTaps));
  // FillTheBar stops for any window, so the one of a full bar has to be seen before this counts as
  // the loss wanted.
  if (!game.StepUntil([&] { return game.Sees(kFullBarWindow); }, 5))
    throw DriveError(fmt::format("3D level {} stopped with no full bar's window", level));
}

// Returns once the lobby is reached, without waiting for its steps or closing what they pop; that
// is left to the caller.
bool WinFromTheLobby(Driver& game) {
  TMatchLobby::StartALevel(game);
  if (!PlayWithHud([&] { game.Step(); })) return false;
  game.WaitFor("UISettlementSuccess", 5);
  game.Tap("UISettlementSuccess/Root/PlayButton");
  game.WaitUntil(
      "the mode's lobby", [] { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatchLobby); }, 10);
  return true;
}

void MarkGiftOffersShown() {
  const int64_t now = APIManager::Instance().GetServerTime();
  auto& trio = Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager::Instance();
  // Each offer is marked only while its activity has an entity.
  if (trio.HasEntity()) trio.StorageThreeGiftPack().SetLastPopTime(now);
  auto& ladder = Activity::RcRechargeGiftPack::Model::Instance();
  if (ladder.HasEntity()) ladder.data().SetLastPopTime(static_cast<uint64_t>(now));
}

void CloseGiftOffers(Driver& game) {
  constexpr std::string_view kOffers[] = {"TMThreeGiftPackMain", "UIRechargeGiftPack"};
  // Open and not on its way out.
  const auto showing = [&game](std::string_view window) {
    return game.Sees(std::string(window) + "/Root/CloseButton");
  };
  for (int offers = 0; offers < 4; ++offers) {
    game.WaitUntil(
        "the lobby's popups",
        [&] { return !RcLobTaskSystem::Instance().IsRunning() || showing(kOffers[0]) || showing(kOffers[1]); }, 15);
    // Looked up afresh, since the wait may have ended because the chain stopped while an offer was
    // still open.
    const auto* offer = std::ranges::find_if(kOffers, showing);
    if (offer == std::end(kOffers)) return;
    game.Tap(std::string(*offer) + "/Root/CloseButton");
    // Waits until the closed window is gone, so that the next round does not take it for a new
    // offer.
    game.WaitForGone(*offer);
  }
}

}  // namespace velmora::TMatchPlayer
