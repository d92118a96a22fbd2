#pragma once

#include "liveops/threegiftpack/three_gift_manager.h"
#include "liveops/threegiftpack/three_gift_windows.h"
#include "modes/screw/core/level/screw_match_game_manager.h"

namespace velmora::ScrewScripts {

struct SMThreeGiftPackConfigManager : ThreeGift::PackModule<SMThreeGiftPackConfigManager> {
  SMThreeGiftPackConfigManager()
      : PackModule({"sm_config_activity_three_giftpack", "Configs/UserGroup/sm_activity_three_giftpack", 50}) {}
};

// The screw mode's three gift packs: the tile mode's offer, sold through the screw shop. It never shows for a lack
// of lives; a shortfall of screw coins in the booster popup or the failure window's continue shows it before the
// shop, and closing it then opens the shop. The home's queue opens its window.
namespace SMActivityThreeGiftPackManager {

ActivityThreeGiftPackManager& Instance();
// What a coin shortfall asks: true when the offer opened in the shop's stead.
bool ShowThreeGiftPack(int sourceType);
// For testers: forget every run's record.
std::vector<ScrewMatchGameManager::DebugCfg> GetDebugCfg();

}  // namespace SMActivityThreeGiftPackManager

class SMThreeGiftPackMainController : public ThreeGiftPackMainController {};
class SMThreeGiftPackCollectController : public ThreeGiftPackCollectController {};

void RegisterSMThreeGiftPack();

}  // namespace velmora::ScrewScripts
