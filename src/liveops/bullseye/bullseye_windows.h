#pragma once

#include "app/level_enums.h"
#include "engine/tweens/tween.h"
#include "liveops/contests/board_windows.h"
#include "liveops/contests/collect_window.h"
#include "liveops/contests/contest_entrance.h"
#include "liveops/contests/ranked_list.h"

namespace velmora {

class Image;

// The board while the contest runs: the time left, the five marks of the multiplier, and the places with the player's
// own pinned to an edge while it is out of view.
class ArcheryMainController : public ContestBoardWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

// Invites a player who has not yet joined, and offers a level.
class ArcheryPopController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

// The rules; its close button works only after a moment.
class ArcheryPopInfoController : public ContestWindow {
 private:
  static constexpr float kLockedSeconds = 1.7f;

  void PrivateAwake() override;
  void Update() override;

  float _time = kLockedSeconds;
};

// Warns a player leaving a level of what the streak is worth, and pauses the level while it shows.
class ArcheryPopupController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void OnClickGiveBtn();

  QuitEnum _quit = QuitEnum::ForceQuit;
  FailUIEnum _failUI = FailUIEnum::Normal;
  Ref<Image> _current;
};

// The final board, centred on the player, and the claim.
class ArcheryRewardsController : public ContestRewardsWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

class ArcheryCollectController : public ContestCollectWindow {
 private:
  const CollectLook& Look() const override;
  int Place() const override;
  std::optional<ResList> Rewards() const override;
  void Claim() override;
};

// At the start of a counted level: what its win will score. It closes by itself.
class ArcheryTipsController : public ContestWindow {
 private:
  static constexpr float kShownSeconds = 3.5f;

  void PrivateAwake() override {}
  void OnOpenWindow(const Args& args) override;
};

// The contest's entry on the lobby's left side bar: the time left or the collect button, the place rolling from the
// last one shown, and the multiplier's rise.
class ArcheryInletController : public ContestEntrance {
 public:
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;
  void OnRefIconInfo(bool changed);

 private:
  void Awake() override;
  void OnDestroy() override;
  bool OnSecond() override;
  void ShowMode();
  void OnBackHome() override { OnRefIconInfo(true); }

  Tween _rollOld, _rollNew;
};

void RegisterBullsEyeWindows();

}  // namespace velmora
