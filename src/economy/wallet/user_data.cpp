/*
 * Keeps balances in several saved storages and live models behind one interface keyed by resource
 * id. For a plain balance, adding and spending work out the new amount and hand it to SetRes,
 * which reads the old amount, writes the new one and reports the difference. Resources that a
 * model adds to skip that arithmetic and reach the model as the bare amount to add. ChangeResource
 * goes out after the write, so its listeners read the new balance. The name, description and icon
 * lookups use localization keys and the rewards table and leave balances alone.
 */
#include "economy/wallet/user_data.h"

#include <climits>

#include "app/modes.h"
#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "economy/core/atlases.h"
#include "economy/energy/energy_model.h"
#include "economy/items/item_model.h"
#include "economy/wallet/ports.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_events.h"
#include "framework/utils/time_utils.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

using Id = ResourceId;

// Null while the game has no screw mode.
Lives* ScrewModeLives() { return ModeOf(GameMode::Screw).OwnLives(); }

constexpr auto kCoinKey = "islandId_1";
constexpr int kFirstItemId = 50000;
constexpr int kLastItemId = 60000;

StorageHome& Home() { return *StorageManager::GetStorage<StorageHome>(); }
StorageSMHome& ScrewHome() { return *StorageManager::GetStorage<StorageSMHome>(); }
StorageScrewMatch& ScrewMatch() { return *StorageManager::GetStorage<StorageScrewMatch>(); }
StorageM3Game& TileGame() { return *StorageManager::GetStorage<StorageM3Game>(); }
Game::EventDispatcher& GlobalEvents() { return Game::EventManager::Instance().GlobalDispatcher(); }

// Sums are worked out in 64 bits and narrowed here, so 2147483000 + 1000 becomes 2147483647
// instead of overflowing an int.
int Saturated(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

int CoinsIn(const StorageDictionary<std::string, StorageCoin>& coins) {
  // A missing entry reads as 0; Store adds it with the first write.
  const auto entry = coins.ValueOr(kCoinKey);
  return entry ? entry->GetValue() : 0;
}

// A pack of three props shares the entry of the single prop.
int BagKey(Id id) {
  // GetRes and Store both come through here, so Back_3 reads and writes the same count as Back. A
  // new pack needs a case here, or it gets an entry of its own.
  switch (id) {
    case Id::Back_3: return ToInt(Id::Back);
    case Id::SuperBack_3: return ToInt(Id::SuperBack);
    case Id::Shuffle_3: return ToInt(Id::Shuffle);
    case Id::AddSeat_3: return ToInt(Id::AddSeat);
    default: return ToInt(id);
  }
}

// A Debug reason without details is the empty one; with any text, boost or card in it, SetRes
// reports the change.
bool IsEmpty(const ItemChangeReasonArgs& args) {
  return args.reason == ItemChangeReason::Debug && args.data1.empty() && args.data2.empty() && args.data3.empty() &&
         args.boostId == 0 && args.cardId == 0;
}

int CollectKeyKind(int extra) {
  // This only logs: the read or write goes on under kind 0.
  if (extra == 0) DebugUtil::LogError("严重错误 : 收藏币子类型是0 !");
  return extra;
}

// These are kept by a model that takes additions, and does its own reporting.
bool IsAddOnly(Id id) {
  // SMEnergy is not among them, because SetRes can set that number outright.
  return id == Id::Energy || id == Id::Infinity_Energy || id == Id::SMInfinity_Energy || UserData::IsTMRes(id);
}

void AddThroughModel(Id id, int count, const ItemChangeReasonArgs& reason) {
  // For unlimited lives the count is in seconds. It is widened before the multiplication because
  // 3,000,000 seconds are already 3,000,000,000 milliseconds, more than an int holds.
  const int64_t milliseconds = int64_t{count} * kMillisecondsPerSecond;
  if (id == Id::Energy) {
    EnergyModel::Instance().AddEnergy(count, reason);
  } else if (id == Id::Infinity_Energy) {
    EnergyModel::Instance().AddEnergyUnlimitedTime(milliseconds, reason);
  } else if (id == Id::SMInfinity_Energy) {
    if (Lives* lives = ScrewModeLives()) lives->AddEnergyUnlimitedTime(milliseconds, reason);
  } else {
    // What is left here is a triple-match item, since IsAddOnly lets nothing else through.
    ItemModel::Instance().PayAndGet(ToInt(id), count, reason, /*dispatchEvent=*/false);
  }
}

// A resource with a case here needs the matching case in GetRes, or it would be written in one
// place and read from another. The bag is the fallback, and its event carries the shared key: a
// change to Back_3 is announced as Back.
void Store(Id id, int amount, int extra) {
  switch (id) {
    case Id::Coin: return Home().Coins().GetOrAdd(kCoinKey)->SetValue(amount);
    case Id::SMCoin: return ScrewHome().Coins().GetOrAdd(kCoinKey)->SetValue(amount);
    case Id::Key: return Home().SetKey(amount);
    case Id::SMKey: return ScrewHome().SetKey(amount);
    case Id::CollectKey: return Home().CollectKeyData().Set(CollectKeyKind(extra), amount);
    case Id::AddEmptyHole: return ScrewMatch().SetAddEmptyHoleItemCount(amount);
    case Id::Hammer: return ScrewMatch().SetAddBrokenItemCount(amount);
    case Id::AddCanPlaceScrewBox: return ScrewMatch().SetAddCanPlaceScrewBoxItemCount(amount);
    default:
      Home().Bag().Set(BagKey(id), amount);
      GlobalEvents().DispatchEvent(Game::GlobalEvent::GLOBAL_BAG_CHANGED, {.Integers = {BagKey(id)}});
  }
}

const char* AtlasOf(Id id) {
  constexpr Id kScrewResources[] = {Id::AddEmptyHole,
                                    Id::Hammer,
                                    Id::AddCanPlaceScrewBox,
                                    Id::SMWeekChallengeItem,
                                    Id::SMNoAds,
                                    Id::SMKey,
                                    Id::SMEnergy,
                                    Id::SMInfinity_Energy,
                                    Id::SMCoin};
  // What is neither in the list nor in the triple-match range falls to the common atlas, so a new
  // screw resource drawn from the screw atlas must be added to the list.
  if (std::ranges::count(kScrewResources, id) > 0) return Atlases::kScrewResources;
  return UserData::IsTMRes(id) ? Atlases::kBoosters : Atlases::kCommon;
}

const std::string& PictureOf(const TableRewards& row, ResourceSubType subType) {
  switch (subType) {
    case ResourceSubType::Big: return row.imageBig;
    case ResourceSubType::Gold: return row.goldImage;
    case ResourceSubType::Shop: return row.imageShop;
    default: return row.image;
  }
}

}  // namespace

