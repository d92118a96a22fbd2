/*
 * Registers the sheets of the ad module with its ConfigModule base, pairing each row type with a
 * sheet name. Code such as the bonus lookup then asks for rows by type alone.
 */
#include "sdk/ad_config/ad_config_manager.h"

namespace velmora {

AdConfigManager::AdConfigManager() : ConfigModule({"config_ad", "Configs/UserGroup/ad", 55, 55}) {
  AddSheet<Ad::Mapping>("Mapping");
  AddSheet<Ad::RVAd>("RVAd");
  AddSheet<Ad::RVGroup>("RVGroup");
  AddSheet<Ad::Global>("Global");
  AddSheet<Ad::InterstitialAd>("InterstitialAd");
  AddSheet<Ad::RVWheelGroup>("RVWheelGroup");
  AddSheet<Ad::Bonus>("Bonus");
  AddSheet<Ad::RVWheelReward>("RVWheelReward");
  AddSheet<Ad::PackPush>("PackPush");
  // Passes a second name, which differs from the first in case and underscore.
  AddSheet<Ad::SMPackPush>("SMPackPush", "sm_packpush");
  AddSheet<Ad::RemoveAd>("RemoveAd");
  AddSheet<Ad::Common>("Common");
  AddSheet<Ad::PiggyBank>("PiggyBank");
  AddSheet<Ad::RVshopResource>("RVshopResource");
  AddSheet<Ad::RVshopList>("RVshopList");
}

}  // namespace velmora
