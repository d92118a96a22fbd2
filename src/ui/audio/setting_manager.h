#pragma once

#include <string_view>

#include "framework/core/singleton.h"

namespace velmora {

// The player's switches for music, sounds and vibration. They belong to the device, not to the profile.
class SettingManager : public Singleton<SettingManager> {
 public:
  static constexpr auto kMusicClose = "SettingManager_kMusicClose";
  static constexpr auto kSoundClose = "SettingManager_kSoundClose";
  static constexpr auto kShakeClose = "SettingManager_kShakeClose";

  // Hands the stored switches to the AudioManager.
  void Init();

  bool MusicClose() const { return GetFunctionEnable(kMusicClose, false); }
  void SetMusicClose(bool close);
  bool SoundClose() const { return GetFunctionEnable(kSoundClose, false); }
  void SetSoundClose(bool close);
  bool ShakeClose() const;
  void SetShakeClose(bool close) { SetFunctionEnable(kShakeClose, close); }

  bool GetFunctionEnable(std::string_view key, bool defaultValue) const;
  // Saves at once.
  void SetFunctionEnable(std::string_view key, bool isEnable);
};

}  // namespace velmora