int UserData::GetRes(Id id, int extra) const {
  switch (id) {
    case Id::Coin: return CoinsIn(Home().Coins());
    case Id::SMCoin: return CoinsIn(ScrewHome().Coins());
    case Id::Key: return Home().Key();
    case Id::SMKey: return ScrewHome().Key();
    case Id::CollectKey: return Home().CollectKeyData().ValueOr(CollectKeyKind(extra));
    case Id::AddEmptyHole: return ScrewMatch().AddEmptyHoleItemCount();
    case Id::Hammer: return ScrewMatch().AddBrokenItemCount();
    case Id::AddCanPlaceScrewBox: return ScrewMatch().AddCanPlaceScrewBoxItemCount();
    case Id::Energy: return EnergyModel::Instance().EnergyNumber();
    // The time left is 64 bits wide and the result is not: 30 days, or 2,592,000,000 milliseconds,
    // read as 2147483647.
    case Id::Infinity_Energy: return Saturated(EnergyModel::Instance().EnergyUnlimitedLeftTime());
    case Id::SMEnergy: return ScrewModeLives() ? ScrewModeLives()->EnergyNumber() : 0;
    case Id::SMInfinity_Energy: return ScrewModeLives() ? Saturated(ScrewModeLives()->EnergyUnlimitedLeftTime()) : 0;
    default: return Home().Bag().ValueOr(BagKey(id));
  }
}

bool UserData::CanAford(const ResList& costs) const {
  // An empty list is affordable.
  return std::ranges::all_of(costs, [this](const ResData& cost) { return CanAford(cost); });
}

bool UserData::IsTMRes(Id id) { return ToInt(id) >= kFirstItemId && ToInt(id) <= kLastItemId; }

void UserData::SetRes(Id id, int count, int extra, const Reason& reason) {
  if (IsAddOnly(id)) return AddThroughModel(id, count, reason);

  // This must come before the write, as the report needs the difference. Setting -2 over a balance
  // of 3 stores 0 and reports a change of -3.
  const int old = GetRes(id, extra);
  // SMEnergy skips the floor at 0 and reaches the lives model as given.
  const int stored = id == Id::SMEnergy ? count : std::max(count, 0);
  if (id != Id::SMEnergy) {
    Store(id, stored, extra);
  } else if (Lives* lives = ScrewModeLives()) {
    lives->SetEnergy(stored);
  }
  if (!IsEmpty(reason))
    GameBIManager::Instance().SendItemChangeEvent(id, int64_t{stored} - old, GetRes(id, extra), reason);
}

