/*
 * Keeps the player's chosen portrait, frame and pet, and the reminders for newly won ones, in the
 * account record, while ownership is read from ItemModel. Init builds the lists from the item
 * table, grants the starting items and only then subscribes to item events. From there a gain sets
 * a reminder and an expiry clears it, with portraits and frames falling back to a default. Setters
 * store first and announce afterwards, so listeners read the new state.
 */
#include "economy/profile/player_info.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/modes.h"
#include "economy/items/game_config_manager.h"
#include "economy/items/item_model.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/item_events.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora::PlayerInfo {
namespace {

// Fetched anew on each call rather than kept, because Init can run again for another loaded
// profile.
StorageAccount& Account() { return StorageManager::GetStorage<StorageM3Game>()->ActivityData().Account(); }

ItemModel& Items() { return ItemModel::Instance(); }

void Announce(std::string_view event, Args datas = {}) {
  EventDispatcher::Instance().DispatchEvent(event, std::move(datas));
}

// Keeps the order of the table, on which the choice of the default portrait and frame rests. With
// `startingOnly` just the rows with an InitialNum above 0 are taken.
Rows<ItemConfig> RowsOf(ItemType type, bool startingOnly = false) {
  Rows<ItemConfig> rows;
  for (const auto& row : GameConfigManager::Instance().ItemConfigList()) {
    if (row->Kind() == type && (!startingOnly || row->InitialNum > 0)) rows.push_back(row);
  }
  return rows;
}

int FirstId(const Rows<ItemConfig>& rows) { return rows.empty() ? 0 : rows.front()->Id; }

// Items already held are skipped, so running Init again does not add a second one.
void GrantMissing(const Rows<ItemConfig>& rows) {
  for (const auto& row : rows) {
    if (!Items().IsEnough(row->Id, 1)) Items().PayAndGet(row->Id, 1);
  }
}

// Sets the entry to false instead of removing it: AddAvatarReminder takes the presence of a key to
// mean that the player was reminded before. An id without an entry causes no event.
template <class Reminders>
void ClearReminder(Reminders& reminders, int id, std::string_view event) {
  if (!reminders.ContainsKey(id)) return;
  reminders.Set(id, false);
  Announce(event);
}

// The countdown events carry the expired item's config row as their first argument.
int ExpiredId(const BaseEvent& event) { return event.datas.Get<RowPtr<ItemConfig>>(0)->Id; }

}  // namespace

void Model::Init() {
  // It runs again for each profile that is loaded, and the grants must set no reminders.
  Release();
  PlayerInfoConfigManager::Instance().PortraitRewardsList();
  _portraitConfigs = RowsOf(ItemType::Portrait);
  _portraitFrameConfigs = RowsOf(ItemType::PortraitFrame);
  InitDefaultPortraitList = RowsOf(ItemType::Portrait, true);
  InitDefaultPortraitFrameIDList = RowsOf(ItemType::PortraitFrame, true);
  DefaultPortraitID = FirstId(InitDefaultPortraitList);
  DefaultPortraitFrameID = FirstId(InitDefaultPortraitFrameIDList);
  FirstChangeReminder = true;
  // Needs the lists and default ids filled above, and has to come before the subscriptions below
  // so that OnItemChange does not hear of these grants.
  GrantDefaults();
  _listening.Add(ItemChangeEvent::kName, Bind(this, &Model::OnItemChange));
  _listening.Add("CountDownAvatarUpdate", Bind(this, &Model::OnAvatarExpired));
  _listening.Add("CountDownPortraitUpdate", Bind(this, &Model::OnPortraitExpired));
  _listening.Add("CountDownPortraitFrameUpdate", Bind(this, &Model::OnFrameExpired));
}

// Drops the subscriptions alone; the lists and default ids stay until the next Init.
void Model::Release() { _listening.Clear(); }

// A stored id of 0 means that nothing is chosen yet, and each of the three is checked separately.
// Granting comes before choosing because SetPortrait and SetPortraitFrame ignore an item that is
// not owned.
void Model::GrantDefaults() {
  if (Portrait() == 0) {
    GrantMissing(InitDefaultPortraitList);
    SetPortrait(DefaultPortraitID);
  }
  if (PortraitFrame() == 0) {
    GrantMissing(InitDefaultPortraitFrameIDList);
    SetPortraitFrame(DefaultPortraitFrameID);
  }
  if (Account().Pet() != 0) return;
  const Rows<ItemConfig> pets = RowsOf(ItemType::Pet, true);
  GrantMissing(pets);
  // The pet is stored directly, without an ownership check. With several starting pets, the last
  // in the table's order stays chosen.
  for (const auto& pet : pets) {
    Account().SetPet(pet->Id);
    ClearAvatarReminder(pet->Id);
  }
}

uint64_t Model::Id() { return StorageManager::GetStorage<StorageCommon>()->PlayerId(); }

// The first read of an empty name also stores one, so a getter writes to the account here. Player
// id 42 becomes "Player#42", and later calls return the stored text.
std::string Model::Name() {
  if (Account().RoleName().empty()) Account().SetRoleName(fmt::format("Player#{}", Id()));
  return Account().RoleName();
}

int Model::GetChangeNameTime() const { return Account().ChangeNameTime(); }

int Model::Portrait() const { return Account().RolePortrait(); }

// Choosing the current portrait again does nothing, so listeners hear of real changes only.
void Model::SetPortrait(int id) {
  if (!IsPortraitOwned(id) || id == Portrait()) return;
  Account().SetRolePortrait(id);
  Announce(kPortraitEvent, {id});
}

int Model::PortraitFrame() const { return Account().RolePortraitFrame(); }

