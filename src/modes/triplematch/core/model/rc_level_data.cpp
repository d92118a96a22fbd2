/*
 * Tallies one level attempt from the game's events and turns the record to JSON and back. Init
 * empties the tallies and subscribes; after that the two handlers change them until Release or the
 * destructor drops the subscriptions.
 */
#include "modes/triplematch/core/model/rc_level_data.h"

#include "engine/data/json.h"
#include "modes/triplematch/core/events.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {

// The subscriptions stay behind: their handlers hold the source's `this`, so a copy is a snapshot
// that counts nothing until its own Init.
RcLevelData::RcLevelData(const RcLevelData& other)
    : BoostUseInfo(other.BoostUseInfo),
      failCnt(other.failCnt),
      isSettlement(other.isSettlement),
      LastTimes(other.LastTimes),
      LayoutTMCfg(other.LayoutTMCfg),
      level(other.level),
      tripleItems(other.tripleItems),
      win(other.win),
      _boostUseOrder(other._boostUseOrder) {}

RcLevelData::~RcLevelData() { Release(); }

void RcLevelData::Init() {
  // Without this a second Init would count each event twice.
  Release();
  tripleItems.clear();
  BoostUseInfo.clear();
  _boostUseOrder.clear();
  failCnt = StorageManager::GetStorage<StorageM3Game>()->ActivityData().MainLevelFailCnt();
  _listening.Add(TMatchEvents::kTriple, [this](const BaseEvent& event) {
    if (const auto* triple = event.TryAs<MatchTripleEvent>()) tripleItems[triple->id] -= triple->deltaCnt;
  });
  _listening.Add(TMatchEvents::kUseBoost, [this](const BaseEvent& event) {
    const auto* use = event.TryAs<TMatchGameUseBoost>();
    // The old count is 0 only on first use: 50011, 50010, 50011 gives the order 50011, 50010.
    if (use && BoostUseInfo[use->itemId]++ == 0) _boostUseOrder.push_back(use->itemId);
  });
}

void RcLevelData::Release() { _listening.Clear(); }

std::string RcLevelData::ToJson() const { return ToJsonText(*this); }

std::shared_ptr<RcLevelData> RcLevelData::FromJson(std::string_view text) {
  try {
    const Json json = Json::Parse(text);
    if (!json.IsObject()) return nullptr;
    auto data = std::make_shared<RcLevelData>();
    FillFromJson(*data, json);
    return data;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace velmora
