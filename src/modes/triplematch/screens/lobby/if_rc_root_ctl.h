#pragma once

#include <array>
#include <climits>
#include <vector>

#include "framework/events/event_dispatcher.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class RcChestLobby;

class Image;
class Text;

// The lobby's level button: the next level, its difficulty, the lives it takes and the golden hatter's streak. It is
// also where the mode's stars and level rewards fly.
class IFRcRootLevelButton : public Component {
 public:
  static constexpr auto kStreakKey = "LobbyMain.LevelButton.Streak";
  static constexpr auto kRefreshEvent = "LobbyRefreshShow";
  static inline int MaxLevel = INT_MAX;

  static Node* GetTopView() { return _topView.Get(); }
  // True when the badge animates; the lobby's chain then waits for it.
  bool TryShowGoldenHatter();
  void Refresh();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnClick();
  void OnRefreshEvent(const BaseEvent&) { Refresh(); }
  Routine PlayBadge(bool animate);

  static inline Ref<Node> _topView;
  Ref<Text> LevelText;
  Ref<Image> TagIcon, PullIcon;
  EventSubscriptions _listening;
};

// The mode's lobby: the level button, the chests, the weekly gate, the entrance areas and the remove-ads button.
class IfRcRootCtl : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UIMain";
  static constexpr float CloseTime = 10;

  static Ref<IfRcRootCtl> Open(Node* parent);
  static Ref<IfRcRootCtl> Opened();
  // The island of a lobby scene made ahead, framed for the band of the screen that the lobby last framed it for.
  static void FrameIslandAhead(Node& lobby);

  bool PlayRootAnimation() const override { return false; }
  bool SkipsCanvas() const override { return true; }
  // The lobby is a page of the home, not a popup: the back key passes it by, to the home's question whether to quit.
  bool OnBack() override { return false; }
  bool IsNeedCloseClick() const;
  IFRcRootLevelButton* LevelButtonView() const { return _levelButton.Get(); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnBackClick();
  // Readies the window that the level button opens over the prepare window while the lobby arrives.
  Routine ReadyHatterHelp();
  void RefreshNoAds(const BaseEvent& = BaseEvent(""));
  void FrameIsland();

  float time = 0;
  // The island's camera as its scene placed it, and the band of the screen that it was last framed for: its floor,
  // ceiling, left and right, and the screen's width and height, in pixels.
  Ref<Node> _islandCamera;
  float _homeSize = 0;
  Vec3 _homePosition{0};
  std::array<float, 6> _framedFor{};
  Ref<IFRcRootLevelButton> _levelButton;
  std::vector<Ref<RcChestLobby>> _chests;
  Ref<Node> _noAdsBtn;
  std::vector<std::pair<int, Ref<Node>>> _flyTargets;
  EventSubscriptions _listening;
};

// The bare lobby of the mode, which only carries the resource bar.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class IFRcRootForHomeCtl : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "UIRcMain/UIMainForHome";
  static Ref<IFRcRootForHomeCtl> Open();
  // A page of the home as well.
  bool OnBack() override { return false; }

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnCloseWindow(bool destroy) override { HideItemBar(); }
};

}  // namespace velmora
