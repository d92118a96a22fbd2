#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/guide/guide_kinds.h"
#include "home/lobby/lobby_kinds.h"
#include "proto/velmora_bi.enums.h"
#include "storage/core/storage_containers.h"
#include "storage/records/activities/pass_records.h"

namespace velmora {

class Node;
class StorageActivity;

using PassRecords = StorageDictionary<std::string, StorageBattlePassActivity>;

// When a record that is pinned to one configuration moves to the mapping's current one.
enum class PassRepin {
  // Once per record, on the first refresh after the mapping row turns IsOpen on.
  OnceWhenMappingOpens,
  // On each refresh once the server's clock has passed the reward end, while the mapping row is open.
  AfterRewardEnd,
};

// The paths of a pass's layouts.
struct PassLayouts {
  std::string_view main;
  std::string_view cell;
  std::string_view help;
  std::string_view buy;
  std::string_view inlet;
  std::string_view flyItem;
  // Empty for a pass that has no gold pass reward window.
  std::string_view reward = {};
  // The window shown once the gold pass is bought; empty: the activation notice.
  std::string_view bought = {};
  // The chest that opens over a claimed chest or the final box; empty: the common reward window.
  std::string_view rewardBox = {};
};

// The heights of the main window's rows: the title, a level and the final chest.
struct PassRowHeights {
  float title = 238;
  float level = 240;
  float chest = 520;
};

// The events that a pass raises on the global bus.
struct PassEvents {
  std::string_view bought;
  std::string_view claimed;
  std::string_view progress;
  std::string_view buyFailed;
};

struct PassAnalytics {
  GameEventType openMain;
  GameEventType claim;
  GameEventType openBuy;
  GameEventType purchase;
};

// What the passes of the game differ in. Every pass is one PassActivity and one of these.
struct PassTraits {
  std::string_view activityType;
  // The config hub's module and its built-in rows.
  std::string_view configModule;
  std::string_view configFallback;
  int releaseVersionMin;
  PassRecords& (*records)(StorageActivity&);

  // The level event that adds a win, on the tile dispatcher, and the shop's announcement of a payment.
  std::string_view winEvent;
  std::string_view paidEvent;
  // The shop's product type of its gold pass rows.
  int goldPassProductType;
  // Set to 0 on each counted win; the entrance plays its animation once and sets it to 1.
  std::string_view winPreference;
  std::string_view homeEvent;
  PassEvents events;
  PassLayouts layouts;
  std::string_view cellIdentifier;
  std::string_view atlas;

  ItemChangeReason claimReason;
  PassAnalytics analytics;
  GuideTrigger freeIconGuide;
  GuideTargetType freeIconTarget;
  GuideTrigger helpGuide;
  GuideTargetType helpTarget;
  // The guides of the main window and of a free chest only while the player counts level 1.
  bool guidesAtLevelOneOnly;
  // Whether a plain free claim (no chest) also leads to the rules' guide; otherwise only a chest's reward box does.
  bool helpGuideAfterPlainClaim = false;
  RightAuxItemBaseSortType sortKey;

  // Whether the player meets a configuration's open conditions; the screw mode counts its own levels.
  bool (*openCheck)(const std::vector<int>& openType, const std::vector<int>& openTypeParam, const std::string& logStr,
                    bool log) = nullptr;
  // What GetFirstClaimableIndex answers when nothing can be claimed.
  int noClaimable = 0;
  // Whether the claimed event carries the kind of claim: 1 a single free claim, 2 a single gold one, 0 any other.
  bool claimCarriesKind = false;
  PassRepin repin = PassRepin::OnceWhenMappingOpens;

  // In the reward time the entrance, the home popup and the shop's offer also need a reward to claim, or a player far
  // enough for the gold pass still to pay; otherwise having opened the main window is enough.
  bool rewardTimeNeedsClaims = true;
  // Whether the home popup's check opens the main window itself; otherwise the home queue opens it.
  bool popupOpensWindow = true;
  // What else the gold pass gives as it is granted, after it is marked bought.
  void (*onGoldPass)() = nullptr;
  // The main window centres the row this far past the first claimable level.
  int firstShowOffset = 1;
  PassRowHeights rowHeights = {};
  // A chest's sprite in the atlas by its icon id and whether it is open; null: "UI_treasurechest_<id>".
  std::string (*chestSprite)(int chestIcon, bool opened) = nullptr;
  // Whether the main and purchase windows close at once, without their animation.
  bool closesAtOnce = false;
  // Whether the main window shows the season's time left as well, and both windows count it down once a second and
  // then show the end text; otherwise only the purchase window shows it, as a running clock.
  bool countsDownToEnd = false;
  // The store that sells the gold pass: its price text and its purchase; null: the main store's.
  std::string (*price)(int shopId) = nullptr;
  void (*purchase)(int shopId, Node* asker) = nullptr;
};

// The two passes of the tile game.
extern const PassTraits kBattlePass;
extern const PassTraits kBattleCatPass;

}  // namespace velmora
