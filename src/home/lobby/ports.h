#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/wiring.h"
#include "engine/scene/component.h"
#include "home/lobby/lobby_kinds.h"

// What the lobby needs from the modes and features that it hosts. The tab or button of one that is not wired is hidden.
namespace velmora {

class SuperMainController;
class UIResourcesGroupController;

// Each adds its view to the node that it is given. "Theme" is the album.
inline Slots<Callback<Ref<SuperMainController>(Node&)>> lobbyViews{"LobbyViews", {"Theme"}};

// The entries that no activity's factory makes. The first two are made under the left column's content; the third is
// added to its node in the lobby's layout. Each gives its Aux_ItemBase, or nothing.
inline Slots<Callback<Ref<Component>(Node*)>> lobbyEntries{"LobbyEntries",
                                                           {"DailySign", "EmailBind", "DailyChallengeNew"}};

struct GoldSliderPort {
  virtual ~GoldSliderPort() = default;

  // Finds or adds the golden tiles' widget. Its Show refreshes it.
  virtual Ref<SuperMainController> AddWidget(Node& slider) { return nullptr; }
  virtual void DisableRewardBox(Node& slider) {}
  // 0 while the collection is closed.
  virtual int GetCurConfigIndex() const { return 0; }
};
inline Port<GoldSliderPort> goldSlider{"GoldSlider"};

struct CollectRoomLobbyPort {
  virtual ~CollectRoomLobbyPort() = default;

  // The room of the running activity.
  virtual std::optional<int> CurRoomId() const { return std::nullopt; }
  virtual void CheckOrExecuteOpenDecoListGuide() {}
  virtual void CheckOrExecuteBuyNodeGuide() {}
  virtual void CheckOrExecuteOpenRoomMainListGuide() {}
  // Finds or adds the timer widget of a room's entry in the chooser. The node starts inactive.
  virtual void RefreshTimeGroup(Node& timeGroup, int roomId) {}
};
inline Port<CollectRoomLobbyPort> collectRoomLobby{"CollectRoomLobby"};

struct SignInCalendarPort {
  virtual ~SignInCalendarPort() = default;

  virtual void OpenMainUI() {}
};
inline Port<SignInCalendarPort> signInCalendar{"SignInCalendar"};

struct RankEntryPort {
  virtual ~RankEntryPort() = default;

  virtual bool IsEnabled() const { return false; }
  virtual bool HasJoined() const { return false; }
  virtual int Rank() const { return 0; }
  // Of the player's own contest, and of the activity.
  virtual int64_t ContestSecondsLeft() const { return 0; }
  virtual std::string ActivityLeftTimeText() const { return {}; }
  virtual std::string ActivityId() const { return {}; }
  virtual void RefreshRobotScores() {}
  virtual void OpenWindow() {}
};
inline Port<RankEntryPort> rankEntry{"RankEntry"};

struct DailyEntriesPort {
  virtual ~DailyEntriesPort() = default;

  virtual bool IsChallengeEnabled() const { return false; }
  virtual bool IsTodaysChallengePassed() const { return false; }
  // Renews the video shop's list once a new day has begun.
  virtual void UpdateVideoShop() {}
};
inline Port<DailyEntriesPort> dailyEntries{"DailyEntries"};

// The shop's window, and the offers whose entries the side bars show. While there is no shop, its button opens
// nothing and the offers' entries stay hidden.
struct LobbyShopPort {
  virtual ~LobbyShopPort() = default;

  // `source` tells the analytics where the player opened it from.
  virtual void OpenShop(bool withBackground, std::string_view source) {}

  // Starts the next bank when it is due.
  virtual void UpdatePiggyBank() {}
  virtual bool IsPiggyBankOpen() { return false; }
  // Open at all times, with no countdown.
  virtual bool IsPiggyBankAlwaysOpen() const { return true; }
  // What the entry shows until the newest coins have flown in.
  virtual int PiggyBankCoins() const { return 0; }
  virtual std::string PiggyBankTimeLeft() const { return {}; }

  // In percent; none while the player's pack level has no row.
  virtual std::optional<int> StartPackDiscount() { return std::nullopt; }
};
inline Port<LobbyShopPort> lobbyShop{"LobbyShop"};

}  // namespace velmora
