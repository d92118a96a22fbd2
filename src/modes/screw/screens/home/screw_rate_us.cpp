/*
 * Answers whether the screw home may ask for a rating now, and records the ask in the same call.
 * The refusals run first, so a refused call stamps nothing; a yes writes the cooldown and the
 * profile's last pop time, and asking again under that cooldown is refused.
 */
#include "modes/screw/screens/home/screw_rate_us.h"

#include "account/prompts/rating_windows.h"
#include "app/scenes/scene_fsm.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "services/cooling_time_manager.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"

namespace velmora::ScrewScripts::UIPopupRateUsController {
namespace {

// Taken from velmora::UIPopupRateUsController, so a cooldown stamped there under this key holds
// here too.
constexpr const char* kCoolTimeKey = velmora::UIPopupRateUsController::RateUsTime;

StorageSMHome& Home() { return *StorageManager::GetStorage<StorageSMHome>(); }

}  // namespace

bool CanShowUI() {
  if (!SceneFsm::Instance().IsInHome()) return false;
  // With a setting of 10, a CurLevel of 9 is refused and 10 passes.
  if (StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() <
          GlobalConfigManager::Instance().GetNumValue("RateUsUnlockLevel") ||
      Home().RateUsFinish())
    return false;
  if (CoolingTimeManager::Instance().IsCooling(CDType::OtherDay, kCoolTimeKey)) return false;
  return PopUpRateUs();
}

bool PopUpRateUs() {
  const int64_t now = TimeUtils::DeviceMilliseconds();
  CoolingTimeManager::Instance().UpdateCoolTime(CDType::OtherDay, kCoolTimeKey, now);
  Home().RateUsData().SetLastPopUpTime(now);
  return true;
}

}  // namespace velmora::ScrewScripts::UIPopupRateUsController
