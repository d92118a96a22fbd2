#include "modes/triplematch/core/level/match_state_system.h"

#include <random>
#include <stdexcept>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "framework/core/debug_util.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/look/item_look.h"

namespace velmora {

namespace {

EventDispatcher& Bus() { return EventDispatcher::Instance(); }

RandomGenerator& LevelRandom() {
  static RandomGenerator random(static_cast<int64_t>(std::random_device()()));
  return random;
}

class RcPrepareState : public IMatchBaseState {
 public:
  TcStateTypes Types() const override { return TcStateTypes::Prepare; }
  Routine Enter(std::shared_ptr<RcStatePars> pars) override { return Run(this, std::move(pars)); }

 private:
  static Routine Run(RcPrepareState*, std::shared_ptr<RcStatePars> pars) {
    auto create = std::make_shared<RcCreateStatePars>();
    if (const auto* prepare = dynamic_cast<const RcPrepareStatePars*>(pars.get())) {
      create->FsmParsForRc = prepare->FsmParsForRc;
      if (prepare->FsmParsForRc.LayoutRcCfg) {
        create->layoutResult = BuildLayoutResult(*prepare->FsmParsForRc.LayoutRcCfg, LevelRandom());
      }
    }
    RequestLevelState(TcStateTypes::Create, create);
    co_return;
  }
};

// The pile falls for 1.6 s of steps within ten frames, unseen, so that the player first sees it at rest.
Routine SettleOutOfSight() {
  constexpr int kFrames = 10, kStepsPerFrame = 10;
  constexpr float kStep = 0.016f;
  const auto items = MatchItemSystemTM::Instance().Items();
  for (const auto& item : items) {
    item->HideRender();
    item->DisbaleGravity();
  }
  const bool automatic = Physics::AutoSimulation();
  Physics::SetAutoSimulation(false);
  for (const auto& item : items) item->EnableGravity();
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int step = 0; step < kStepsPerFrame; ++step) Physics::Simulate(kStep);
    co_await NextFrame();
  }
  for (const auto& item : items) item->ShowRender();
  Physics::SetAutoSimulation(automatic);
}

class RcCreateState : public IMatchBaseState {
 public:
  TcStateTypes Types() const override { return TcStateTypes::Create; }
  Routine Enter(std::shared_ptr<RcStatePars> pars) override { return Run(std::move(pars)); }

 private:
  static Routine Run(std::shared_ptr<RcStatePars> pars) {
    auto create = std::dynamic_pointer_cast<RcCreateStatePars>(pars);
    if (!create) create = std::make_shared<RcCreateStatePars>();
    DebugUtil::Log("Create level {0}, layout {1}", create->FsmParsForRc.level,
                   create->FsmParsForRc.LayoutRcCfg ? create->FsmParsForRc.LayoutRcCfg->Id : 0);
    const bool hasItems = MatchItemSystemTM::HasInstance() && MatchEnvSystemTM::HasInstance();
    if (hasItems) {
      for (const auto& [id, count] : create->layoutResult) {
        for (int i = 0; i < count; ++i) MatchItemSystemTM::Instance().Create(id);
      }
    }
    Bus().DispatchEvent(TMatchEvents::kCreate);
    if (MatchStateSystemTM::createItems) co_await MatchStateSystemTM::createItems(*create);
    if (hasItems) {
      MatchEnvSystemTM::Instance().OnItemsCreate();
      co_await SettleOutOfSight();
    }
    auto play = std::make_shared<RcPlayStatePars>();
    play->FsmParsForRc = std::make_shared<FsmParsForRc>(create->FsmParsForRc);
    RequestLevelState(TcStateTypes::Play, play);
  }
};

class RcPlayState : public IMatchBaseState {
 public:
  TcStateTypes Types() const override { return TcStateTypes::Play; }
  Routine Enter(std::shared_ptr<RcStatePars> pars) override {
    _onEnd = [](const BaseEvent&) { RequestLevelState(TcStateTypes::Finish, std::make_shared<RcPlayStatePars>()); };
    Bus().AddEventListener(TMatchEvents::kWin, _onEnd);
    Bus().AddEventListener(TMatchEvents::kFail, _onEnd);
    Bus().DispatchEvent(TMatchEvents::kStart);
    // TODO(modes/triplematch/screens): the level-start tutorial trigger with the level number.
    return {};
  }
  void Exit() override {
    Bus().RemoveEventListener(TMatchEvents::kWin, _onEnd);
    Bus().RemoveEventListener(TMatchEvents::kFail, _onEnd);
    _held = nullptr;
  }

