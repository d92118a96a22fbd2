/*
 * Free functions behind debug commands, each passing its work to an engine, storage, ad or
 * rendering service. They hold no state of their own, and no call depends on an earlier one.
 */
#include "debug/commands/debug_cmd_execute.h"

#include <fmt/format.h>

#include "engine/scene/engine.h"
#include "framework/core/debug_util.h"
#include "sdk/ads/mediation/ads_manager.h"
#include "services/scene/camera_manager.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/render/texture_factories.h"

namespace velmora::DebugCmdExecute {

void QuitApp() { Engine::Instance().RequestQuit(); }

// Clears five separate records one by one; a record type missing from this list keeps its data.
void ClearStorage() {
  StorageManager::GetStorage<StorageCommon>()->Clear();
  StorageManager::GetStorage<StorageHome>()->Clear();
  StorageManager::GetStorage<StorageSMHome>()->Clear();
  StorageManager::GetStorage<StorageScrewMatch>()->Clear();
  StorageManager::GetStorage<StorageM3Game>()->Clear();
}

void ClearPopupInterval() {}

void TryShowInterstitial() {
  // The callback ignores the ad's result and just writes a log line.
  Nexlet::AdsManager::Instance().PlayInterstitial(
      [](AdResult) { DebugUtil::Log("{0}: {1}", "TryShowInterstitial", "PlayInterstitial is showing"); }, "");
}

void TryShowRewardedVideo() {
  Nexlet::AdsManager::Instance().PlayReward(
      [](AdResult) { DebugUtil::Log("{0}: {1}", "TryShowRewardedVideo", "PlayReward is showing"); }, "");
}

std::string GetAdBufferStatus() {
  const Nexlet::AdsManager& ads = Nexlet::AdsManager::Instance();
  // The reward video's status and its buffer count are joined by an underscore after "video:".
  return fmt::format("chaping:{},video:{}_{}", ads.InterstitialStatus(), ads.RewardVideoStatus(),
                     ads.RewardBufferCount());
}

void SetRenderTextureAntiAliasing(int level) {
  // The level is set before the cameras render again, so that pass already runs with the new
  // setting.
  RenderTextureFactory::Instance().SetAntiAliasing(level);
  CameraManager::ReRenderAll();
}

}  // namespace velmora::DebugCmdExecute
