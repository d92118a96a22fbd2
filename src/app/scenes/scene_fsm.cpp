#include "app/scenes/scene_fsm.h"

#include "app/guide/guide_sub_system.h"
#include "app/modes.h"
#include "app/ports.h"
#include "app/scenes/home_states.h"
#include "app/scenes/level_states.h"
#include "app/scenes/start_states.h"
#include "app/systems/room_res_system.h"
#include "assets/resources_manager.h"
#include "engine/core/frame_notes.h"
#include "engine/timing/time.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/skin_data_model.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

template class Manager<SceneFsm>;

namespace {

// What the level's first frame would otherwise read from the bundles itself: the tiles', the board's and the music's.
// The atlases are taken as soon as they are read, so that the passage's frames hand their pages to the renderer. The
// music plays as the level comes, after the passage's 0.1 s, six frames: its tunes, 4-5 MB each unpacked, are given
// them to be read in, where two frames drawn one after another at once left the passage's third waiting for the thread
// that read and decoded them.
void PreloadLevelStart() {
  constexpr int kFramesOfThePassage = 6;
  ResourcesManager& resources = ResourcesManager::Instance();
  SkinDataModel& skins = SkinDataModel::Instance();
  resources.PreloadSpriteAtlas(skins.TileSkinAtlas());
  if (const auto theme = skins.GetCurrThemeConfig()) resources.PreloadSpriteAtlas(theme->atlas);
  for (const int music : LevelDataModel::Instance().MusicIds())
    AudioManager::Instance().PreloadMusic(music, kFramesOfThePassage);
}

}  // namespace

SceneFsm::SceneFsm() {
  _states[StatusType::Loading] = std::make_unique<SceneFsmLoading>();
  _states[StatusType::Login] = std::make_unique<SceneFsmLogin>();
  _states[StatusType::Home] = std::make_unique<SceneFsmHome>();
  _states[StatusType::Game] = std::make_unique<SceneFsmGame>();
  _states[StatusType::TM] = std::make_unique<SceneFsmGame>(/*playsTileMusic=*/false);
  _states[StatusType::SMGame] = std::make_unique<SceneFsmSMGame>();
  _states[StatusType::Transition] = std::make_unique<SceneFsmTransition>();
  _states[StatusType::BackHome] = std::make_unique<SceneFsmBackHome>();
  _states[StatusType::BackHomeFromTM] = std::make_unique<SceneFsmBackHomeFromTM>();
  _states[StatusType::BackHomeFromSM] = std::make_unique<SceneFsmBackHomeFromSM>();
  _states[StatusType::LoadRoom] = std::make_unique<SceneFsmLoadRoom>();
  _states[StatusType::BackLogin] = std::make_unique<SceneFsmBackLogin>();
  _states[StatusType::Asmr] = std::make_unique<SceneFsmAsmr>();
}

void SceneFsm::StartGame() { ChangeState(StatusType::Loading, {StatusType::Login}); }

void SceneFsm::ChangeState(StatusType type, Args objs) {
  if (type == StatusType::TM || type == StatusType::BackHomeFromTM)
    UIRoot::Instance().SetScaleMode(/*baseOnHeight=*/type == StatusType::TM);
  IFsmState* next = _states.at(type).get();
  if (next == _currentState) return;
  _curStatusType = type;
  StartRoutine(Change(next, std::move(objs)));
}

Routine SceneFsm::Change(IFsmState* next, Args objs) {
  co_await EndOfFrame();
  _prevState = _currentState;
  if (_prevState) {
    const FrameNotes::Span note("scene {} left", EnumName(_prevState->Type()));
    _prevState->Exit();
  }
  _currentState = next;
  {
    const FrameNotes::Span note("scene {} entered", EnumName(next->Type()));
    next->Enter(objs);
  }
  // The frame of the change holds the last scene's leaving and the next one's making; the cache goes a part a frame
  // in the frames after it.
  ResourcesManager& resources = ResourcesManager::Instance();
  for (int part = 0; part < ResourcesManager::kCacheParts; ++part) {
    co_await NextFrame();
    resources.UnLoadCachePart(part);
  }
}

void SceneFsm::Update() {
  if (_currentState) _currentState->Update(Time::DeltaTime());
}

void SceneFsm::BackToLogin() {
  ClientInited = false;
  ChangeState(StatusType::BackLogin, {StatusType::Login});
}

void SceneFsm::BackHome(const Args& objs) {
  ChangeState(StatusType::Transition, Args{StatusType::BackHome}.Append(objs));
}

int SceneFsm::GetRoomId() const {
  const int last = homeRoom->GetLastRoomId();
  return RoomResSystem::Instance().IsRoomResReady(last, /*checkhash=*/false) ? last : homeRoom->GetFirstRoomId();
}

void SceneFsm::EnterGame() {
  const StatusType now = GetCurrSceneType();
  if (now == StatusType::Non || now == StatusType::Login || now == StatusType::BackLogin)
    ChangeState(StatusType::LoadRoom, {StatusType::Home, GetRoomId()});
}

void SceneFsm::TransitionGame(LevelEnum levelEnum) {
  if (levelEnum == LevelEnum::Normal && homeRoom->IsCollectRoomCur()) {
    GuideSubSystem::Instance().SetGuideFinish(GuideTrigger::CollectRoomStart);
    levelEnum = LevelEnum::ActivityCollect;
  }
  LevelDataModel::Instance().SetLevelEnum(levelEnum);
  PreloadLevelStart();
  ChangeState(StatusType::Transition, {StatusType::Game});
  if (levelEnum == LevelEnum::Normal) StorageManager::GetStorage<StorageHome>()->SetGetInLevelRush(true);
}

void SceneFsm::TransitionSMGame() {
  if (homeRoom->IsCollectRoomCur()) GuideSubSystem::Instance().SetGuideFinish(GuideTrigger::CollectRoomStart);
  ModeOf(GameMode::Screw).Preload();
  ChangeState(StatusType::Transition, {StatusType::SMGame});
}

bool SceneFsm::IsInHome() const {
  const StatusType now = GetCurrSceneType();
  return now == StatusType::Home || now == StatusType::BackHome || now == StatusType::BackHomeFromSM;
}

void SceneFsm::OnClearMemory() { ResourcesManager::Instance().UnLoadAllCache(); }

}  // namespace velmora
