#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/game_events.h"
#include "game/tile/screens/base/level_popup.h"

namespace velmora {

class UIGameTargetController;
class VictoryChests;

// Celebrates a won level and leads on to the next or home. A level of the main track gets the page "Root", with the
// chests' bars; a level that was about collecting, or a challenge, gets "FirstGroup", which shows one reward at a time.
class UIGameVictoryController : public LevelPopup {
 public:
  static constexpr auto kPath = "UIGame/UIGameVictory";

  METHODS(UIGameVictoryController, OnEventDouble, OnEventGemDouble, OnEventCollectDouble, OnBtnReplay,
          DoNextLevelNormal, HideButtons, OnBtnWatch, OnRvWatchCollectKey, OnCollectCoinOpend);

  Ref<Node> GetRoot() const { return _mainPage; }
  // While it is, the buttons of the main page do nothing.
  bool IsLocked() const { return _isPlayingAnimation; }

  // For the layout's clips and controls.
  void OnEventDouble();
  void OnEventGemDouble();
  void OnEventCollectDouble();
  void OnBtnReplay();
  void DoNextLevelNormal();
  void HideButtons() { _buttons->SetActive(false); }
  void OnBtnWatch();
  void OnRvWatchCollectKey() { OnRvWatchCollect(); }
  void OnCollectCoinOpend();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnDestroy() override;

 private:
  // What a video gives. The placement is the one that analytics hears of.
  struct Grant {
    int resourceId;
    int amount;
    std::string_view placement;
  };

  static constexpr auto kRewardAppear = "appear_0";
  static constexpr auto kRewardDisappear = "disappear_0";

  static bool IsChallengeLevel();
  static bool IsCollectRoomLevel();

  void Update() override;
  void Refresh();
  Routine ShowNormalReward();
  Routine ShowStreakBallon(int chestsOpened);
  bool CheckStreakBallon();
  Routine ShowNormalRewardButtons();
  void PlayAppearAni();

  void OnBtnNext();
  void DoNextLevelAndroid();
  void GotoNextLevel();
  void OnBtnHome();
  void BackHome(std::string closingState);
  void DisableAllButton();

  // victory_rewards.cpp
  void InitCollect();
  void CreateReward();
  void CreateChallengeReward();
  bool CreateRewardForCollect();
  void OfferCollectVideo(int resourceId, int stillToFly);
  void OnCollectOpend();
  void OnCollectOpend1();
  bool IsCollectTargetFly() const;
  void FlyCollect();
  void FlyCoinCollect();
  void Fly(Ref<UIGameTargetController> counter, Ref<Node> item, int from, int to, bool restoreCounter);
  void OnOpenRewardBegin(const Game::EventData& data);
  void OnOpenRewardEnd();

  // victory_videos.cpp
  bool CheckShowRvCoinFitmentButton();
  void OnBtnWatchFitMent();
  void OnClickBtnRvCoinFitment();
  void OnRvWatchCollect();
  void OnOpenChallengeBox();
  void Watch(std::string_view placement, std::vector<Grant> grants, Action<> show);
  void ShowDoubling(std::string_view state, const std::vector<Ref<Node>>& spentButtons);

  Ref<Node> _mainPage;
  Ref<Node> _coinItem;
  Ref<Node> _keyItem;
  Ref<VictoryChests> _chests;
  Ref<Node> _buttons;
  Ref<Button> _nextButton;
  Ref<Node> _continueButton;
  Ref<Node> _keyVideoButton;
  Ref<Node> _bothVideoButton;

  Ref<Node> _firstPage;
  Ref<Node> _firstCoinItem;
  Ref<Node> _firstKeyItem;
  Ref<Node> _firstKeyVideoButton;
  Ref<Node> _collectVideoButton;
  Ref<Node> _boxButton;

  // The counters of the level's frame.
  Ref<UIGameTargetController> _targetCtr;
  Ref<UIGameTargetController> _targetKeyCtr;
  Ref<UIGameTargetController> _targetCoinCtr;

  int _coinCount = 0;
  int _keyCount = 0;
  // What the video of a collecting level grants.
  int _rvToken = 0;

  bool _isPlayingAnimation = false;
  // The next press on the first page leaves.
  bool _isCanReturn = false;
  // False while an ad is on.
  bool _canBackHome = true;
  bool _isRvCoinAndFitment = false;
  bool _isFlying = false;
  // The running time from which the interstitial is waited for, while it is: the game's own time, which a device clock
  // set back does not stretch.
  std::optional<int64_t> _gotoNextLevelTime;
};

}  // namespace velmora
