#include "modes/triplematch/core/level/match_state_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <stdexcept>

#include "engine/core/frame_notes.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/rendering.h"
#include "engine/render/solid_renderer.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/guides_port.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/look/item_look.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"

namespace velmora {

namespace {

EventDispatcher& Bus() { return EventDispatcher::Instance(); }

constexpr int kGuidedItemId = 71;
constexpr auto kGuidedParam = "71";
constexpr std::array<GuideTargetTypeTM, 3> kGuidedSteps = {GuideTargetTypeTM::MatchItemTripleOfOne,
                                                           GuideTargetTypeTM::MatchItemTripleOfTwo,
                                                           GuideTargetTypeTM::MatchItemTripleOfThree};

TMatchGuidesPort* Guides() { return tripleMatchGuides->Running() ? &*tripleMatchGuides : nullptr; }

// Where level 1's nine items stand for its guided start, in the order they are made: three rows of three, the back
// row turned.
constexpr std::array<Vec3, 9> kLevel1Vectors = {
    Vec3(-1.810033f, 0.9712707f, 1.690079f),  Vec3(0, 0.9712707f, 1.690079f),
    Vec3(1.810033f, 0.9712707f, 1.690079f),   Vec3(-1.869996f, 0.8783228f, -0.5499966f),
    Vec3(0, 0.8783228f, -0.5499966f),         Vec3(1.869996f, 0.8783228f, -0.5499966f),
    Vec3(-1.928859f, 0.6821452f, -2.669963f), Vec3(0, 0.6821452f, -2.669963f),
    Vec3(1.928859f, 0.6821452f, -2.669963f)};
constexpr float kBackRowTurn = 46.96f;
// How far the middles of the row nearest the back wall keep from it, a little more than the half of an item.
constexpr float kRowsInset = 0.8f;

// The depth at which a row laid out at `z` stands: where the box is shallower than the rows were laid out for, the row
// nearest the bar stays and the others close up towards it.
float RowDepth(float z) {
  const auto [nearest, farthest] = std::ranges::minmax(kLevel1Vectors, {}, [](const Vec3& at) { return at.z; });
  if (!MatchEnvSystemTM::HasInstance()) return z;
  const float back = MatchEnvSystemTM::Instance().SceneBoundMax.z - kRowsInset;
  if (back >= farthest.z) return z;
  return nearest.z + (z - nearest.z) * (back - nearest.z) / (farthest.z - nearest.z);
}

// Level 1 shows the player its first three items of the guided kind, one after the other, standing in rows, until its
// guide has been seen; the pile is then not settled.
bool HasGuidedStart(int level) {
  TMatchGuidesPort* guides = Guides();
  return level == 1 && guides && !guides->IsFinished("GUIDE_101", true);
}

// Stands level 1's items in their rows. True when it does.
bool RunGuidedStart(int level) {
  if (!HasGuidedStart(level)) return false;
  TMatchGuidesPort* guides = Guides();
  const auto& items = MatchItemSystemTM::Instance().Items();
  size_t step = 0;
  for (const auto& item : items) {
    if (item->Id() != kGuidedItemId || step >= kGuidedSteps.size()) continue;
    guides->RegisterTarget(kGuidedSteps[step++], item->obj(), kGuidedParam);
  }
  // With fewer, the steps that have an item are shown and the others wait for none.
  if (step < kGuidedSteps.size()) DebugUtil::LogError("Level 1 has {0} items of the guided kind", step);
  if (items.size() != kLevel1Vectors.size()) {
    DebugUtil::LogError("The first level must hold {0} items, not {1}", kLevel1Vectors.size(), items.size());
    return true;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]->obj()) continue;
    const Vec3 at = kLevel1Vectors[i];
    items[i]->obj()->SetPosition({at.x, at.y, RowDepth(at.z)});
    items[i]->obj()->SetEulerAngles({0, i >= 6 ? kBackRowTurn : 0, 0});
  }
  return true;
}

