/*
 * Wraps gameplay reports in an envelope that carries the player's progress and passes them to
 * BIManager. The senders for game events, item changes, levels and decoration each build one
 * payload and meet in SendBIEvent, which adds the progress and queues the result. They run inside
 * Contained, so an exception ends in the log and not in the gameplay code. Steps of the first-time
 * experience are also marked in StorageHome, which SendGameEvent reads before it sends and writes
 * afterwards. SendCommonOpsEvent takes a path of its own, without the envelope.
 */
#include "network/analytics/game_bi_manager.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"
#include "network/analytics/bi_manager.h"
#include "network/analytics/payloads.h"
#include "network/analytics/ports.h"
#include "network/analytics/screw_level_info.h"
#include "proto/velmora_bi.pb.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using Envelope = proto::BiEventVelmora;

// Runs the function at once, on the caller's stack, which is why the lambdas may capture by
// reference. Only exceptions derived from std::exception stop here; others travel on to the
// caller.
template <class Send>
void Contained(std::string_view prefix, const Send& send) {
  try {
    send();
  } catch (const std::exception& error) {
    DebugUtil::LogError("{0}{1}", prefix, error);
  }
}

void FillProgress(Envelope::Common& progress) {
  const StorageHome& home = *StorageManager::GetStorage<StorageHome>();
  const StorageM3Game& tiles = *StorageManager::GetStorage<StorageM3Game>();
  // A wallet without an entry for this island is reported as 0 coins.
  const auto coins = home.Coins().ValueOr("islandId_1");
  const int tileLevels = tiles.PlayedLevelCount();
  const int screwLevels = StorageManager::GetStorage<StorageScrewMatch>()->CurLevel();
  // The main level counts from 1, so a player who stands at level 1 has 0 levels behind them,
  // which is also what the port's default gives.
  const int tripleMatchLevels = biTripleMatch->GetMainLevel() - 1;

  progress.set_key(home.Key());
  progress.set_energy(home.Energy());
  progress.set_coin(coins ? coins->GetValue() : 0);
  progress.set_room(home.CurRoomId());
  progress.set_node_count(biRooms->DecoratedNodeCount(home.CurRoomId()));
  // The best of the three games, not their sum: 12 tile levels, 30 screw levels and 4 triple match
  // levels give 30.
  progress.set_max_level(std::max({tileLevels, screwLevels, tripleMatchLevels}));
  progress.set_level_group(home.CurLevelGroup().value_or(""));
  // The last id in the list of played levels, or 0 before the first one.
  progress.set_level_main(tiles.PlayedLevelIDs().empty() ? 0 : tiles.PlayedLevelIDs().Items().back());
  progress.set_max_level_tile(tileLevels);
  progress.set_max_level_screw(screwLevels);
  progress.set_max_level_tm(tripleMatchLevels);
}

const char* PlaceOfChange() {
  switch (biScene->Current()) {
    case BiScenePort::Scene::TileLevel:
      // Dungeon is tested first, so a level that answers yes to both questions is reported as
      // "dungeonlevel".
      if (biTileLevel->IsDungeonLevel()) return "dungeonlevel";
      return biTileLevel->IsChallengeNewLevel() ? "dailynewlevel" : "normallevel";
    case BiScenePort::Scene::TripleMatch: return biTripleMatch->IsPlayingLevel() ? "tmlevel" : "tmhome";
    case BiScenePort::Scene::ScrewLevel: return "smgame";
    case BiScenePort::Scene::Other: break;
  }
  return "home";
}

// A node id of 0 stands for an event about the room as a whole, such as entering or completing it.
Envelope::Decoration DecorationOf(const char* feature, int roomId, int64_t nodeId = 0) {
  Envelope::Decoration decoration;
  decoration.set_feature(feature);
  decoration.set_room_id(roomId);
  decoration.set_room_node_id(nodeId);
  return decoration;
}

// Callers pass the pair of events for one stage of the tutorial: tap, purchase, cleaning or its
// end. The events passed are all Fte steps, so repeated calls for a node still send each step once
// per player.
void SendTutorialNodeStep(int64_t nodeId, GameEventType atFirstNode, GameEventType atSecondNode) {
  // The first node has the higher number, so the two must not be put in numeric order.
  constexpr int64_t kFirstNode = 7900899, kSecondNode = 7900898;
  if (nodeId == kFirstNode) GameBIManager::Instance().SendGameEvent(atFirstNode);
  if (nodeId == kSecondNode) GameBIManager::Instance().SendGameEvent(atSecondNode);
}

}  // namespace

// Progress is read here, at the time of the report, and not when the batch is uploaded. A class
// that the envelope has no field for makes SetPayload throw before anything is queued.
void GameBIManager::SendBIEvent(const IMessage& payload) {
  Envelope envelope;
  FillProgress(*envelope.mutable_common());
  SetPayload(envelope, payload);
  BIManager::Instance().SendEvent(envelope);
}

