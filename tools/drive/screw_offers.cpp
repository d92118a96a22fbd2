/*
 * Sets how far the player has come in the screw mode, then lists three activities as open and has
 * the activity manager update their state. The listing comes before the update, and the game is
 * stepped after each of the two.
 */
#include "drive/screw_offers.h"

#include "drive/driver.h"
#include "drive/offers.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr const char* kScrewOffers[] = {ScrewScripts::SMActivityTypes::SandyTreasure,
                                        ScrewScripts::SMActivityTypes::ThreeGiftPack,
                                        ScrewScripts::SMActivityTypes::CircusGift};

}  // namespace

void ListScrewOffers(Driver& game, int passed) {
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(passed);
  ActivityManager& activities = ActivityManager::Instance();
  // Each is set up for this run, as at a start that lists only it.
  for (const char* type : kScrewOffers) {
    // A type that the manager does not find is passed over here, though it is still listed below.
    if (ActivityEntityBase* activity = activities.Find(type)) activity->IsInited = false;
  }
  // Without a local server the listing gets a null pointer in its place.
  ListOffersOpen(kScrewOffers, "_drive", game.HasServer() ? &game.Server() : nullptr);
  game.Step(2);
  activities.UpdateActivityState();
  game.Step(2);
}

}  // namespace velmora
