#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/events/base_event.h"

// What the triple-match level tells its screens, its boosts and its activities. Everything goes through the queued bus
// (EventDispatcher::DispatchEvent) and reaches its listeners at the next delivery pass.
namespace velmora::TMatchEvents {

// MatchGameChangeStateEvent: a request to the level's own state machine.
inline constexpr std::string_view kChangeState = "TMATCH_GAME_CHANGE_STATE";
// The level is built.
inline constexpr std::string_view kEnter = "TMATCH_GAME_ENTER";
// The layout's items exist.
inline constexpr std::string_view kCreate = "TMATCH_GAME_CREATE";
// Play begins: the HUD starts its targets, countdown and low-space warning.
inline constexpr std::string_view kStart = "TMATCH_GAME_START";
// MatchTripleEvent: an item entered the bar (-1) or went back into the scene (+1).
inline constexpr std::string_view kTriple = "TMATCH_GAME_TRIPLE";
// MatchTripleBoostEvent: a boost item leaves its slot in the bar.
inline constexpr std::string_view kTripleBoost = "TMATCH_GAME_TRIPLE_BOOST";
// MatchTripleBoostHandleEvent.
inline constexpr std::string_view kTripleBoostHandle = "TMATCH_GAME_TRIPLE_BOOST_HANDLE";
// MatchCollectorItemChange: the number of items in the bar after a change.
inline constexpr std::string_view kCollectorItemsChange = "TMATCH_COLLECTOR_ITEMS_CHANGE";
// TMatchGameUseBoost: a boost starts.
inline constexpr std::string_view kUseBoost = "TMATCH_GAME_USE_BOOST";
// GameItemUseEvent: a boost is to be used.
inline constexpr std::string_view kItemUse = "GAME_ITEM_USE";
// GameItemChangeEvent: the count of a boost changed.
inline constexpr std::string_view kItemChange = "GAME_ITEM_CHANGE";
// MatchNeedCollectItemEvent: an extra item the level must show as a target.
inline constexpr std::string_view kNeedCollectItem = "TMATCH_NEED_COLLECT_ITEM";
// MatchGameTimePauseEvent: a pause key of the HUD's countdown.
inline constexpr std::string_view kTimePause = "TMATCH_GAME_TIME_PAUSE";
// A magnet that finds nothing to pull: the HUD raises its low-space tag for a moment.
inline constexpr std::string_view kLowSpaceTip = "TMATCH_LOW_SPACE_TIP";
// The countdown reached zero.
inline constexpr std::string_view kTimeout = "TMATCH_GAME_TIMEOUT";
// The bar is full, with no triple to remove.
inline constexpr std::string_view kSpaceout = "TMATCH_GAME_SPACEOUT";
// No target is left.
inline constexpr std::string_view kTargetFinish = "TMATCH_GAME_TARGET_FINISH";
inline constexpr std::string_view kWin = "TMATCH_GAME_WIN";
inline constexpr std::string_view kFail = "TMATCH_GAME_FAIL";
// The level is over; the HUD stops its countdown.
inline constexpr std::string_view kFinish = "TMATCH_GAME_FINISH";
inline constexpr std::string_view kExit = "TMATCH_GAME_EXIT";
// The fail window's "Try again".
inline constexpr std::string_view kTryAgain = "TMATCH_GAME_TRY_AGAIN";

}  // namespace velmora::TMatchEvents

namespace velmora {

// The states of one level, in the only order they run.
enum class TcStateTypes { Prepare, Create, Play, Finish, Destory };

// What a level state is entered with; each state has its own kind.
struct RcStatePars {
  virtual ~RcStatePars() = default;
};

struct MatchGameChangeStateEvent : BaseEvent {
  MatchGameChangeStateEvent(TcStateTypes to, std::shared_ptr<RcStatePars> pars)
      : BaseEvent(TMatchEvents::kChangeState), StateTypes(to), Pars(std::move(pars)) {}
  TcStateTypes StateTypes;
  std::shared_ptr<RcStatePars> Pars;
};

struct MatchTripleEvent : BaseEvent {
  MatchTripleEvent(int itemId, int delta) : BaseEvent(TMatchEvents::kTriple), id(itemId), deltaCnt(delta) {}
  int id;
  int deltaCnt;
};

struct MatchTripleBoostEvent : BaseEvent {
  MatchTripleBoostEvent(int itemId, int posIndex)
      : BaseEvent(TMatchEvents::kTripleBoost), id(itemId), collectorPosIndex(posIndex) {}
  int id;
  int collectorPosIndex;
};

struct MatchTripleBoostHandleEvent : BaseEvent {
  MatchTripleBoostHandleEvent(int itemId, int count)
      : BaseEvent(TMatchEvents::kTripleBoostHandle), id(itemId), cnt(count) {}
  int id;
  int cnt;
};

struct MatchCollectorItemChange : BaseEvent {
  explicit MatchCollectorItemChange(int count) : BaseEvent(TMatchEvents::kCollectorItemsChange), cnt(count) {}
  int cnt;
};

struct TMatchGameUseBoost : BaseEvent {
  explicit TMatchGameUseBoost(int id) : BaseEvent(TMatchEvents::kUseBoost), itemId(id) {}
  int itemId;
};

// GAME_ITEM_USE, GAME_ITEM_CHANGE and TMATCH_NEED_COLLECT_ITEM.
struct GameItemEvent : BaseEvent {
  GameItemEvent(std::string_view type, int id) : BaseEvent(type), itemId(id) {}
  int itemId;
};
struct GameItemUseEvent : GameItemEvent {
  explicit GameItemUseEvent(int id) : GameItemEvent(TMatchEvents::kItemUse, id) {}
};
struct GameItemChangeEvent : GameItemEvent {
  explicit GameItemChangeEvent(int id) : GameItemEvent(TMatchEvents::kItemChange, id) {}
};
struct MatchNeedCollectItemEvent : GameItemEvent {
  explicit MatchNeedCollectItemEvent(int id) : GameItemEvent(TMatchEvents::kNeedCollectItem, id) {}
};

struct MatchGameTimePauseEvent : BaseEvent {
  MatchGameTimePauseEvent(std::string_view key, bool paused)
      : BaseEvent(TMatchEvents::kTimePause), name(key), pause(paused) {}
  std::string name;
  bool pause;
};

struct OnApplicationPauseEvent : BaseEvent {
  static constexpr char kName[] = "OnApplicationPause";
  explicit OnApplicationPauseEvent(bool paused) : BaseEvent(kName), pause(paused) {}
  bool pause;
};

}  // namespace velmora
