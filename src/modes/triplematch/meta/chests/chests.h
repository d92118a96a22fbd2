#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tweens/tween.h"
#include "framework/core/manager.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/config/chest_config.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Animator;
class Button;
class Image;
class LocalizeTextMeshProUGUI;
struct RcLevelData;
struct RcGetRewardPars;

// What the star chest and the level chest do differently.
struct ChestTraits {
  int (*unlockLevel)();
  int (*progress)();
  int (*claimed)();
  // The chest row of that number and its threshold.
  const Rc::ChestRow* (*row)(int claimed, int& threshold);
  // What a won level adds.
  int (*gainOf)(const RcLevelData& level);
  void (*add)(int gain);
  // Takes the threshold off and moves on to the next row.
  void (*claimEnd)(int threshold);
  ItemChangeReasonArgs (*reason)();
  void (*openReward)(std::shared_ptr<RcGetRewardPars> pars);
  void (*openInfo)();
  // The star chest shows "+N" and waits for it; it also skips its refresh while hidden below its level.
  bool showsGain;
};

// A chest button of the lobby: its fill, its count, and its claim when full.
class RcChestLobby : public Component {
 public:
  explicit RcChestLobby(const ChestTraits& traits) : _traits(traits) {}

  void UpdateProgress(bool isAni);
  bool InAction() const;
  void OnChestButtonClicked();
  void ClaimRewards();
  std::vector<RcItemData> GenerateReward() const;
  bool IsFull() const { return _isFull; }
  bool Shown() const { return _shown; }

  // Draws one reward from a group: r in [0, 100), each weight taken from it in turn.
  static std::vector<RcItemData> Draw(const Rc::ChestRow& row);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTMatchResultExecute(const BaseEvent& event);
  static Routine ShowGain(Ref<RcChestLobby> self, int gain);
  void ClaimCallBack();

  const ChestTraits& _traits;
  Ref<Button> _chestButton, _claimButton;
  Ref<Image> _fill;
  Ref<Node> _effect, _gainLabel;
  Ref<LocalizeTextMeshProUGUI> _text, _gainText;
  bool _isFull = false;
  bool _shown = true;
  bool _isPlaying = false;
  Tween tween, tween2;
  EventSubscriptions _listening;
};

// The star chest, on the lobby's "Root/ButtonStars".
class RcGiftBoxLobbyUI : public RcChestLobby {
 public:
  RcGiftBoxLobbyUI();
};

// The level chest, on the lobby's "Root/ButtonGradeBox".
class RcLevelGiftBoxLob : public RcChestLobby {
 public:
  RcLevelGiftBoxLob();
};

// The level chest's start.
class RcLevelGiftBoxMod : public Manager<RcLevelGiftBoxMod> {
 public:
  int LevelGiftBoxUnlock() const;
  static RowPtr<Rc::LevelChest> GetLevelChestReward(int curIndex);
  // A player who arrives at the unlock level with nothing counted starts at one.
  void InitModel();
};

// What a chest that is not full yet still needs.
class RcStarChestPopUp : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIStarsBox/UIStarsBox";
  static Ref<RcStarChestPopUp> Open();

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const UIWindowDataPtr& data) override;
};

class RcLevelGiftBoxPopUp : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIGradeBox/UIGradeBox";
  static Ref<RcLevelGiftBoxPopUp> Open();

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const UIWindowDataPtr& data) override;
};

}  // namespace velmora