void GameBIManager::SendGameEvent(GameEventType type, BiText data1, BiText data2, BiText data3, BiText status,
                                  uint64_t duration, bool isAuto) {
  Contained("BI SendGameEvent:", [&] {
    const bool onceOnly = IsFirstBI(type);
    // A finished step leaves before any payload is built, so the repeat costs neither an event nor
    // a log line.
    if (onceOnly && IsFirstBIFinished(type)) return;

    Envelope::GameEvent event;
    // The number is carried over unchanged, so both enums must give an event the same value.
    event.set_game_event_type(static_cast<Envelope::GameEventType>(type));
    event.set_data1(std::move(data1.text));
    event.set_data2(std::move(data2.text));
    event.set_data3(std::move(data3.text));
    event.set_status(std::move(status.text));
    event.set_duration(duration);
    event.set_is_auto(isAuto);
    SendBIEvent(event);

    if (!onceOnly) return;
    // Only now: a step that could not be queued gets another chance.
    SetFirstBIFinished(type);
    DebugUtil::LogWarning("FTE Event Type: \t" + EnumName(type));
  });
}

void GameBIManager::SendHomeGameEvent(GameEventType type, BiText data1, BiText data2, BiText data3, BiText) {
  SendGameEvent(type, std::move(data1), std::move(data2), std::move(data3));
}

// The name alone decides: a new member with "Fte" in it becomes a once-only step with no other
// change, and renaming one can turn that off.
bool GameBIManager::IsFirstBI(GameEventType type) { return Strings::Contains(EnumName(type), "Fte"); }

bool GameBIManager::IsFirstBIFinished(GameEventType type) {
  return StorageManager::GetStorage<StorageHome>()->BiEvents().ContainsKey(static_cast<int>(type));
}

void GameBIManager::SetFirstBIFinished(GameEventType type) {
  const int number = static_cast<int>(type);
  // The number serves as key and value; IsFirstBIFinished looks at the key alone.
  if (!IsFirstBIFinished(type)) StorageManager::GetStorage<StorageHome>()->BiEvents().Add(number, number);
}

namespace {

// "GAME_EVENT_SHOP_OPEN" becomes "GameEventShopOpen" and is then looked up as a member.
std::optional<GameEventType> FindGameEventType(std::string_view name) {
  // The conversion writes ENDLESS2SEA as "Endless2sea", so the three events of that activity are never found by name.
  const std::string member = StringUtils::UpperSnakeToUpperCamel(name);
  // Comparing the name back accepts the exact spelling only. Even if the parser took a text like
  // "12" for a number, it would be turned away here.
  if (const auto type = TryParseEnum<GameEventType>(member); type && EnumName(*type) == member && IsEnumDefined(*type))
    return type;
  return std::nullopt;
}

}  // namespace

std::optional<GameEventType> GameBIManager::TryParseGameEventType(std::string_view name) {
  // A miss is logged in this method but not in NumberedGameEventType, where a level without its
  // own step is an expected case.
  if (const auto type = FindGameEventType(name)) return type;
  DebugUtil::LogError("TryParseGameEventType, parse error, string : {0}", name);
  return std::nullopt;
}

std::optional<GameEventType> GameBIManager::NumberedGameEventType(std::string name, std::string_view token,
                                                                  int number) {
  const std::string digits = std::to_string(number);
  // With token "#" and number 12, "LV#_STEP#" becomes "LV12_STEP12". The search goes on behind the
  // inserted digits; otherwise token "1" with number 11 would find itself again without end. An
  // empty token matches everywhere, so it skips the loop and the name is looked up unchanged.
  for (size_t at = name.find(token); !token.empty() && at != std::string::npos;
       at = name.find(token, at + digits.size()))
    name.replace(at, token.size(), digits);
  return FindGameEventType(name);
}

void GameBIManager::SendCommonOpsEvent(CommonOpsEventType type, CommonOpsEventAction eventAction,
                                       const std::string& eventId, const std::vector<std::string>& args) {
  // EnumName is called inside the lambda, so a failure there is logged as well.
  Contained("", [&] { BIManager::Instance().SendCommonOpsEvent(EnumName(type), eventId, eventAction, args); });
}

BiItem GameBIManager::ResourceId2BIItem(ResourceId resId) {
  using enum BiItem;
  // By number: saves and tables fix the wallet's ids for good.
  static const std::map<int, BiItem> kItems = {
      {1, BoostUndo},       {2, BoostSuperundo},
      {3, BoostShuffle},    {101, Coin},
      {201, Key},           {202, KeyActivity},
      {301, Energy},        {302, EnergyInfinite},
      {601, ScrewBoostAdd}, {602, ScrewBoostBreak},
      {603, ScrewBoostBox}, {1101, ScrewKey},
      {1201, ScrewEnergy},  {1202, ScrewEnergyInfinite},
      {2001, ScrewCoin},    {50001, TmCash},
      {50002, TmTicket},    {50003, TmStar},
  };
  const auto found = kItems.find(static_cast<int>(resId));
  // An id missing from the table gives None, and SendItemChangeEvent still reports the change
  // under that item. A new wallet id therefore needs a row above to be told apart.
  return found == kItems.end() ? None : found->second;
}

