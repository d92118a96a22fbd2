#pragma once

#include "framework/core/singleton.h"

namespace velmora {

enum class HapticTypes { Selection, Success, Warning, Failure, Light, Medium, Heavy, None };

// Drives the device's vibrator, whatever the player's switch says. Nothing vibrates before Init.
namespace HapticsManager {

void Init();
void Release();
bool Avaiable();
bool IsHapticsSupported();
void Vibrate(int milliseconds);
void Haptics(HapticTypes type);

}  // namespace HapticsManager

// The moments of the game that the player feels, unless vibration is switched off.
class ShakeManager : public Singleton<ShakeManager> {
 public:
  void Shake(HapticTypes type);

  void SwitchHomeUI() { Shake(HapticTypes::Selection); }
  void OpenShake() { Shake(HapticTypes::Medium); }
  void ShakeWarning() { Shake(HapticTypes::Light); }
  void FailViewClick() { Shake(HapticTypes::Light); }
  void ShakeSuccess() { Shake(HapticTypes::None); }
};

}  // namespace velmora
