#include "modes/screw/register.h"

#include "app/hubs.h"
#include "app/ports.h"
#include "configs/table_checks.h"
#include "economy/ports.h"
#include "engine/scene/component_class.h"
#include "framework/core/debug_util.h"
#include "home/lobby/ports.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/const_define.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "ui/audio/audio_manager.h"

namespace velmora::ScrewScripts {
namespace {

struct ScrewLives : ScrewLivesPort {
  Lives* Model() override { return &EnergyModel::Instance(); }
};

struct ScrewSounds : ScrewSoundsPort {
  std::string GetSoundName(int soundId) override { return GlobalConfigManager::Instance().GetSoundName(soundId); }
};

struct ScrewSettings : ScrewSettingsPort {
  int GetNumValue(std::string_view key) const override { return GlobalConfigManager::Instance().GetNumValue(key); }
};

// The screw home's Play. Its entrances, bars and weekly widget come with the mode's screens.
// TODO(modes/screw/screens): the home's side bars, currency bars, entrances and weekly challenge widget.
struct ScrewLobby : ScrewLobbyPort {
  bool SpendLifeForLevel(int curLevel) override {
    bool spent = false;
    ClientUtils::ConsumeResource(ResourceId::SMEnergy, 1, [&](bool) { spent = true; }, {}, true,
                                 {ItemChangeReason::SmitemChangeReasonPlayLevelStart, curLevel + 1});
    return spent;
  }
};

void RegisterTables() {
  using TableChecks::Register;
  Register<TableBoost, TableBundle, TableGlobalConfigNumber, TableGuide, TableIAPLevel, TablePack,
           TablePushNotification, TableResourceConfig, TableRewards, TableShop, TableSound, TableUIOrder>(
      kGlobalFolder);
  Register<TableLevelConfig, TableLevelGlobalConfig, TableAdditionPlayConfig, TableItemConfig, TablePanelColorCfg,
           TableLoop>(kLevelFolder);
}

}  // namespace
}  // namespace velmora::ScrewScripts

namespace velmora {

void RegisterScrew() {
  using namespace ScrewScripts;
  RegisterTables();
  RegisterComponents<AnimatorEventEmpty, ScreenAdaptive2D, SpriteGridTools>();

  appStartSteps.Fill("GameGlobal", &GameGlobal::StartGame);
  appUpdateSteps.Fill("GameGlobal", &GameGlobal::Update);
  appReleaseSteps.Fill("GameGlobal", &GameGlobal::Dispose);
  // A table that cannot be read leaves the mode's tables as they were, and the loading goes on.
  earlyTableSteps.Fill("ScrewGlobalTables", [] {
    try {
      GlobalConfigManager::Instance().InitTableConfigs();
    } catch (const TableError& error) {
      DebugUtil::LogError(error.what());
    }
  });

  screwLives.Emplace<ScrewLives>();
  screwSounds.Emplace<ScrewSounds>();
  screwSettings.Emplace<ScrewSettings>();
  screwLobby.Emplace<ScrewLobby>();
}

}  // namespace velmora
