/*
 * Turns the device's lifecycle calls into work for the game's services. Waking sets the frame
 * rate, screen and notification handlers. A pause registers the local reminders, saves preferences
 * and silences native sound; the return applies the music setting, brings sound back unless an ad
 * is playing, and clears the reminders. Low memory, accepted privacy terms and config updates are
 * passed straight on.
 */
#include "app/start/game_main.h"

#include "app/modes.h"
#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "app/systems/game_pause_manager.h"
#include "engine/data/preferences.h"
#include "engine/render/screen.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "sdk/ad_config/user_group_manager.h"
#include "sdk/plugins/core/native_bridge.h"
#include "sdk/plugins/services/mobile_notification_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/notification_manager.h"
#include "ui/audio/setting_manager.h"

namespace velmora {

void GameMain::Awake() {
  constexpr int kFramesPerSecond = 60;
  Time::SetTargetFrameRate(kFramesPerSecond);
  Screen::SetNeverSleeps(true);
  EventDispatcher::Instance().AddEventListener(EventEnum::OnConfigHubUpdated,
                                               Bind(this, &GameMain::OnConfigHubUpdated));
  // Both handlers are attached before Init, so a notification reported during Init already finds
  // them.
  MobileNotificationManager::OnNotificationReceived += [] { DebugUtil::LogError("NotificationReceivedCallback!!!"); };
  MobileNotificationManager::OnNotificationResponded += [] { DebugUtil::LogError("NotificationRespondedCallback!!!"); };
  MobileNotificationManager::Init(/*clearFlag=*/true);
}

void GameMain::OnFocus(bool focused) {
  if (focused) MobileNotificationManager::Refresh(/*clearFlag=*/true);
}

void GameMain::OnPause(bool paused) {
  if (paused) {
    NotificationManager::Instance().RegistLocalNotifications();
    // A mobile system may end a paused app without a further call, so preferences can't wait for
    // the quit.
    Preferences::Save();
    TarnwellNativeBridge::PauseAllSound();
    return;
  }
  // The setting goes in before the resume below, so music the player has turned off is already
  // marked closed when playback restarts.
  AudioManager::Instance().SetMusicClose(SettingManager::Instance().MusicClose());
  GamePauseManager::ResumeSoundUnlessAdPlays();
  NotificationManager::Instance().ClearNotifications();
}

void GameMain::OnQuit() {
  // The 3D mode's state machine outlives the scene: a quit leaves the mode as going back to the login does, or a game
  // started again in this process would find itself in a lobby already and never open it.
  ModeOf(GameMode::TripleMatch).Leave();
  // Undoes the native mute from OnPause, since a quit can arrive while the app is still paused.
  TarnwellNativeBridge::ResumeAllSound();
  NotificationManager::Instance().RegistLocalNotifications();
}

void GameMain::OnLowMemory() { SceneFsm::OnClearMemory(); }

void GameMain::OnConfigHubUpdated() { UserGroupManager::Instance().OnConfigHubUpdated(); }

void GameMain::OnPrivacyAccepted() { EventDispatcher::Instance().DispatchEvent(EventEnum::GDPR_ACCEPTED); }

}  // namespace velmora
