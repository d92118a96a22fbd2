#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/singleton.h"
#include "network/analytics/bi_text.h"
#include "network/core/wire.h"
#include "proto/bi.enums.h"
#include "proto/velmora_bi.enums.h"

namespace velmora {

enum class ResourceId : int;
namespace proto {
class BiEventVelmora_Decoration;
class BiEventVelmora_LevelInfo;
}  // namespace proto

// Why a balance changed.
struct ItemChangeReasonArgs {
  ItemChangeReasonArgs() = default;
  ItemChangeReasonArgs(ItemChangeReason why, BiText first = {}, BiText second = {}, BiText third = {})
      : reason(why), data1(std::move(first.text)), data2(std::move(second.text)), data3(std::move(third.text)) {}

  ItemChangeReason reason{};
  std::string data1;
  std::string data2;
  std::string data3;
  uint32_t boostId = 0;
  uint64_t cardId = 0;
};

// What every feature reports through; each event goes out with the player's progress at that moment.
//   GameBIManager::Instance().SendGameEvent(GameEventType::GameEventShopOpen, levelId, "lobby");
// An event that cannot be sent is logged and lost, and its sender notices nothing.
class GameBIManager : public Singleton<GameBIManager> {
 public:
  // A step of the first-time experience goes out once for each player.
  void SendGameEvent(GameEventType type, BiText data1 = {}, BiText data2 = {}, BiText data3 = {}, BiText status = {},
                     uint64_t duration = 0, bool isAuto = false);
  // No field of the event carries the fourth detail.
  void SendHomeGameEvent(GameEventType type, BiText data1 = {}, BiText data2 = {}, BiText data3 = {},
                         BiText data4 = {});
  // From a name such as "GAME_EVENT_SHOP_OPEN".
  static std::optional<GameEventType> TryParseGameEventType(std::string_view name);
  // The member named like `name` with every `token` in it written as the number instead, when the game has one: a
  // level's own step of a funnel that exists for some levels only.
  static std::optional<GameEventType> NumberedGameEventType(std::string name, std::string_view token, int number);

  void SendCommonOpsEvent(CommonOpsEventType type, CommonOpsEventAction eventAction, const std::string& eventId,
                          const std::vector<std::string>& args = {});

  // `amount` is the change, and `current` the balance after it.
  void SendItemChangeEvent(ResourceId resId, int64_t amount, uint64_t current, const ItemChangeReasonArgs& args);
  static BiItem ResourceId2BIItem(ResourceId resId);

  void SendLevelInfoEvent(const proto::BiEventVelmora_LevelInfo& levelInfo);
  // For the running screw level. The result is "enter", "pass", "fail" or "quit".
  void SendLevelInfoEvent(const std::string& resultStr, const std::string& failReasonStr = {}, bool isRv = false,
                          int getDecorateCoinCount = 0);

  void SendDecoEvent(const proto::BiEventVelmora_Decoration& decoration);
  void SendDecoEventEnterRoom(int roomId);
  void SendDecoEventPurchaseStyle(int roomId, int64_t nodeId, int keyCost);
  void SendDecoEventChangeItem(int roomId, int64_t nodeId, BiText itemId);
  void SendDecoEventCompleteRoom(int roomId);

  // These act only for the two nodes of the first room that the tutorial leads to.
  void SendClickNodeBI(int64_t nodeID);
  void SendBuyNodeBI(int64_t nodeID);
  void SendCleanNodeBI(int64_t nodeID);
  void SendCleanFinishNodeBI(int64_t nodeID);

  // Milestones, for the outside services and the game server. Any other index or count sends nothing.
  void SendRoomCompleteThirdBI(int roomIdx);
  void SendLevelPlayedThirdBI(int passedCount);
  void SendCompleteDailyBonusBI();
  void SendThirdPartyEvent(const std::string& evt);
  // Records the name in the profile, and tells whether it was there already.
  bool CheckThirdPartyRecord(const std::string& biName);

  // Takes any of the four payloads. Unlike the others, it throws.
  void SendBIEvent(const IMessage& payload);

  static bool IsFirstBI(GameEventType type);
  static bool IsFirstBIFinished(GameEventType type);
  static void SetFirstBIFinished(GameEventType type);
};

}  // namespace velmora
