#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "liveops/winstreak/core/win_streak_map.h"
#include "modes/triplematch/activities/framework/activity_entrance.h"
#include "ui/triplematch/ui_window_for_rc_only_controller.h"

namespace velmora {

class Image;
class RectTransform;

namespace RcWinStreak {

struct EventRefreshTMWinStreak;

// The 3D contest as its windows see it.
WinStreakSource& Source();

// The player's head: its portrait in its frame.
class UIMe : public UIHead_Tile {
 protected:
  void PrivateAwake() override;
  void Start() override;

 private:
  Ref<Image> _avatarImage;
  Ref<Image> _frameImage;
};

// A robot's head, showing a portrait item.
class UIRobot : public UIHead_Tile {
 public:
  void SetData(int itemId) override;

 protected:
  void PrivateAwake() override;

 private:
  Ref<Image> _avatarImage;
};

// The reason the level ended: 0 a quit, 1 the time, 2 a full bar; 0 too from the lobby or after a win.
struct UIMainDataTmtm : UIWindowData {
  explicit UIMainDataTmtm(unsigned reason = 0) : failReason(reason) {}
  unsigned failReason = 0;
};

// The map of a running challenge; with a result waiting it plays it, applies it, and leads on.
class UIMain : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "RcLavaChallenge/Prefabs/UIWinStreakMain";
  static void Open(unsigned failReason);
  // Closes the map; with a level loaded, a win goes home and a loss to the level-failed window.
  void OnCloseBtnClickedINGame();
  const WinStreakMap& Map() const { return _map; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnDestroy() override;
  void Update() override;

 private:
  static const WinStreakMapTraits& MapTraits();
  Routine ShiftForBanner();
  void RefitBannerRoom();
  // The path stands on the screen's foot: a screen shorter than it shrinks it about its middle, under the same top bar.
  void FitPath();

  std::shared_ptr<UIMainDataTmtm> _uiDataTmtm;
  float _tick = 0;
  // The path's scale as its layout, or a tablet's, gave it, and the screen's height it was last fitted to.
  std::optional<float> _pathScale;
  float _pathFor = 0;
  // The room kept along the foot for the banner, 0 for none, and the window's height it was made for.
  float _bannerRoom = 0;
  float _bannerFor = 0;
  WinStreakMap _map{MapTraits(), Source()};
};

// Invites to a challenge, or counts down to a retry.
class UIWaitForRc : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "RcLavaChallenge/Prefabs/UIWinStreak";
  static void OpenS();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnStart();

  WinStreakWaiting _waiting{Source()};
  bool isStart = false;
};

// The player meets 99 robots.
class UIChallengeStart : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "RcLavaChallenge/Prefabs/UIWinStreakMatch";
  static void Open();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;
  void OnDestroy() override;

 private:
  // The lobby's chain waits on the challenge this window was started from, and the map takes that wait over.
  bool _holdsLobbyChain = false;
  bool _mapOpened = false;
};

// The won challenge and the share, already paid when the win was applied.
class UIChallengeSuccess : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "RcLavaChallenge/Prefabs/UIWinStreakSuccess";
  static constexpr auto kFlyCount = "ZoderurAzedozo/RcBusiness/RcLavaChallenge/Prefabs/FlyCount";
  static void Open();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const UIWindowDataPtr& data) override;

 private:
  void OnClose();
  Routine Leave();

  int _winPrize = 0;
  int _robotCount = 0;
};

// The rules, with the prize pool.
class UIHelp : public UIWindowForRcOnlyController {
 public:
  static constexpr auto kPath = "RcLavaChallenge/Prefabs/UIWinStreakHelp";
  static void Open();
  bool IsTouchBgClose() const override { return true; }

 protected:
  void PrivateAwake() override;
};

// The contest's button in the lobby: a ring for the streak and the time left.
class UIEntrance : public Activity::ActivityEntrance<UIEntrance> {
 public:
  static constexpr auto kAsset = "ZoderurAzedozo/RcSystem/Entrance/Prefabs/Entrance_TMatchWinStreak";
  static Activity::ActivityModel& EntranceModel();
  // Shown only once the contest is unlocked.
  static void Prepare(Node& entrance);
  // The streak ring: 0.1 for no streak, 0.9 for seven won levels, 0.1 after a lost level.
  static float Fill();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  // Whatever the files.
  bool IsActivityInReward(bool isDependRes) override;
  void UpdateTime() override;
  void OnClick() override;

 private:
  void UpdateProgress();
  void OnRefresh(const EventRefreshTMWinStreak& event);

  Ref<Image> fill;
};

void RegisterWindows();

}  // namespace RcWinStreak
}  // namespace velmora