void UserData::AddRes(Id id, int count, int extra, const Reason& reason) {
  if (id == Id::Tile) {
    tileRewards->UnlockTile(count);
  } else if (id == Id::RoomNode) {
    roomRewards->UnlockNode(count);
  } else {
    // For an add-only resource SetRes adds, so it gets the bare count; passing balance plus count
    // would add the balance a second time.
    SetRes(id, IsAddOnly(id) ? count : Saturated(int64_t{GetRes(id, extra)} + count), extra, reason);
  }
  if (id == Id::Key || id == Id::SMKey) GlobalEvents().DispatchEvent(Game::GlobalEvent::GLOBAL_KEY_ADDEVENT);
  // True marks a gain and false a loss. The number is the count that was asked for, even where
  // saturation changed less.
  GlobalEvents().DispatchEvent(Game::GlobalEvent::ChangeResource, {.Boolean = true, .Integers = {ToInt(id), count}});
}

void UserData::AddRes(const ResList& amounts, const Reason& reason) {
  for (const ResData& amount : amounts) AddRes(amount, reason);
}

void UserData::CosumeRes(Id id, int count, int extra, const Reason& reason) {
  // Returning here also keeps the events below from announcing a spend that did not happen.
  if (IsAddOnly(id)) return DebugUtil::LogError("{0} cannot be spent through the wallet", EnumName(id));

  // Spending 5 from 3 asks for -2, which SetRes stores as 0; callers that must not overspend ask
  // CanAford first.
  SetRes(id, Saturated(int64_t{GetRes(id, extra)} - count), extra, reason);
  if (id == Id::Coin) TileGame().SetLastUseCoinOrPropLevel(tileRewards->LevelIndex());
  GlobalEvents().DispatchEvent(Game::GlobalEvent::ChangeResource, {.Boolean = false, .Integers = {ToInt(id), count}});
  EventDispatcher::Instance().DispatchEvent(EventEnum::UserDataUpdate, {id});
}

void UserData::CosumeRes(const ResList& costs, const Reason& reason) {
  for (const ResData& cost : costs) CosumeRes(cost, reason);
}

Id UserData::GetResourceId(int rewardId) {
  // Without a row, or with another main resource, the reward id itself is the resource id.
  const auto row = GlobalConfigManager::Instance().GetTableReward(rewardId);
  return row && row->mainResourceId == ToInt(Id::CollectKey) ? Id::CollectKey : Id{rewardId};
}

std::string UserData::GetResourceName(Id id) { return Localized(fmt::format("UI_boost_name_{}", ToInt(id))); }

std::string UserData::GetResourceDesc(Id id) { return Localized(fmt::format("UI_boost_desc_{}", ToInt(id))); }

SpritePtr UserData::GetResourceIcon(Id id, int extra, ResourceSubType subType) {
  // All kinds of collect key share one id, so the row is found by the kind in extra; other
  // resources are found by their own id.
  const auto row = GlobalConfigManager::Instance().GetTableReward(id == Id::CollectKey ? extra : ToInt(id));
  return row ? ResourcesManager::Instance().GetSpriteVariant(AtlasOf(id), PictureOf(*row, subType)) : nullptr;
}

SpritePtr UserData::GetResourceIcon(Id id, ResourceSubType subType) { return GetResourceIcon(id, 0, subType); }

SpritePtr UserData::GetResourceIcon(int rewardId, ResourceSubType subType) {
  const ResData reward(rewardId, 0);
  return GetResourceIcon(reward.id, reward.extra, subType);
}

WinTable UserData::GetWinResData() const {
  WinTable table;
  for (const auto& [rewardId, count] : TileGame().WinResData()) {
    const ResData won(rewardId, count);
    // The saved list is keyed by reward id, the result by the resource number that ResData makes
    // of it.
    table.insert_or_assign(ToInt(won.id), won);
  }
  return table;
}

void UserData::ClearWinResData() { TileGame().WinResData().Clear(); }

void UserData::AddWinResData(const OrderedMap<Id, int>& won) {
  _winData.clear();
  for (const auto& [id, count] : won) _winData.insert_or_assign(ToInt(id), ResData(id, count));
}

}  // namespace velmora
