#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level_enums.h"
#include "engine/core/ordered_map.h"
#include "engine/core/wiring.h"
#include "engine/scene/component.h"

// What the level's windows ask of the activities that take part in a level.
namespace velmora {

class Image;
class M3Item;
class UIWindow;

// What a triple did for a dungeon's target.
enum class DungeonTargetResult { None, Advanced, Completed };

// Lists the faces that a dungeon level wants cleared.
class DungeonTargetPanel : public Component {
 public:
  virtual void SetData(const OrderedMap<int, int>& countsByFace) = 0;
  // Empty for a face that is no target.
  virtual Ref<Node> GetTargetIcon(int tileType) const = 0;
  virtual void PlayTargetEffect(int tileType) = 0;
};

// A face on its way from the tray to that panel.
class DungeonFlyingIcon : public Component {
 public:
  enum class ShowType { Flying, Arrived, Unlocking };

  virtual Ref<Image> Icon() const = 0;
  virtual void SetData(DungeonTargetResult result, bool isLast, int tileType) = 0;
  virtual void SetShowType(ShowType type) = 0;
  virtual void ResetShowType() = 0;
  // The burst on the lock.
  virtual void PlayBao() = 0;
};

struct DungeonScreensPort {
  virtual ~DungeonScreensPort() = default;

  // Makes the panel under the parent.
  virtual Ref<DungeonTargetPanel> CheckShowDungeonPoint(Node* parent) { return nullptr; }
  // Of a layout whose root carries a DungeonFlyingIcon.
  virtual std::string FlyingIconPath() const { return {}; }
  virtual OrderedMap<int, int> GetTargetTileTypeNumUIDic() const { return {}; }
  virtual DungeonTargetResult UpdateTargetTileTypeNumDic(int tileType,
                                                         const std::vector<std::shared_ptr<M3Item>>& tiles) {
    return DungeonTargetResult::None;
  }
  virtual void SyncTargetTileTypeNumUIDic(int tileType, DungeonTargetResult result) {}
  virtual void SyncTargetTileTypeNumLockDic(int tileType) {}
  // The guide points at the panel where it stands, again after a resize.
  virtual void CheckLevelGuide(const Ref<Node>& panel) {}
  // The player has left one of its levels unfinished.
  virtual void SetBackHomeFromGame() {}
};
inline Port<DungeonScreensPort> flowerDungeonScreens{"FlowerDungeonScreens"};
inline Port<DungeonScreensPort> parisDungeonScreens{"ParisDungeonScreens"};

struct WinStreakScreensPort {
  virtual ~WinStreakScreensPort() = default;

  virtual void AddUseBoostCount() {}
  virtual void AddReviveCount() {}
  virtual bool IsCanPopOnGameWin() const { return false; }
  virtual bool IsCanPopOnGameFail() const { return false; }
  // Its window carries on from there: home through the placement's interstitial, or into the replay.
  virtual void OpenMainWindow(const std::string& placementId, QuitEnum quit, bool replay) {}
  virtual bool CanShowQuitTip() const { return false; }
  virtual int StreakLevel() const { return 0; }
  virtual int MaxLevel() const { return 0; }
};
inline Port<WinStreakScreensPort> winStreakScreens{"WinStreakScreens"};

struct BullsEyeScreensPort {
  virtual ~BullsEyeScreensPort() = default;

  virtual bool CanShowQuitTip() const { return false; }
  virtual int PassCount() const { return 0; }
};
inline Port<BullsEyeScreensPort> bullsEyeScreens{"BullsEyeScreens"};

struct StreakLadderScreensPort {
  virtual ~StreakLadderScreensPort() = default;

  // It takes part in the level in play.
  virtual bool IsActiveInLevel() const { return false; }
  // Whether it has put its progress on the window.
  virtual bool ShowGameVictoryUI(UIWindow& window) { return false; }
  virtual void ShowGameFailUI(UIWindow& window) {}
};
inline Port<StreakLadderScreensPort> streakBallonScreens{"StreakBallonScreens"};
inline Port<StreakLadderScreensPort> streakSeabedScreens{"StreakSeabedScreens"};

struct LevelRushScreensPort {
  virtual ~LevelRushScreensPort() = default;

  // Nothing while no rush runs.
  virtual std::optional<int> CurProgress() const { return std::nullopt; }
  // What one win adds.
  virtual int TokenCollect() const { return 0; }
  // Makes the preview under the anchor, and starts it afresh.
  virtual void ShowPreview(Node& anchor, int from, int to) {}
};
inline Port<LevelRushScreensPort> levelRushScreens{"LevelRushScreens"};

struct CollectRoomScreensPort {
  virtual ~CollectRoomScreensPort() = default;

  // The tokens that a video after a win grants.
  virtual int GetRvToken() const { return 0; }
};
inline Port<CollectRoomScreensPort> collectRoomScreens{"CollectRoomScreens"};

// Where the player ran short of coins.
enum class CoinShortage { Prop = 1, Revive = 2 };

// Offered before the shop. Each answers whether it has opened its window.
inline Slots<bool (*)(CoinShortage)> coinShortageOffers{"CoinShortageOffers", {"ThreeGiftPack", "ThreeGiftPackBee"}};

}  // namespace velmora
