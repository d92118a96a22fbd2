#pragma once

#include <string>
#include <string_view>

#include "economy/wallet/res_data.h"
#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/render/sprite.h"

// What the economy needs from the features above it.
namespace velmora {

class Node;

// Where the player is, and the flight of rewards to the bars of the home.
struct RewardScenesPort {
  virtual ~RewardScenesPort() = default;
  virtual bool InTileLevel() const { return false; }
  virtual bool InScrewLevel() const { return false; }
  // Flies the rewards to the bars that count them, then calls back.
  virtual void FlyToBars(ResList rewards, Action<> onLanded) { onLanded(); }
};
inline Port<RewardScenesPort> rewardScenes{"RewardScenes"};

// The home's bars, which count a payment down while the home shows.
struct HomeSpendingPort {
  virtual ~HomeSpendingPort() = default;
  virtual void ShowSpent(ResourceId currency, int amount) {}
};
inline Port<HomeSpendingPort> homeSpending{"HomeSpending"};

// The tile mode's side of the rewards: its tiles and themes, and how far the player has come.
struct TileRewardsPort {
  virtual ~TileRewardsPort() = default;
  // The count of the level that the player is on.
  virtual int LevelIndex() const { return 0; }
  virtual SpritePtr TileSprite(int /*tileId*/) const { return nullptr; }
  virtual void UnlockTile(int /*tileId*/) {}
  virtual void UseTheme(int /*themeId*/) {}
  // A full refill of lives, in coins, before any discount.
  virtual int LivesRefillPrice() const { return 0; }
};
inline Port<TileRewardsPort> tileRewards{"TileRewards"};

// The rooms' nodes, which a reward can unlock.
struct RoomRewardsPort {
  virtual ~RoomRewardsPort() = default;
  virtual std::string NodeText(int /*nodeId*/) const { return {}; }
  // What the node's room still waits for.
  virtual std::string LockedRoomText(int /*nodeId*/) const { return {}; }
  virtual void UnlockNode(int /*nodeId*/) {}
};
inline Port<RoomRewardsPort> roomRewards{"RoomRewards"};

// The rewarded videos, and what the ads' table gives for them.
struct RewardVideosPort {
  virtual ~RewardVideosPort() = default;
  // The factor on the price of a refill of lives; 0 for none.
  virtual float LivesRefillFactor() const { return 0; }
  virtual ResList Bonus(std::string_view /*placement*/) const { return {}; }
  // Plays a video whose reward the caller grants, and answers whether it was watched.
  virtual void Play(std::string_view /*placement*/, Action<bool> onWatched) { onWatched(false); }
  // Keeps the window's video button and its loading sign to whether a video is at hand, until StopShowingState.
  virtual void ShowState(Node& /*window*/, std::string_view /*placement*/, Node* /*button*/, Node* /*loading*/) {}
  virtual void StopShowingState(Node& /*window*/) {}
};
inline Port<RewardVideosPort> rewardVideos{"RewardVideos"};

// The daily challenge's jigsaw.
struct JigsawPiecesPort {
  virtual ~JigsawPiecesPort() = default;
  virtual SpritePtr GetNodeIcon(int /*nodeId*/) { return nullptr; }
};
inline Port<JigsawPiecesPort> jigsawPieces{"JigsawPieces"};

}  // namespace velmora
