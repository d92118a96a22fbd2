/*
 * Carries the player from the lobby into a level and back, and also draws gift rewards and caches
 * background pictures. CheckLevelOrEnergyPlay runs IsPlayCheck first and then GotoPlay, at once or
 * after a popup's closing animation. GotoPlay itself checks nothing, so a caller that goes
 * straight to it has to check beforehand.
 */
#include "game/tile/progress/m3_game_helper.h"

#include <fmt/format.h>

#include <map>
#include <string>

#include "app/ports.h"
#include "app/scene_port.h"
#include "assets/resources_manager.h"
#include "configs/ad_const_define.h"
#include "economy/energy/energy_model.h"
#include "engine/animation/animator.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/bitmap.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/ports.h"
#include "liveops/core/activities/activity_helper.h"
#include "sdk/ads/ad_sub_system.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

void CloseIfOpen(std::string_view path) {
  if (const auto window = UIManager::Instance().GetOpenedWindowByPath(path)) window->CloseWindowWithinUIMgr(true);
}

// True means that the ad was started, not that it has ended.
bool TryInterstitial(std::string_view placement) {
  if (!AdSubSystem::HasInstance() || !AdSubSystem::Instance().CanPlayInterstitial(placement)) return false;
  AdSubSystem::Instance().PlayInterstital(placement, {});
  return true;
}

SpritePtr LoadSpriteFromBytes(std::string_view name) {
  const auto file = ResourcesManager::Instance().LoadResource<TextAsset>(fmt::format("SceneBg/{}", name));
  // The picture's bytes come in through a text asset. A missing file and one that cannot be
  // decoded both give null, and the log tells them apart.
  std::optional<Bitmap> picture = file ? Bitmap::Decode(file->text) : std::nullopt;
  if (picture) return Sprite::FromTexture(Texture::FromBitmap(std::string(name), std::move(*picture)));
  Log::Error("LoadSpriteFromBytes::Error -->{} is {}", name, file ? "no picture" : "missing");
  return nullptr;
}

}  // namespace

bool M3GameHelper::IsPlayCheck() {
  if (LevelDataHelper::IsArriveMaxLevel()) return false;
  if (LevelDataHelper::IsInCollectRoom() && !collectRoomLevels->IsCanPlay()) return false;
  // Tested last, so that energy is not offered for sale when the level could not start anyway.
  // Nothing is spent here.
  if (!EnergyModel::Instance().IsEnergyEmpty()) return true;
  UIManager::Instance().OpenWindow(UINameConst::UIBuyEnergy, true, {false});
  return false;
}

void M3GameHelper::GotoPlay() {
  sceneFlow->EnterTileLevel();
  lobby->ShowUI(/*isAnim=*/false, /*isImmediately=*/true);
  lobby->HideUI();
  CloseIfOpen(UINameConst::UIDailyRV);
  CloseIfOpen(UINameConst::UIShop);
  ActivityHelper::CloseUIForGotoGame();
  CloseIfOpen("Asmr/Prefabs/UICreature");
}

void M3GameHelper::CheckLevelOrEnergyPlay(UIWindow* window, Animator* animator) {
  if (!IsPlayCheck()) return;
  // Without both there is no animation to wait for, and a window passed alone is not closed here.
  if (!window || !animator) return GotoPlay();
  window->StartRoutine(CommonUtils::PlayAnimation(animator, "disappear", "", [window = Ref<UIWindow>(window)] {
    // The handle is tested again when the animation ends; the level starts whether or not there is
    // still a window to close.
    if (window) window->CloseWindowWithinUIMgr(true);
    GotoPlay();
  }));
}

void M3GameHelper::GoHomeCheckInterstital(std::string_view placementId, Action<bool> callBack) {
  if (LevelDataModel::Instance().HasWatchRv) return callBack(false);
  // Falls back to the general placement when the given one is empty or cannot play. The first
  // success ends the chain, so at most one ad starts.
  callBack((!placementId.empty() && TryInterstitial(placementId)) || TryInterstitial(ADConstDefine::IN_BackMain));
}

std::vector<Proceeds> M3GameHelper::RandomProceeds(const RewardGiftPack& rewardPack) {
  std::vector<Proceeds> drawn;
  if (const auto& regular = rewardPack.itemRegular) {
    drawn.push_back({regular->resourceId, Random::Range(regular->amountMin, regular->amountMax)});
  }
  if (rewardPack.itemRandom.empty()) return drawn;

  // Walks the weights until the roll is used up. With weights 50, 30 and 20, a roll of 60 leaves
  // 10 and then -20, so index 1 is chosen.
  int roll = Random::Range(0, 100);
  size_t chosen = 0;
  for (const int weight : rewardPack.randomItemWeightList) {
    roll -= weight;
    if (roll < 1) break;
    ++chosen;
  }
  // If the weights run out first, the index lies past the list and there are no extras: weights 50
  // and 30 with a roll of 90 end at index 2.
  const int extras = chosen < rewardPack.randomItemAmountList.size() ? rewardPack.randomItemAmountList[chosen] : 0;
  for (int i = 0; i < extras; ++i) {
    // Each draw is from the full list, so the same item can come up more than once.
    drawn.push_back(rewardPack.itemRandom[Random::Range(0, static_cast<int>(rewardPack.itemRandom.size()))]);
  }
  return drawn;
}

SpritePtr M3BGCache::GetBGSprite(std::string_view name) {
  static std::map<std::string, SpritePtr, std::less<>> sprites;
  const auto [found, added] = sprites.try_emplace(std::string(name));
  // A failed load is kept as null too, so a missing picture is looked for and logged only once.
  if (added) found->second = LoadSpriteFromBytes(name);
  return found->second;
}

}  // namespace velmora
