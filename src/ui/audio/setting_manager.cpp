/*
 * Keeps each switch as 1 or 0 in Preferences and passes those for music and sounds on to the
 * AudioManager, which follows the stored values only after Init.
 */
#include "ui/audio/setting_manager.h"

#include "engine/data/preferences.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/haptics.h"

namespace velmora {

void SettingManager::Init() {
  AudioManager::Instance().SetMusicClose(MusicClose());
  AudioManager::Instance().SetSoundClose(SoundClose());
}

void SettingManager::SetMusicClose(bool close) {
  SetFunctionEnable(kMusicClose, close);
  AudioManager::Instance().SetMusicClose(close);
}

void SettingManager::SetSoundClose(bool close) {
  SetFunctionEnable(kSoundClose, close);
  AudioManager::Instance().SetSoundClose(close);
}

// With nothing stored, vibration counts as closed where it is unsupported, which is also the
// answer before HapticsManager::Init has run.
bool SettingManager::ShakeClose() const {
  return GetFunctionEnable(kShakeClose, !HapticsManager::IsHapticsSupported());
}

bool SettingManager::GetFunctionEnable(std::string_view key, bool defaultValue) const {
  return Preferences::GetInt(key, defaultValue ? 1 : 0) > 0;
}

void SettingManager::SetFunctionEnable(std::string_view key, bool isEnable) {
  Preferences::SetInt(key, isEnable ? 1 : 0);
  Preferences::Save();
}

}  // namespace velmora