// Taking an item finishes the guide step that pointed at it. The steps still to come point at the items of the guided
// kind still lying, whichever was taken: one taken before its step showed would otherwise be pointed at in the bar,
// where no finger reaches it, under a guide that lets nothing else be touched.
void FinishGuideOnTaken(const RcBaseItem& taken) {
  TMatchGuidesPort* guides = Guides();
  if (!guides) return;
  if (taken.Id() == kGuidedItemId) {
    std::vector<Ref<Node>> lying;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      if (item->Id() == kGuidedItemId && item->OperState == RcBaseItem::OperStateType::Scene)
        lying.push_back(item->obj());
    }
    if (lying.size() <= 2) {
      const size_t next = 3 - lying.size();
      guides->FinishCurrent(kGuidedSteps[next - 1]);
      for (size_t step = next; step < kGuidedSteps.size(); ++step)
        guides->RegisterTarget(kGuidedSteps[step], lying[step - next], kGuidedParam);
    }
  }
  const int booster = taken.Cfg().BoosterId;
  if (booster == 50022 || booster == 50023) guides->FinishCurrent(GuideTargetTypeTM::MatchItemGoldenHatter);
  if (WeeklyChallengeController::HasInstance() && taken.Id() == WeeklyChallengeController::Instance().CurCollectItemId)
    guides->FinishCurrent(GuideTargetTypeTM::MatchItemWeeklyChallenge);
}

// While a guide shows, only its own target item may be held, and none while one waits for the pile to show.
bool MayHold(const RcItemPtr& item) {
  TMatchGuidesPort* guides = Guides();
  if (item && guides && guides->WaitsForThePile()) return false;
  if (!item || !guides || !guides->IsShowingGuide()) return true;
  const std::string id = guides->GetCurGuideId();
  const auto target = [&]() -> Ref<Node> {
    if (id == "GUIDE_101") return guides->GetTarget(kGuidedSteps[0], kGuidedParam);
    if (id == "GUIDE_102") return guides->GetTarget(kGuidedSteps[1], kGuidedParam);
    if (id == "GUIDE_103") return guides->GetTarget(kGuidedSteps[2], kGuidedParam);
    if (id == "GUIDE_121") return guides->GetTarget(GuideTargetTypeTM::MatchItemGoldenHatter, "50022");
    if (id == "GUIDE_122") return guides->GetTarget(GuideTargetTypeTM::MatchItemGoldenHatter, "50023");
    // The weekly item of the guide is registered under its own id.
    if (id == "GUIDE_123")
      return guides->GetTarget(GuideTargetTypeTM::MatchItemWeeklyChallenge, std::to_string(item->Id()));
    return nullptr;
  }();
  return target && target.Get() == item->obj().Get();
}

