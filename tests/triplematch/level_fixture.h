#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/text.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "game/tile/progress/level_group_system.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/storage_sub_system.h"
#include "support/interface_test.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {

// A level of the mode, driven frame by frame as the level state does.
class TMatchLevelDriving : public InterfaceTest {
 protected:
  TMatchLevelDriving() {
    LaunchSubSystem<StorageSubSystem>();
    LaunchSubSystem<UserData>();
    // Running out of space offers a continue, which may be paid for with an advert the player's level allows.
    LaunchSubSystem<LevelGroupSystem>();
    LaunchSubSystem<AdSubSystem>();
    ItemModel::Instance().InitCfg();
    // A routine manager of its own, as the lobby gives a level: not the released one that an earlier lobby or level of
    // the process left published, which starts nothing. Nor the guides that one left: a test that wants them makes its
    // own.
    _routines = std::make_shared<RcCoroutineManager>();
    _routines->ToGlobal();
    _routines->Init();
    MatchGuideSubSystemTM::Withdraw();
  }
  ~TMatchLevelDriving() override {
    for (auto& [type, listener] : _listeners) EventDispatcher::Instance().RemoveEventListener(type, listener);
    _driving.Stop();
    if (RcSystem::LevelCtl) _level.Exit();
    _routines->Release();
    RcCoroutineManager::Withdraw();
  }

  static Routine Drive(RcSystem* level) {
    for (;;) {
      level->Update(Time::DeltaTime());
      co_await NextFrame();
    }
  }

  // Plays the level until it takes taps; `beforeEnter` runs once its layout is chosen.
  void EnterLevel(int levelNumber, const std::function<void()>& beforeEnter = {}) {
    RcModel::StorageTMatch().SetMainLevel(levelNumber);
    _enter.level = levelNumber;
    _enter.LayoutRcCfg = RcModel::Instance().ChooseLayout(levelNumber);
    ASSERT_TRUE(_enter.LayoutRcCfg);
    if (beforeEnter) beforeEnter();
    _level.Enter(_enter);
    _driving = StartGlobalRoutine(Drive(&_level));
    ASSERT_TRUE(StepUntil([] {
      const auto* state = MatchStateSystemTM::Instance().CurrentState();
      return state && state->Types() == TcStateTypes::Play;
    }));
  }

  void Listen(std::string_view type, std::function<void(const BaseEvent&)> react) {
    _listeners.emplace_back(std::string(type), EventDispatcher::Listener(std::move(react)));
    EventDispatcher::Instance().AddEventListener(_listeners.back().first, _listeners.back().second);
  }

  std::shared_ptr<RcCoroutineManager> _routines;
  FsmParsForRc _enter;
  RcSystem _level;
  RoutineHandle _driving;
  std::vector<std::pair<std::string, EventDispatcher::Listener>> _listeners;
};

// The same with its HUD.
class TMatchLevelTest : public TMatchLevelDriving {
 protected:
  TMatchLevelTest() { RcModel::Instance().InitBoost(); }

  void Enter(int levelNumber) {
    EnterLevel(levelNumber, [] { tripleMatchScreens->OpenLevelHud(); });
    if (HasFatalFailure()) return;
    Step(2);
    _hud = IFRcMainController::Opened();
    ASSERT_TRUE(_hud);
  }

  int Count(std::string_view type) {
    auto [it, fresh] = _counts.try_emplace(std::string(type), 0);
    if (fresh) Listen(type, [this, key = std::string(type)](const BaseEvent&) { ++_counts[key]; });
    return it->second;
  }

  float& Left() { return RcSystem::LevelCtl->LevelData().LastTimes; }
  std::string TimeText() { return _hud->OwnNode().Child<Text>("Root/TOPGroup/TimeGroup/TimeText")->GetText(); }
  static void Send(std::shared_ptr<const BaseEvent> event) {
    EventDispatcher::Instance().DispatchEvent(std::move(event));
    Step();
  }

  Ref<IFRcMainController> _hud;
  std::map<std::string, int> _counts;
};

}  // namespace velmora
