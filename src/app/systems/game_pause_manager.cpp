/*
 * Mutes music when the app leaves the foreground and, on return, runs the waiting callbacks,
 * forgets the pause reasons and restores sound. An ad still on screen keeps both native sound and
 * music paused.
 */
#include "app/systems/game_pause_manager.h"

#include "engine/core/log.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "sdk/ads/ad_sub_system.h"
#include "sdk/plugins/core/native_bridge.h"
#include "ui/audio/audio_manager.h"

namespace velmora {

void GamePauseManager::OnApplicationPause(bool pause) {
  DebugUtil::Log("OnApplicationPause, pause = {0}", pause);
  if (pause) {
    _pauseTime = Time::RealtimeSinceStartup();
    AudioManager::Instance().PauseAllMusic();
    return;
  }
  Log::Info("pause time : {},  pause reason = {}", Time::RealtimeSinceStartup() - _pauseTime, _pauseReason);
  // The list is emptied before it runs, so a callback that adds another leaves it for the next
  // resume.
  std::exchange(_pauseCallback, {}).Invoke();
  _pauseReason = 0;
  ResumeSoundUnlessAdPlays();
}

void GamePauseManager::ResumeSoundUnlessAdPlays() {
  if (AdSubSystem::Instance().GetIsPlayingRVOrInterstitial()) {
    TarnwellNativeBridge::PauseAllSound();
    AudioManager::Instance().PauseAllMusic();
    return;
  }
  TarnwellNativeBridge::ResumeAllSound();
  AudioManager::Instance().ResumeAllMusic();
}

}  // namespace velmora