// Drawn from the game's shared generator, so that a seeded run lays its levels out alike.
RandomGenerator& LevelRandom() {
  static RandomGenerator random(Random::Shared().NextBits());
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

// Makes the layout's items, `perFrame` of them a frame, each hidden at once when `hidden`. It ends early when the level
// is left meanwhile.
Routine MakeItems(const LayoutResult& layout, size_t perFrame, bool hidden) {
  std::vector<int> ids;
  for (const auto& [id, count] : layout) ids.insert(ids.end(), static_cast<size_t>(std::max(count, 0)), id);
  for (size_t next = 0; next < ids.size();) {
    {
      const FrameNotes::Span note("level items made");
      for (const size_t end = ids.size() - next > perFrame ? next + perFrame : ids.size(); next < end; ++next) {
        const RcItemPtr item = MatchItemSystemTM::Instance().Create(ids[next]);
        if (item && hidden) item->HideRender();
      }
    }
    if (next == ids.size() && !hidden) break;
    co_await NextFrame();
    if (!MatchItemSystemTM::HasInstance()) co_return;
  }
}

int AwakeBodies(const std::vector<RcItemPtr>& items) {
  int awake = 0;
  for (const auto& item : items) {
    const Ref<Rigidbody> body = item->Body();
    awake += body && !body->IsSleeping();
  }
  return awake;
}

// Hands the renderer the picture printed on the next of the items' meshes that it does not hold yet, if any: those read
// ahead went while the level was being made, and what is left (the week's items among them) goes now. The meshes
// looked at are noted in `seen`.
void HandOverNextPrint(const std::vector<RcItemPtr>& items, std::vector<const SolidMesh*>& seen) {
  for (const auto& item : items) {
    if (!item->obj()) continue;
    for (const auto& renderer : item->obj()->GetAllInChildren<SolidRenderer>(true)) {
      const SolidMeshPtr& mesh = renderer->Mesh();
      if (!mesh || std::ranges::find(seen, mesh.get()) != seen.end()) continue;
      seen.push_back(mesh.get());
      if (Rendering::Prepare(*mesh)) return;
    }
  }
}

// The pile falls for 1.6 s of steps unseen, so that the player first sees it at rest. What lands early sleeps after a
// quarter of a second at rest rather than two, so the later steps move only what still falls. The steps are shared out
// over frames by their work: a frame takes steps until it has stepped so many awake bodies, so that it stays short and
// a pile takes the same frames on any machine. The first step of a pile just made, or just woken, tests every pair in
// it anew, two to five times the work of a later one, and has its frame to itself. The level's items are announced
// after the tenth step, and the week's items that come with the news join the fall there, unseen too. After that, what
// is left of the pictures printed on the items goes to the renderer, one a frame, so that the frame that first shows
// the pile, which draws all of it, hands over none.
// Then the whole pile wakes and rests as one, still unseen: an item wedged between early sleepers, which hold like
// walls, would creep on. Woken together, an item sleeps again after a quarter of a second at rest: a big pile then
// rests within about a second of steps, where with the world's own two seconds some of its items still rock after four.
// It is shown once every item sleeps, or after at most four seconds of those steps, and is not woken by being shown.
// `automatic` is how the world stepped before the pile was made.
Routine SettleOutOfSight(bool automatic) {
  constexpr int kSteps = 100, kAnnouncedAfter = 10, kMostRestSteps = 250;
  constexpr int kAwakeBodiesPerFrame = 100;
  constexpr float kStep = 0.016f;
  constexpr float kSleepDelay = 0.25f;
  const auto items = MatchItemSystemTM::Instance().Items();
  for (const auto& item : items) {
    item->HideRender();
    item->DisbaleGravity();
  }
  const float sleepDelay = Physics::SleepDelay();
  const auto restore = [&] {
    Physics::SetSleepDelay(sleepDelay);
    Physics::SetAutoSimulation(automatic);
  };
  Physics::SetAutoSimulation(false);
  Physics::SetSleepDelay(kSleepDelay);
  for (const auto& item : items) item->EnableGravity();
  std::vector<const SolidMesh*> seen;
  for (int step = 0; step < kSteps;) {
    for (int work = 0; step < kSteps && work < kAwakeBodiesPerFrame;) {
      work += std::max(AwakeBodies(items), 1);
      {
        const FrameNotes::Span note("hidden settle steps");
        Physics::Simulate(kStep);
      }
      if (++step == 1 || step == kAnnouncedAfter) break;
    }
    if (step == kAnnouncedAfter) Bus().DispatchEvent(TMatchEvents::kCreate);
    if (step > kAnnouncedAfter) HandOverNextPrint(MatchItemSystemTM::Instance().Items(), seen);
    co_await NextFrame();
    if (!MatchItemSystemTM::HasInstance()) {
      restore();
      co_return;
    }
    if (step == kAnnouncedAfter) {
      for (const auto& item : MatchItemSystemTM::Instance().Items()) item->HideRender();
    }
  }
  // The week's items, which joined the fall later, wake and rest with it.
  const auto pile = MatchItemSystemTM::Instance().Items();
  for (const auto& item : pile) item->WakeUpPhysic();
  for (int step = 0, awake = AwakeBodies(pile); step < kMostRestSteps && awake > 0;) {
    for (int work = 0; step < kMostRestSteps && awake > 0 && work < kAwakeBodiesPerFrame;) {
      work += awake;
      {
        const FrameNotes::Span note("hidden rest steps");
        Physics::Simulate(kStep);
      }
      awake = AwakeBodies(pile);
      if (++step == 1) break;
    }
    HandOverNextPrint(pile, seen);
    co_await NextFrame();
    if (!MatchItemSystemTM::HasInstance()) {
      restore();
      co_return;
    }
  }
  // The pile at rest is drawn ahead into the picture that the level's frames keep of its box, a band in each of a few
  // frames in which the screen holds the box as it stood, the world still: the frame that shows it then copies its
  // items in within their box and draws their shadows over them, where it would light every item, and the frames after
  // it need not keep them in the picture. The hold lasts a whole number of the world's fixed steps, so that after it
  // they fall as they would have without it.
  for (const auto& item : pile) item->ShowRender();
  if (!MatchEnvSystemTM::HasInstance()) {
    restore();
    co_return;
  }
  MatchEnvSystemTM::Instance().HoldViewAhead(true);
  Rendering::HoldScreen();
  const double heldFrom = Time::NowExact();
  constexpr int kMostFramesHeld = 2 * Rendering::kViewBands;
  for (int held = 1; held <= kMostFramesHeld; ++held) {
    co_await NextFrame();
    if (!MatchItemSystemTM::HasInstance() || !MatchEnvSystemTM::HasInstance()) {
      Rendering::EndScreenHold();
      restore();
      co_return;
    }
    // A frame drawn whole, as after an expose, ends the hold early: the box comes back into the frames at once.
    if (!Rendering::ScreenHeld()) break;
    const double steps = (Time::NowExact() - heldFrom) / Time::FixedDeltaTime();
    if (held >= Rendering::kViewBands && std::abs(steps - std::round(steps)) < 0.1) break;
  }
  MatchEnvSystemTM::Instance().HoldViewAhead(false);
  Rendering::EndScreenHold();
  restore();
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
    // Level 1's guided start is made in one frame in view; any other pile is made over some frames, hidden, with the
    // world stepping only when told, and then settles unseen.
    const bool settles = hasItems && !HasGuidedStart(create->FsmParsForRc.level);
    const bool automatic = Physics::AutoSimulation();
    if (settles) Physics::SetAutoSimulation(false);
    if (hasItems) {
      constexpr size_t kItemsPerFrame = 50;
      co_await MakeItems(create->layoutResult, settles ? kItemsPerFrame : SIZE_MAX, settles);
      if (!MatchItemSystemTM::HasInstance()) {
        Physics::SetAutoSimulation(automatic);
        co_return;
      }
    }
    if (!settles) Bus().DispatchEvent(TMatchEvents::kCreate);
    if (MatchStateSystemTM::createItems) co_await MatchStateSystemTM::createItems(*create);
    if (hasItems) {
      RunGuidedStart(create->FsmParsForRc.level);
      if (MatchItemSystemTM::HasInstance())
        MatchEnvSystemTM::Instance().OnItemsCreate(MatchItemSystemTM::Instance().TotalVolume());
      if (settles) co_await SettleOutOfSight(automatic);
      // Left while it settled.
      if (!MatchItemSystemTM::HasInstance()) co_return;
    }
    auto play = std::make_shared<RcPlayStatePars>();
    play->FsmParsForRc = std::make_shared<FsmParsForRc>(create->FsmParsForRc);
    RequestLevelState(TcStateTypes::Play, play);
    if (hasItems) StartGlobalRoutine(BoostGuideStart(create->FsmParsForRc));
  }

  // The broom's guide needs a bar to sweep: three kinds that are no target go into it.
  static Routine BoostGuideStart(FsmParsForRc enter) {
    co_await Frames(3);
    TMatchGuidesPort* guides = Guides();
    if (!guides || !RcCoSystem::HasInstance() || !MatchItemSystemTM::HasInstance() || !enter.LayoutRcCfg) co_return;
    if (enter.level != TMatchConfigManager::Instance().GlobalConfig().MatchLevelBoosterUnlock2) co_return;
    if (guides->IsFinished("GUIDE_112", true)) co_return;
    const auto& targets = enter.LayoutRcCfg->TargetItemId;
    std::vector<RcItemPtr> picked;
    std::set<int> kinds;
    for (const auto& item : MatchItemSystemTM::Instance().Items()) {
      if (picked.size() == 3) break;
      if (item->OperState != RcBaseItem::OperStateType::Scene || kinds.contains(item->Id())) continue;
      if (std::find(targets.begin(), targets.end(), item->Id()) != targets.end()) continue;
      kinds.insert(item->Id());
      picked.push_back(item);
    }
    if (!picked.empty()) RcCoSystem::Instance().Collect(picked, true, false, 0.2f, Ease::OutQuad);
  }
};

