/*
 * Turns a haptic type into vibration steps and sends them to the device, once Init has found a
 * vibrator and until Release. ShakeManager puts the player's switch in front of this; direct calls
 * to HapticsManager pass the switch by.
 */
#include "ui/audio/haptics.h"

#include <vector>

#include "platform/device.h"
#include "ui/audio/setting_manager.h"

namespace velmora {
namespace HapticsManager {
namespace {

constexpr VibrationStep kLight{20, 40};
constexpr VibrationStep kMedium{40, 120};
constexpr VibrationStep kHeavy{80, 255};
constexpr VibrationStep kPause{20, 0};

// Init sets both flags alike, but Release clears only `available`. `supported` keeps what Init
// found, and SettingManager derives the default of the vibration switch from it.
bool supported = false;
bool available = false;

std::vector<VibrationStep> PatternOf(HapticTypes type) {
  switch (type) {
    case HapticTypes::Selection:
    case HapticTypes::Light: return {kLight};
    case HapticTypes::Medium: return {kMedium};
    case HapticTypes::Heavy: return {kHeavy};
    case HapticTypes::Success: return {kLight, kPause, kHeavy};
    case HapticTypes::Warning: return {kHeavy, kPause, kMedium};
    case HapticTypes::Failure: return {kMedium, kPause, kMedium, kPause, kHeavy, kPause, kLight};
    case HapticTypes::None: break;
  }
  return {};
}

}  // namespace

void Init() { available = supported = thisDevice->CanVibrate(); }

void Release() { available = false; }

bool Avaiable() { return available; }

bool IsHapticsSupported() { return supported; }

void Vibrate(int milliseconds) {
  if (available) thisDevice->Vibrate(milliseconds);
}

void Haptics(HapticTypes type) {
  if (available && type != HapticTypes::None) thisDevice->VibratePattern(PatternOf(type));
}

}  // namespace HapticsManager

void ShakeManager::Shake(HapticTypes type) {
  if (!SettingManager::Instance().ShakeClose()) HapticsManager::Haptics(type);
}

}  // namespace velmora
