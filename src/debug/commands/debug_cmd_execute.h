#pragma once

#include <string>

#include "framework/core/build_switches.h"

// Commands that the debug tools run: quitting, wiping the profile, ads on demand and the render textures' smoothing.
namespace velmora::DebugCmdExecute {

void QuitApp();
// Resets the root records of the profile, all but the A/B tests'. It neither saves nor quits: its callers quit.
void ClearStorage();
void ClearPopupInterval();
void TryShowInterstitial();
// Grants nothing.
void TryShowRewardedVideo();
// "chaping:{interstitials},video:{videos}_{videos buffered}"
std::string GetAdBufferStatus();
void SetRenderTextureAntiAliasing(int level);

}  // namespace velmora::DebugCmdExecute
