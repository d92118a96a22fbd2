/*
 * Gives the game the screw board's manager, the panels' angular drag, read from the settings on
 * first use, and the obstacle lists stored by screw id.
 */
#include "modes/screw/core/level/screw_match_game_manager_factory.h"

#include "framework/core/debug_util.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"

namespace velmora::ScrewScripts {
namespace {

// The panels' angular drag, in hundredths.
constexpr int kPanelAngularDragSetting = 44;

}  // namespace

ScrewMatchGameManagerBase* ScrewMatchGameManagerFactory::GetScrewMatchGameManager() {
  return ScrewMatchGameManager::Instance();
}

float ScrewMatchGameManagerFactory::GetPanelItemAngularDrag() {
  if (!initPanelOffect) OnInitPanelOffect();
  return angularDrag;
}

// A failed read leaves initPanelOffect false, so the next call to GetPanelItemAngularDrag tries
// again. The cast comes before the division: a setting of 5 gives 0.05, where integers would give
// 0.
void ScrewMatchGameManagerFactory::OnInitPanelOffect() {
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const std::optional<int> hundredths =
      configs ? configs->GetConstConfig(kPanelAngularDragSetting, false) : std::nullopt;
  if (!hundredths) {
    DebugUtil::LogError(std::string("!!!Error: ScrewMatchGameManagerFactory OnInitPanelOffect fail: ") +
                        (configs ? "no global setting 44" : "the settings are not loaded"));
    return;
  }
  angularDrag = static_cast<float>(*hundredths) / 100;
  initPanelOffect = true;
}

void ScrewMatchGameManagerFactory::SetAddPlayListById(int id, AddPlayList list) {
  dicAdd.try_emplace(id, std::move(list));
}

// Points into dicAdd: good until RemoveDicById or ClearDic drops the entry. Null for an unknown
// id.
const ScrewMatchGameManagerFactory::AddPlayList* ScrewMatchGameManagerFactory::GetAddPlayById(int id) const {
  const auto found = dicAdd.find(id);
  return found == dicAdd.end() ? nullptr : &found->second;
}

}  // namespace velmora::ScrewScripts