void Model::SetPortraitFrame(int id) {
  if (!IsPortraitFrameOwned(id) || id == PortraitFrame()) return;
  Account().SetRolePortraitFrame(id);
  Announce(kPortraitFrameEvent, {id});
}

std::vector<int> Model::Avatar() const { return {Account().Avatar().begin(), Account().Avatar().end()}; }

int Model::OwenCount() const {
  return static_cast<int>(
      std::ranges::count_if(_portraitConfigs, [this](const auto& row) { return IsPortraitOwned(row->Id); }));
}

bool Model::IsPortraitOwned(int id) const { return Items().IsPortrait(id) && Items().IsEnough(id, 1); }

bool Model::IsPortraitFrameOwned(int id) const { return Items().IsPortraitFrame(id) && Items().IsEnough(id, 1); }

// Unlike the checks for portraits and frames, this one does not look at the item's kind. It
// therefore serves pets as well, and the caller must pass a fitting id.
bool Model::IsAvatarOwned(int id) const { return Items().IsEnough(id, 1); }

bool Model::IsCountDownPortraitOwned(int id) const { return IsPortraitOwned(id) && Items().GetCountdown(id) != 0; }

bool Model::IsCountDownAvatarOwned(int id) const { return IsAvatarOwned(id) && Items().GetCountdown(id) != 0; }

// Both a currency and a price must be set in the row; a 0 in either means that it cannot be
// bought.
bool Model::IsAvatarBuyEnable(int id) const {
  const auto row = Items().GetConfigById(id);
  return !IsAvatarOwned(id) && row && row->Exchange != 0 && row->Price != 0;
}

std::string Model::GetAvatarActivity(int id) const {
  const auto row = Items().GetConfigById(id);
  if (!row || !row->EventSource.starts_with("OPS_EVENT_TYPE")) return "";
  return ModeOf(GameMode::TripleMatch).HasActivity(row->EventSource) ? row->EventSource : "";
}

// Being owned or buyable takes precedence and gives an empty string. This is what keeps the three
// ways of getting an avatar apart: a buyable one with a running activity counts as buyable only.
std::string Model::ActivityToWin(int id) const {
  return IsAvatarOwned(id) || IsAvatarBuyEnable(id) ? "" : GetAvatarActivity(id);
}

bool Model::IsAvatarInInReward(int id) const {
  const std::string activity = ActivityToWin(id);
  return !activity.empty() && ModeOf(GameMode::TripleMatch).IsActivityInReward(activity);
}

bool Model::IsAvatarInActivity(int id) const {
  const std::string activity = ActivityToWin(id);
  // The reward stage is excluded first, so an activity that is both running and in reward is
  // reported by IsAvatarInInReward alone.
  return !activity.empty() && !ModeOf(GameMode::TripleMatch).IsActivityInReward(activity) &&
         ModeOf(GameMode::TripleMatch).IsActivityRunning(activity);
}

// Sets the flag again even if it was cleared before, so a portrait can remind more than once.
void Model::AddPortraitReminder(int id) {
  Account().HeadIconRedPointDic().Set(id, true);
  Announce(kPortraitEvent, {id});
}

void Model::AddPortraitFrameReminder(int id) {
  Account().PortraitFrameRedPointDic().Set(id, true);
  Announce(kPortraitEvent, {id});
}

void Model::AddAvatarReminder(int id) {
  // The key is tested, not its value. A first win sets true, ClearAvatarReminder makes it false,
  // and a second win finds the key and stays silent. An id already in the worn avatar list gets no
  // reminder either.
  if (Account().AvatarReminder().ContainsKey(id) || std::ranges::count(Avatar(), id) > 0) return;
  Account().AvatarReminder().Set(id, true);
  Announce(kAvatarEvent);
}

void Model::ClearPortraitReminder(int id) { ClearReminder(Account().HeadIconRedPointDic(), id, kPortraitEvent); }

void Model::ClearPortraitFrameReminder(int id) {
  ClearReminder(Account().PortraitFrameRedPointDic(), id, kPortraitEvent);
}

void Model::ClearAvatarReminder(int id) { ClearReminder(Account().AvatarReminder(), id, kAvatarEvent); }

void Model::OnItemChange(const BaseEvent& event) {
  const auto& change = event.As<ItemChangeEvent>();
  const auto row = Items().GetConfigById(change.Id);
  // Just a gain of exactly one reminds; a delta of -1 or of 2 is passed over.
  if (!row || change.Delta != 1) return;
  // Starting portraits and frames are exempt from reminders, but avatars and pets are not.
  const bool isStartingItem = row->InitialNum > 0;
  if (row->Kind() == ItemType::Avatar || row->Kind() == ItemType::Pet) AddAvatarReminder(row->Id);
  if (row->Kind() == ItemType::Portrait && !isStartingItem) AddPortraitReminder(row->Id);
  if (row->Kind() == ItemType::PortraitFrame && !isStartingItem) AddPortraitFrameReminder(row->Id);
}

void Model::OnPortraitExpired(const BaseEvent& event) {
  ClearPortraitReminder(ExpiredId(event));
  // SetPortrait checks ownership, so a player without the item DefaultPortrait keeps the expired
  // id stored. The fallback is that fixed constant, not the DefaultPortraitID that Init reads from
  // the table.
  if (ExpiredId(event) == Portrait()) SetPortrait(DefaultPortrait);
}

void Model::OnFrameExpired(const BaseEvent& event) {
  ClearPortraitFrameReminder(ExpiredId(event));
  if (ExpiredId(event) == PortraitFrame()) SetPortraitFrame(DefaultPortraitFrame);
}

void Model::OnAvatarExpired(const BaseEvent& event) { ClearAvatarReminder(ExpiredId(event)); }

}  // namespace velmora::PlayerInfo
