/*
 * Runs one show at a time as a set of coroutines. PlayRoomAnim ends a running show, keeps the new
 * row and callback, and starts Show, which sets off one timed reveal per piece. Whether the show
 * runs out or StopRoomAnim cuts it short, Finish cleans up and answers the caller. A non-null
 * _tableConfig is what marks a show as playing.
 */
#include "home/rooms/room_time_line_manager.h"

#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "configs/table_config_manage.h"
#include "engine/audio/audio_clip.h"
#include "engine/canvas/canvas.h"
#include "engine/layout/layout.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/utils/common_tweens.h"
#include "home/rooms/room_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// Unlike the manager's own steps, these outlast a show that is stopped.
void After(float seconds, Action<> action) {
  CoroutineManager::Run(CommonUtils::DelayWork(seconds, std::move(action)));
}

void ResumeMusic() { AudioManager::Instance().ResumeAllMusic(); }

void BurstStars() {
  constexpr float kLifeSeconds = 5;
  const auto layout = ResourcesManager::Instance().LoadResource<Layout>("Prefabs/Effects/vfx_Stars_001");
  if (!layout) return;
  const Ref<Node> stars = layout->Instantiate(UIRoot::Instance().mRootCanvas->GetNode());
  stars->SetAsFirstSibling();
  stars->DestroyAfter(kLifeSeconds);
}

}  // namespace

void RoomTimeLineManager::PlayRoomAnim(int roomId, Action<> callBack) {
  StopRoomAnim(false);
  InitData();
  const auto row = TableConfigManage::Instance().GetRoomAnimTimeLine(roomId);
  if (!row) DebugUtil::LogError("RoomAnim null {0}", roomId);
  if (!row || row->showTimeLine.empty()) return callBack();

  _tableConfig = row;
  // Stored before Show starts, as Finish takes the callback from here.
  _animCallAction = std::move(callBack);
  StopAllRoutines();
  StartRoutine(Show(row));
  PlayShowSound(row->sound);
}

// Takes the row by value, so the coroutine holds its own pointer while it waits.
Routine RoomTimeLineManager::Show(RowPtr<TableRoomAnimTimeLine> row) {
  constexpr float kStarSeconds = 1.5f;
  RoomManager& rooms = RoomManager::Instance();
  rooms.StopEffect();
  rooms.ClearAllGraphic();
  rooms.ShowAllOldItem();
  for (size_t i = 0; i < std::min(row->showTimeLine.size(), row->showRoomNode.size()); ++i) {
    const auto reveal = [nodeId = row->showRoomNode[i]] { RoomManager::Instance().GetRoomNode(nodeId, true, false); };
    // The delays count from the start of the show and do not add up: 0.5 and 1.2 reveal at 0.5 and
    // 1.2 seconds. Where one list is longer, its surplus is ignored.
    StartRoutine(DelayFunction(row->showTimeLine[i], reveal));
  }
  co_await Seconds(static_cast<float>(row->showTime));
  PlayRoomEffect(0);
  co_await Seconds(kStarSeconds);
  Finish();
}

void RoomTimeLineManager::StopRoomAnim(bool isRest) {
  if (!IsPlayAnim()) return;
  // Comes first, so that no pending reveal fires and Show cannot reach Finish a second time.
  StopAllRoutines();
  if (isRest) {
    // Has to precede Finish, which drops _tableConfig.
    for (const int nodeId : _tableConfig->showRoomNode) RoomManager::Instance().GetRoomNode(nodeId, false, false);
  }
  Finish();
}

// The caller is answered last, as it may start another show.
void RoomTimeLineManager::Finish() {
  // Copied because InitData clears the member. IsPlayAnim is already false when the callback runs.
  const Action<> callBack = _animCallAction;
  InitData();
  if (const auto channel = std::exchange(_soundChannel, std::nullopt)) AudioManager::Instance().StopSoundById(*channel);
  ResumeMusic();
  callBack();
}

void RoomTimeLineManager::InitData() {
  _tableConfig = nullptr;
  _animCallAction = nullptr;
}

void RoomTimeLineManager::PlayShowSound(int soundId) {
  AudioManager& audio = AudioManager::Instance();
  const std::string name = GlobalConfigManager::Instance().GetSoundName(soundId);
  const int channel = name.empty() ? -1 : audio.PlaySound(name);
  if (channel < 0) return;
  _soundChannel = channel;
  // Paused only once the sound has started, so a missing sound leaves the music on.
  audio.PauseAllMusic();
  After(audio.LoadAudio(AudioType::SOUND, name)->Length(), Bind(this, &RoomTimeLineManager::OnShowSoundEnd));
}

void RoomTimeLineManager::OnShowSoundEnd() {
  ResumeMusic();
  // The show may have ended before its sound did, and then no star sound follows.
  if (!_tableConfig || _tableConfig->starSfx <= 0) return;
  const float length = AudioManager::Instance().PlaySound(_tableConfig->starSfx);
  if (length > 0) After(length, ResumeMusic);
}

void RoomTimeLineManager::PlayRoomEffect(float delay) {
  // The lobby window is looked for when this is called, not after the delay.
  if (UIManager::Instance().GetOpenedWindowByPath<UIWindowController>(UINameConst::UIMainHome))
    After(delay, BurstStars);
}

Routine RoomTimeLineManager::DelayFunction(float time, Action<> action) {
  // Both parameters live in the coroutine's frame, so a temporary action survives the wait.
  co_await Seconds(time);
  action();
}

}  // namespace velmora
