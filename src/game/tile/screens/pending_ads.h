/*
 * Stands for an ad service with nothing to show: each availability question answers false, and
 * both play methods call the callback with false before they return, so callers must be ready for
 * an immediate answer.
 */
#pragma once

#include <string_view>

#include "engine/core/callback.h"

// TODO(sdk): sdk/ads/ad_sub_system.h replaces this file.
namespace velmora::LevelScreens {

struct AdSubSystem {
  static AdSubSystem& Instance() {
    static AdSubSystem instance;
    return instance;
  }
  bool CanPlayRV(std::string_view) const { return false; }
  bool IsRVPlacementEnable(std::string_view) const { return false; }
  void PlayRV(std::string_view, Action<bool> answer, bool = false) { answer(false); }
  bool CanPlayInterstitial(std::string_view) const { return false; }
  void PlayInterstital(std::string_view, Action<bool> answer) { answer(false); }
};

}  // namespace velmora::LevelScreens
