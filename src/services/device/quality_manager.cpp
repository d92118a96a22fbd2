/*
 * Judges from the reported system, clock speed and memory whether the device is weak, and lets
 * that one verdict set both the frame rate and the atlas detail.
 */
#include "services/device/quality_manager.h"

#include "assets/resources_manager.h"
#include "engine/core/strings.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "platform/device.h"

namespace velmora {
namespace {

bool IsWeakPhone(const DeviceInfo& device) {
  constexpr int kEnoughMegahertz = 1250;
  constexpr int kEnoughMegabytes = 1200;

  // A zero counts as not reported and proves nothing: 0 MHz with 1000 MB is weak by its memory, 0
  // with 0 is not.
  const auto knownToBeBelow = [](int value, int limit) { return value != 0 && value < limit; };
  return Strings::Contains(device.operatingSystem, "Android") &&
         (knownToBeBelow(device.processorMegahertz, kEnoughMegahertz) ||
          knownToBeBelow(device.memoryMegabytes, kEnoughMegabytes));
}

}  // namespace

void QualityManager::MatchQuality() {
  constexpr int kLowFrameRate = 30;
  constexpr int kFullFrameRate = 60;

  if (IsWeakPhone(thisDevice->Info())) {
    // The flag is static and is not lowered here, so a later call keeps the low settings.
    _isSDTexture = true;
    DebugUtil::LogWarning("A low-powered device: lowering the frame rate and the detail");
  }
  Time::SetTargetFrameRate(_isSDTexture ? kLowFrameRate : kFullFrameRate);
  ResourcesManager::Instance().UseSDAtlas(_isSDTexture);
}

}  // namespace velmora
