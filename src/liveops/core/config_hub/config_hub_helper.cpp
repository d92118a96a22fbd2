/*
 * Collects the config modules that features register and starts them in one fixed order.
 * Registration puts a module's pointer into the slot named by its Guid, and InitConfigHub later
 * runs Init on the filled slots. The key list thus decides the order, whatever the order in which
 * features register. Modules have to be registered before InitConfigHub runs, or that pass leaves
 * them out.
 */
#include "engine/core/wiring.h"
#include "liveops/core/config_hub/config_hub_manager.h"
#include "liveops/core/config_hub/config_module.h"

namespace velmora {
namespace {

// By key, in the order in which the modules load.
Slots<ConfigManagerBase*> configModules{"ConfigModules",
                                        {
                                            "config_ad",
                                            "config_firstpaypack",
                                            "config_rank",
                                            "config_level_rush",
                                            "config_endless_treasure",
                                            "config_collection_room",
                                            "config_slot",
                                            "config_tmatchlevel",
                                            "config_bundlestore",
                                            "config_activity_battle_pass",
                                            "config_activity_diving_challenge",
                                            "config_activity_bulls_eye",
                                            "config_activity_trophy_rank",
                                            "config_activity_airship_race",
                                            "config_activity_three_giftpack",
                                            "config_leveldata",
                                            "config_activity_streak_ballon",
                                            "config_endless_music",
                                            "config_activity_flower_dungeon",
                                            "config_levelabtest",
                                            "config_daily_challenge_new",
                                            "config_activity_three_giftpackbee",
                                            "config_activity_Golf_VS",
                                            "config_activity_mushroom",
                                            "config_endless_sea",
                                            "config_activity_streak_seabed",
                                            "config_tm_threepack",
                                            "config_activity_sandytreasure",
                                            "config_activity_paris_dungeon",
                                            "config_activity_battle_catpass",
                                            "sm_config_activity_three_giftpack",
                                            "sm_config_activity_battle_pass",
                                            "sm_config_activity_golf_vs",
                                            "sm_config_activity_trophy_rank",
                                            "sm_config_activity_sandytreasure",
                                            "sm_config_activity_circusgift",
                                        }};

}  // namespace

// Keeps the address and no copy, so the module must outlive every later use of the table. Its Guid
// has to be spelled as in the list, capitals included, as in config_activity_Golf_VS.
void RegisterConfigModule(ConfigManagerBase& module) { configModules.Fill(module.Guid(), &module); }

// Returns a list of its own, from which keys without a module are absent. If only config_slot and
// config_ad were registered, it holds config_ad first, since that key stands earlier in the list.
std::vector<ConfigManagerBase*> ConfigHubHelper::Modules() { return configModules.Filled(); }

void ConfigHubHelper::InitConfigHub() {
  // The loop runs over the list as it was when the pass began, so a module registered from within
  // another's Init would not get its own Init here. Each Init ends before the next starts, which
  // lets a module count on those listed before it.
  for (ConfigManagerBase* module : Modules()) module->Init();
}

}  // namespace velmora
