#pragma once

#include "economy/wallet/res_data.h"
#include "game/tile/screens/loss/failure_windows.h"
#include "liveops/contests/contest_entrance.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Animator;
class Slider;

// The collection room's entry on the lobby's left side bar, with the time left.
class UICollectionRoomButtonController : public ContestEntrance {
 public:
  // Nothing while the activity is neither open nor paying its chests.
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

  // The entry has been shown in this run of the game.
  static inline bool gHasSendBi = false;

 private:
  void Awake() override;
  bool OnSecond() override;
  // Shows or hides it, and has the lobby refresh its room switch when that changes.
  void Show(bool shown);
};

// One chest on the room's progress bar: closed, due or opened, small or the big last one.
class UICollectionRoomGiftController : public Component {
 public:
  void Refresh(int chestId, bool isBig);
  void RefreshState();
  int ChestId() const { return _chestId; }

 private:
  void Awake() override;
  void OnPress();

  ResList _resDatas;
  int _chestId = 0;
  bool _isBig = false;
};

// The room's picture, its chests along the bar of its progress, and the play or claim button.
class UIPopupCollectionRoomMainUIController : public UIWindowController {
 public:
  const std::vector<Ref<UICollectionRoomGiftController>>& Gifts() const { return _gifts; }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnDestroy() override;
  Routine TickTime();
  void RefreshButtons();
  void RefreshChests();
  void GuideStartCheck();
  void OnPlay();
  void OnClaim();
  void StartLevel();

  Ref<Slider> _progressSlider;
  Ref<Node> _boxRectTrans;
  Vec3 startPos{0};
  int _diff = 0;
  Ref<Node> _templateChestObj;
  std::vector<Ref<UICollectionRoomGiftController>> _gifts;
  int _curRoomId = 0;
};

// How the room is played; its callback runs as it closes.
class UICollectionRoomHelpController : public UIWindowController {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

  Action<> _callback;
};

// A lost level of the room that had gathered some of its tiles: what giving up costs.
class UICollectionFailedController : public UIGameFailedController {
 protected:
  void InitView() override;
  void RefreshView() override;
  void OnBtnClose() override;
  void OnBtnReplay() override;
  void OnExitClick() override;
};

// Why no level of the room can be played: the track is at its end, the activity is over or the room is finished.
class UIPopupCollectionComingSoonController : public UIWindowController {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void BackMainRoom();
};

// Too few tokens for a piece of the room: a level earns more.
class UIPopupNoCollectionController : public UIWindowController {
 public:
  static void ShowUI();

 private:
  void PrivateAwake() override;
};

// The time left on the room's entry in the room chooser.
class UICollectionTimeGroupController : public Component {
 public:
  void Refresh(int roomId);

 private:
  void OnEnable() override;
  Routine Tick();
  void Restart();

  RoutineHandle updateTimer;
  int _roomId = 0;
};

void RegisterCollectRoomWindows();

}  // namespace velmora