void GameBIManager::SendItemChangeEvent(ResourceId resId, int64_t amount, uint64_t current,
                                        const ItemChangeReasonArgs& args) {
  Contained("BI SendItemChangeEvent:", [&] {
    Envelope::ItemChange change;
    change.set_item(static_cast<Envelope::Item>(ResourceId2BIItem(resId)));
    change.set_amount(amount);
    change.set_current(current);
    change.set_reason(static_cast<Envelope::ItemChangeReason>(args.reason));
    change.set_boost_id(args.boostId);
    change.set_data1(args.data1);
    change.set_data2(args.data2);
    change.set_data3(args.data3);
    // The place comes from the scene at this moment, so a change must be reported before the
    // player leaves the level it happened in.
    change.set_from_type(PlaceOfChange());
    SendBIEvent(change);
  });
}

void GameBIManager::SendLevelInfoEvent(const Envelope::LevelInfo& levelInfo) {
  Contained("BI SendLevelInfoEvent:", [&] { SendBIEvent(levelInfo); });
}

void GameBIManager::SendLevelInfoEvent(const std::string& resultStr, const std::string& failReasonStr, bool isRv,
                                       int getDecorateCoinCount) {
  Contained("BI SendLevelInfoEvent:", [&] {
    constexpr int kVideoFactor = 2;
    const std::optional<ScrewLevelReport> level = biScrewLevel->RunningLevel();
    // The throw is caught by Contained: without a running level the call leaves a log line and
    // sends no event.
    if (!level) throw std::logic_error("no screw level is running");

    Envelope::LevelInfo info;
    DescribeScrewLevel(*level, info);
    // "pass" is sent as "smpass", so callers give the bare result.
    info.set_level_result("sm" + resultStr);
    info.set_smfail_reason(failReasonStr);
    info.set_smroom_id(biRooms->CurRoomId());
    info.set_smfurniture_id(biRooms->CurRoomNodeId());
    info.set_smenergy_infinite(biEnergy->IsEnergyUnlimited());
    info.set_smlevel_score(getDecorateCoinCount);
    // With 40 coins and a video, the score is 40, the factor 2 and the video score 80. Without a
    // video the factor is 1 and the video score 0, while the plain score stays 40.
    info.set_smrv(isRv ? kVideoFactor : 1);
    info.set_smlevel_rv_score(isRv ? kVideoFactor * getDecorateCoinCount : 0);
    SendBIEvent(info);
  });
}

void GameBIManager::SendDecoEvent(const Envelope::Decoration& decoration) {
  Contained("BI SendDecoEvent:", [&] { SendBIEvent(decoration); });
}

void GameBIManager::SendDecoEventEnterRoom(int roomId) { SendDecoEvent(DecorationOf("enter_room", roomId)); }

void GameBIManager::SendDecoEventPurchaseStyle(int roomId, int64_t nodeId, int keyCost) {
  // The shared fields come from DecorationOf, and only the key cost is particular to a purchase.
  Envelope::Decoration decoration = DecorationOf("purchase_style", roomId, nodeId);
  decoration.set_room_node_key_cost(keyCost);
  SendDecoEvent(decoration);
}

void GameBIManager::SendDecoEventChangeItem(int roomId, int64_t nodeId, BiText itemId) {
  Envelope::Decoration decoration = DecorationOf("change_style", roomId, nodeId);
  decoration.set_room_node_item_id(std::move(itemId.text));
  SendDecoEvent(decoration);
}

void GameBIManager::SendDecoEventCompleteRoom(int roomId) { SendDecoEvent(DecorationOf("complete_room", roomId)); }

void GameBIManager::SendClickNodeBI(int64_t nodeID) {
  using enum GameEventType;
  SendTutorialNodeStep(nodeID, GameEventFteTapNode7900899, GameEventFteTapNode7900898);
}

void GameBIManager::SendBuyNodeBI(int64_t nodeID) {
  using enum GameEventType;
  SendTutorialNodeStep(nodeID, GameEventFteTapBtnCoinbuy7900899, GameEventFteTapBtnCoinbuy7900898);
}

void GameBIManager::SendCleanNodeBI(int64_t nodeID) {
  using enum GameEventType;
  SendTutorialNodeStep(nodeID, GameEventFteNode7900899Get, GameEventFteNode7900898Get);
}

void GameBIManager::SendCleanFinishNodeBI(int64_t nodeID) {
  using enum GameEventType;
  SendTutorialNodeStep(nodeID, GameEventFteRoom1Clean1End, GameEventFteRoom1Clean2End);
}

}  // namespace velmora
