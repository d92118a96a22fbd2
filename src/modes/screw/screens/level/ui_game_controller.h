#pragma once

#include <iterator>
#include <map>
#include <optional>

#include "economy/core/resource_id.h"
#include "engine/tweens/tween.h"
#include "framework/events/game_events.h"
#include "modes/screw/core/framework/timer.h"
#include "modes/screw/core/level/screw_match_data.h"
#include "ui/windows/ui_window.h"

namespace velmora {
class Animator;
class Image;
class Text;
}  // namespace velmora

namespace velmora::ScrewScripts {

class ScrewMatchData;

// The head-up display of a screw level: its number or countdown ring, the difficulty sign, the teaching text, the
// settings button and the three boosters, with their hints and unlock burst.
class UIGameController : public UIWindowController {
 public:
  // The booster's icon of that item type (1 hole, 2 hammer, 3 box), which the unlock popup flies onto.
  Ref<Image> GetItemImage(int itemType) const;
  int GuideType() const { return guideType; }

  void RefreshView();
  void RefreshViewBtn(int resourceId);

 private:
  void PrivateAwake() override;
  void CloseBtnAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void Update() override;

  void SetView();
  void OnAddEmptyHoleBtn();
  void OnBrokenBtn();
  void OnAddCanPlaceScrewBoxBtn();
  void OnCancleBrokenBtn();
  void OnSettingBtn();
  void FitBars();
  // The foot of the window keeps the room of the banner below the level, whose height depends on the screen's shape.
  void FitFoot();
  void UpdateItemGuide();
  void UpdateCountdown();
  void CheckItemGuide();
  void PlayUnlockBurst(int itemType);
  Routine StartBanner();
  Routine PrepareEndWindows();

  void OnBoxesMoved(const Game::EventData&);
  void OnResourceChanged(const Game::EventData& data);
  void OnItemPlayType(const Game::EventData& data);
  void OnUnlockItemAni(const Game::EventData& data);
  void OnHoleChange(const Game::EventData&);

  static constexpr const char* kBars[] = {"Root/TopGroup", "Root/UIContainer_Item"};
  // Where the bars stand at full size, and what they were last fitted to.
  Vec2 barsAt[std::size(kBars)]{};
  ScrewMatchConst::FitBasis barsFittedTo;
  ScrewMatchData* curScrewMatchData = nullptr;
  int guideType = -1;
  float curNoActionTime = 0;
  bool isNoActionInTime = false;
  float limitTime = 0;
  // Where the layout puts the teaching notice.
  std::optional<Vec2> infoTextAt;
  std::map<int, Tween> iconTweens;
  std::map<int, Ref<Node>> _lockNodes, _addImages, _countNodes, _maskImages;
  std::map<int, Ref<Text>> _countTexts, _unlockSignTexts;
  Ref<Animator> itemBarAnimator;
  Ref<Animator> containerAnimator;
  Ref<Animator> alarmAnimator;
  RoutineHandle bannerRoutine;
  RoutineHandle prepareRoutine;
  Game::EventAction _onBoxesMoved, _onResource, _onPlayType, _onUnlock, _onHole;
};

// One wallet amount with an optional add button; unlimited lives count down.
struct ResourceItemData {
  ResourceId resourceType = ResourceId::SMCoin;
  bool enableAddBtn = false;
};

// Registered as a window, but no flow opens it as one: see "What play does not open" in docs/architecture.md.
class UIItem_Resource : public Component {
 public:
  FIELDS(UIItem_Resource);

  void SetView(const ResourceItemData& data);
  void RefreshView();
  const ResourceItemData& Data() const { return data; }

 private:
  void Awake() override;
  void OnDestroy() override;
  void OnGetBtn();
  void OnResourceChanged(const Game::EventData& event);
  void OnLivesChanged();
  void CountDown();
  void ShowCountdown();

  ResourceItemData data;
  int countdown = 0;
  Framework::TimerTaskPtr _countdownTimer;
  Game::EventAction _onResource;
};

// A row of wallet amounts.
class UIItem_ResourceGroup : public Component {
 public:
  FIELDS(UIItem_ResourceGroup);

  // Appends an entry for each, in order.
  void SetView(const std::vector<ResourceItemData>& entries);
};

// An icon with an amount.
class UIItem_Item : public Component {
 public:
  FIELDS(UIItem_Item);

  void Set(ResourceId resourceType, int count, std::optional<bool> underlay = std::nullopt);
};

}  // namespace velmora::ScrewScripts
