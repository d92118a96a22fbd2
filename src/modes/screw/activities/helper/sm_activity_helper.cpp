/*
 * Joins the screw activities to the screw home and to a level's start. Each side bar has a list of
 * named slots; an activity's register function fills its slot with a factory, and the home later
 * pulls the filled ones into its own map through the port that RegisterSMActivityHelper installs.
 * Slots must therefore be filled before the home asks, or their entries are missing from that map.
 * The helper also gathers the running level activities and tells the current level.
 */
#include "modes/screw/activities/helper/sm_activity_helper.h"

#include "home/sidebars/aux_item_base.h"
#include "liveops/core/activities/activity_entity_base.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/adwheel/ad_wheel_windows.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"

namespace velmora::ScrewScripts::SMActivityHelper {
namespace {

// The names fix both the order and the keys. The circus gift here and the sand treasure on the
// left go by config module name, the others by activity type, and a filler must pass the same
// string.
Slots<HomeEntryFactory> rightEntries{
    "SMRightHomeEntries", {SMActivityTypes::ThreeGiftPack, SMActivityTypes::BattlePass, SMActivityModules::CircusGift}};
Slots<HomeEntryFactory> leftEntries{
    "SMLeftHomeEntries", {SMActivityTypes::GolfVS, SMActivityTypes::TrophyRank, SMActivityModules::SandyTreasure}};

constexpr const char* kLevelActivities[] = {SMActivityTypes::ThreeGiftPack, SMActivityTypes::BattlePass,
                                            SMActivityTypes::GolfVS};

void AddFactories(const Slots<HomeEntryFactory>& entries, ActivityHelper::HomeEntryFactories& factories) {
  for (const std::string& key : entries.Names()) {
    // A slot that nobody has filled has no factory and is skipped, so an activity that was not
    // registered adds no entry.
    if (const HomeEntryFactory* factory = entries.Find(key)) factories[key] = *factory;
  }
}

}  // namespace

Slots<HomeEntryFactory>& RightHomeEntries() { return rightEntries; }
Slots<HomeEntryFactory>& LeftHomeEntries() { return leftEntries; }

void FillRightHomeEntry(std::string_view activity, SMRightAuxItemBaseSortType key, HomeEntryFactory create) {
  // The sort key can only be set on a made entry, so the factory is wrapped and the key is written
  // after each creation. An entry that is not an Aux_ItemBase is returned without one.
  rightEntries.Fill(activity, [key, create = std::move(create)](Node* parent) {
    const Ref<Component> entry = create(parent);
    if (const Ref<Aux_ItemBase> button = entry.As<Aux_ItemBase>()) button->smRightAuxItemBaseSortType = key;
    return entry;
  });
}

void FillLeftHomeEntry(std::string_view activity, SMLeftAuxItemBaseSortType key, HomeEntryFactory create) {
  leftEntries.Fill(activity, [key, create = std::move(create)](Node* parent) {
    const Ref<Component> entry = create(parent);
    if (const Ref<Aux_ItemBase> button = entry.As<Aux_ItemBase>()) button->smLeftAuxItemBaseSortType = key;
    return entry;
  });
}

void RegisterRightHomeUICreateFunc(ActivityHelper::HomeEntryFactories& factories) {
  AddFactories(rightEntries, factories);
}

void RegisterLeftHomeUICreateFunc(ActivityHelper::HomeEntryFactories& factories) {
  AddFactories(leftEntries, factories);
}

void ActiveActivity(ActivityMap& activities) {
  for (const char* type : kLevelActivities) {
    ActivityEntityBase* activity = ActivityManager::Instance().Find(type);
    // The key is the string that ActiveActivityGuid returns; an empty one means that the activity
    // is left out. The map is not cleared here, so entries already in it stay, and it holds plain
    // pointers that it does not own.
    if (const std::string key = activity ? activity->ActiveActivityGuid() : ""; !key.empty())
      activities[key] = activity;
  }
}

// With 11 levels passed this gives 12.
int GetCurLevel() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() + 1; }

void OnPurchased(int shopId) { ActivityManager::Instance().OnPurchased(shopId); }

bool CanShowUI() { return false; }

void CloseUIForGotoGame() {}

}  // namespace velmora::ScrewScripts::SMActivityHelper

namespace velmora::ScrewScripts {
namespace {

struct ActivityEntries : ScrewHomeEntriesPort {
  void RegisterLeftHomeUICreateFunc(ActivityHelper::HomeEntryFactories& factories) override {
    SMActivityHelper::RegisterLeftHomeUICreateFunc(factories);
  }
  void RegisterRightHomeUICreateFunc(ActivityHelper::HomeEntryFactories& factories) override {
    SMActivityHelper::RegisterRightHomeUICreateFunc(factories);
  }
  void RegisterWheelEntry(ActivityHelper::HomeEntryFactories& factories) override {
    // The wheel has no slot in either list: its factory goes straight into the map, replacing
    // whatever stood under the same key.
    factories[SMADWheelRewardModel::HomeBtnGuid] = &ADWheelRewardButtonController::CreateHomeUI;
  }
};

}  // namespace

void RegisterSMActivityHelper() { screwHomeEntries.Emplace<ActivityEntries>(); }

}  // namespace velmora::ScrewScripts