class RcPlayState : public IMatchBaseState {
 public:
  TcStateTypes Types() const override { return TcStateTypes::Play; }
  Routine Enter(std::shared_ptr<RcStatePars> pars) override {
    const EventDispatcher::Listener end = [](const BaseEvent&) {
      RequestLevelState(TcStateTypes::Finish, std::make_shared<RcPlayStatePars>());
    };
    _listening.Add(TMatchEvents::kWin, end);
    _listening.Add(TMatchEvents::kFail, end);
    Bus().DispatchEvent(TMatchEvents::kStart);
    const auto* play = dynamic_cast<const RcPlayStatePars*>(pars.get());
    if (play && Guides()) {
      const int level = play->FsmParsForRc ? play->FsmParsForRc->level : RcModel::Instance().GetMainLevel();
      Guides()->Trigger(GuideTriggerTM::MatchGameStart, std::to_string(level));
    }
    return {};
  }
  void Exit() override {
    _listening.Clear();
    _held = nullptr;
  }

  void Update(float) override {
    if (RcSystem::LevelCtl && RcSystem::LevelCtl->LevelStateData().Stopping) return;
    if (!RcCoSystem::HasInstance() || !MatchItemSystemTM::HasInstance()) return;
    if (_held) _held->Pick();
    if (const auto press = PressPoint()) {
      RcItemPtr hit = CheckHitItem(*press);
      if (!MayHold(hit)) hit = nullptr;
      if (_held && hit != _held) _held->UnPick();
      _held = hit;
    } else if (_held) {
      const RcItemPtr item = std::exchange(_held, nullptr);
      item->UnPick();
      // The lightning or the magnet may have taken it from the pile since the last frame's test: it is on its way
      // elsewhere, and taking it into the bar too would leave a slot to an item that is struck or already there.
      if (item->OperState == RcBaseItem::OperStateType::Scene) {
        RcModel::Instance().PlaySound("tm0_Yx_Botton_tip");
        RcCoSystem::Instance().Collect({item}, true, false, 0.2f, Ease::OutQuad);
        FinishGuideOnTaken(*item);
      }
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

  EventSubscriptions _listening;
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
  _listening.Add(TMatchEvents::kChangeState, [this](const BaseEvent& event) {
    if (const auto* change = event.TryAs<MatchGameChangeStateEvent>()) {
      StartGlobalRoutine(ChangeStateAsync(change->StateTypes, change->Pars));
    }
  });
}

void MatchStateSystemTM::Release() {
  _preState = nullptr;
  if (_curState) _curState->Exit();
  _curState = nullptr;
  _listening.Clear();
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
