#pragma once

#include <string>
#include <vector>

#include "configs/table_config_manage.h"
#include "economy/items/config_sheet.h"
#include "economy/items/item_config.h"
#include "engine/core/wiring.h"
#include "framework/core/manager.h"
#include "framework/events/event_dispatcher.h"

namespace velmora {

class BaseEvent;

struct PortraitRewards {
  int Id = 0;
  int UnlockType = 0;
  int UnlockParam = 0;

  FIELDS(PortraitRewards, Id, UnlockType, UnlockParam);
};

class PlayerInfoConfigManager : public Manager<PlayerInfoConfigManager> {
 public:
  const Rows<PortraitRewards>& PortraitRewardsList() { return _portraitRewards.All(); }

 private:
  ConfigSheet<PortraitRewards> _portraitRewards{"playerinfo_portraitrewards"};
};

namespace PlayerInfo {

enum class AvatarType { None, Head, Body, Leg, Jewelry, Pet };
enum class ChangeNameResult { Success, Same, Empty, OutLength, Invalid, CD, DiamondNotEnough };

// Queued on the global bus. The first also tells of the frames' reminders.
inline constexpr char kPortraitEvent[] = "PlayerInfoPortrait";
inline constexpr char kPortraitFrameEvent[] = "PlayerInfoPortraitFrame";
inline constexpr char kAvatarEvent[] = "PlayerInfoAvatar";

// What other players see of this one: a name, a portrait in a frame, an avatar and a pet. All but the name are items,
// and a new one has a reminder until it is seen.
class Model : public Manager<Model> {
 public:
  // The first two take over, if they are owned, when a time-limited one runs out.
  static constexpr int DefaultPortrait = 10001;
  static constexpr int DefaultPortraitFrame = 11001;
  static constexpr int DefaultHead = 21001;
  static constexpr int DefaultBody = 22001;
  static constexpr int DefaultLeg = 23001;
  static constexpr int DefaultJewelry = 24001;
  static constexpr int DefaultPet = 30000;

  // Gives a new player the starting portraits, frames and pets.
  void Init();
  void Release();

  static uint64_t Id();
  std::string Name();
  int GetChangeNameTime() const;
  // Choosing one that is not owned is ignored.
  int Portrait() const;
  void SetPortrait(int id);
  int PortraitFrame() const;
  void SetPortraitFrame(int id);
  std::vector<int> Avatar() const;

  const Rows<ItemConfig>& PortraitConfigs() const { return _portraitConfigs; }
  const Rows<ItemConfig>& PortraitFrameConfigs() const { return _portraitFrameConfigs; }
  // Of portraits.
  int OwenCount() const;
  bool IsPortraitOwned(int id) const;
  bool IsPortraitFrameOwned(int id) const;
  bool IsAvatarOwned(int id) const;
  // Owned, and its time is running.
  bool IsCountDownPortraitOwned(int id) const;
  bool IsCountDownAvatarOwned(int id) const;

  // How an avatar that is not owned can be had. At most one of the three holds.
  bool IsAvatarBuyEnable(int id) const;
  bool IsAvatarInInReward(int id) const;
  bool IsAvatarInActivity(int id) const;
  // The type of the activity that awards it; empty when none does.
  std::string GetAvatarActivity(int id) const;

  void AddPortraitReminder(int id);
  void AddPortraitFrameReminder(int id);
  // An avatar or a pet reminds only the first time that it is won.
  void AddAvatarReminder(int id);
  void ClearPortraitReminder(int id);
  void ClearPortraitFrameReminder(int id);
  void ClearAvatarReminder(int id);
  // Nothing ever leaves a reward pending.
  void PopReward() {}

  int DefaultPortraitID = 0;
  int DefaultPortraitFrameID = 0;
  Rows<ItemConfig> InitDefaultPortraitList;
  Rows<ItemConfig> InitDefaultPortraitFrameIDList;
  bool FirstChangeReminder = false;

 private:
  void GrantDefaults();
  std::string ActivityToWin(int id) const;
  void OnItemChange(const BaseEvent& event);
  void OnPortraitExpired(const BaseEvent& event);
  void OnFrameExpired(const BaseEvent& event);
  void OnAvatarExpired(const BaseEvent& event);

  Rows<ItemConfig> _portraitConfigs;
  Rows<ItemConfig> _portraitFrameConfigs;
  EventSubscriptions _listening;
};

}  // namespace PlayerInfo
}  // namespace velmora