  void Update(float) override {
    if (RcSystem::LevelCtl && RcSystem::LevelCtl->LevelStateData().Stopping) return;
    if (!RcCoSystem::HasInstance() || !MatchItemSystemTM::HasInstance()) return;
    if (_held) _held->Pick();
    if (const auto press = PressPoint()) {
      const RcItemPtr hit = CheckHitItem(*press);
      if (_held && hit != _held) _held->UnPick();
      _held = hit;
    } else if (_held) {
      const RcItemPtr item = std::exchange(_held, nullptr);
      item->UnPick();
      RcModel::Instance().PlaySound("tm0_Yx_Botton_tip");
      RcCoSystem::Instance().Collect({item}, true, false, 0.2f, Ease::OutQuad);
      // TODO(modes/triplematch/screens): the guided start's and the golden hatter's guide steps on a taken item.
    }
    RcCoSystem::Instance().RemoveTriple();
  }

 private:
  // The first finger's point, or the mouse's while its button is held.
  static std::optional<Vec2> PressPoint() {
    const auto touches = Input::Touches();
    if (!touches.empty() && touches.front().IsDown()) return touches.front().position;
    if (Input::IsMouseHeld()) return Input::MousePosition();
    return std::nullopt;
  }

  static RcItemPtr CheckHitItem(Vec2 point) {
    if (!MatchEnvSystemTM::HasInstance() || !MatchEnvSystemTM::Instance().tMatchCamera) return nullptr;
    const Ray ray = MatchEnvSystemTM::Instance().tMatchCamera->ScreenPointToRay(point);
    const auto hit = Physics::Raycast(ray, 100, NodeLayers::Mask({kItemLayer}));
    if (!hit || !hit->rigidbody) return nullptr;
    RcItemPtr item = MatchItemSystemTM::Instance().FindItem(hit->rigidbody.Get());
    if (!item || item->OperState != RcBaseItem::OperStateType::Scene) return nullptr;
    return item;
  }

  EventDispatcher::Listener _onEnd;
  RcItemPtr _held;
};

class RcFinishState : public IMatchBaseState {
 public:
  TcStateTypes Types() const override { return TcStateTypes::Finish; }
  Routine Enter(std::shared_ptr<RcStatePars>) override {
    Bus().DispatchEvent(TMatchEvents::kFinish);
    RequestLevelState(TcStateTypes::Destory, std::make_shared<RcPlayStatePars>());
    return {};
  }
};

class RcDestoryState : public IMatchBaseState {
 public:
  TcStateTypes Types() const override { return TcStateTypes::Destory; }
  Routine Enter(std::shared_ptr<RcStatePars>) override { return {}; }
};

}  // namespace

void RequestLevelState(TcStateTypes state, std::shared_ptr<RcStatePars> pars) {
  Bus().DispatchEvent(MatchGameChangeStateEvent(state, std::move(pars)));
}

void MatchStateSystemTM::Init() {
  _onChange = [this](const BaseEvent& event) {
    if (const auto* change = event.TryAs<MatchGameChangeStateEvent>()) {
      StartGlobalRoutine(ChangeStateAsync(change->StateTypes, change->Pars));
    }
  };
  Bus().AddEventListener(TMatchEvents::kChangeState, _onChange);
}

void MatchStateSystemTM::Release() {
  _preState = nullptr;
  if (_curState) _curState->Exit();
  _curState = nullptr;
  Bus().RemoveEventListener(TMatchEvents::kChangeState, _onChange);
}

void MatchStateSystemTM::Update(float deltaTime) {
  if (_curState) _curState->Update(deltaTime);
}

void MatchStateSystemTM::RegisterState(TcStateTypes types) {
  std::unique_ptr<IMatchBaseState> state;
  switch (types) {
    case TcStateTypes::Prepare: state = std::make_unique<RcPrepareState>(); break;
    case TcStateTypes::Create: state = std::make_unique<RcCreateState>(); break;
    case TcStateTypes::Play: state = std::make_unique<RcPlayState>(); break;
    case TcStateTypes::Finish: state = std::make_unique<RcFinishState>(); break;
    case TcStateTypes::Destory: state = std::make_unique<RcDestoryState>(); break;
  }
  if (!_states.emplace(types, std::move(state)).second) throw std::invalid_argument("level state registered twice");
}

Routine MatchStateSystemTM::ChangeStateAsync(TcStateTypes stateTypes, std::shared_ptr<RcStatePars> pars) {
  _preState = _curState;
  _curState = nullptr;
  if (_preState) _preState->Exit();
  const auto found = _states.find(stateTypes);
  if (found == _states.end()) {
    DebugUtil::LogError("Level state {0} is not registered", static_cast<int>(stateTypes));
    co_return;
  }
  co_await found->second->Enter(std::move(pars));
  if (Enable) _curState = found->second.get();
}

}  // namespace velmora
