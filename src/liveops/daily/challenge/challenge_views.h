#pragma once

#include <map>
#include <string>
#include <vector>

#include "configs/rows/challenge_rows.h"
#include "engine/core/callback.h"
#include "framework/events/game_events.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class DailyChallengeGroupData;
class Image;
class UIDailyChallengeMainController;

using ChallengeRows = std::vector<RowPtr<TableDailyChallengeConfig>>;

// A piece of a month's picture, shown once its day is won.
class UIDailyChallengePicsNodeController : public Component {
 public:
  void Refresh(const RowPtr<TableDailyChallengeConfig>& row, const ChallengeRows* pending);
  void PlayShow(Action<> complete);

 protected:
  void Awake() override;

 private:
  Routine Show(Action<> complete);

  RowPtr<TableDailyChallengeConfig> _config;
  std::vector<Ref<Node>> _pfxTransList;
  std::vector<Ref<Node>> _pfxList;
};

// A month's picture: each child of "NodeRoot" is the piece of the day that names it.
class UIDailyChallengePicsController : public Component {
 public:
  void Refresh(const RowPtr<DailyChallengeGroupData>& group, const ChallengeRows* pending);
  Ref<UIDailyChallengePicsNodeController> GetNodeControllerById(const std::string& name) const;

 protected:
  void Awake() override;

 private:
  std::map<std::string, Ref<UIDailyChallengePicsNodeController>, std::less<>> _nodeDict;
  RowPtr<DailyChallengeGroupData> _groupData;
};

// A day of the month's grid.
class UIDailyChallengeDayController : public Component {
 public:
  void Init();
  void Refresh(RowPtr<TableDailyChallengeConfig> row);
  void RefreshState();
  Ref<Node> GetJigsawNode() const { return Child("Root/Jigsaw"); }
  const RowPtr<TableDailyChallengeConfig>& Row() const { return _challengeConfig; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnSelectRefresh(const Game::EventData&) { RefreshState(); }
  void ShowNumber(std::string_view state, bool show);

  RowPtr<TableDailyChallengeConfig> _challengeConfig;
};

// A piece on its way from its day into the picture.
class UIDailyChallengeEffectController : public Component {
 public:
  static Ref<UIDailyChallengeEffectController> CreateAndMove(int challengeId, Node& layer,
                                                             UIDailyChallengeDayController& cell,
                                                             UIDailyChallengePicsNodeController& node,
                                                             Action<> complete);

 private:
  Routine Fly(Ref<UIDailyChallengePicsNodeController> node, Ref<UIDailyChallengeDayController> cell, Vec3 target,
              Action<> complete);

  int _challengeId = 0;
};

// The box of a challenge's victory: the month's faces, which a video opens.
class UIDailyChallengeBoxController : public Component {
 public:
  void Refresh(int groupId);
  void RefreshInGameVictory(int groupId);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowStep();
  Routine Opening();

  std::vector<Ref<Image>> _images;
  Ref<Node> _animated;
  int _curGroupId = 0;
  int _curTmpGroupId = 0;
  bool _isRefresh = false;
  bool _isInGame = false;
};

// The calendar: a month's grid of days, its picture, and the buttons to play a day, buy a missed one or move between
// months.
// Only a development or tester's build opens this window: see "What play does not open" in docs/architecture.md.
class UIDailyChallengeMainController : public UIWindowController {
 public:
  static constexpr int DayMax = 42;
  static inline Ref<UIDailyChallengeMainController> MainController;

  // The three ways that the calendar pops up on the way home.
  static bool CanShowUIFirist();
  static bool CanShowUIVictory();
  static bool CanShowUI();

  void RefrsshNavigation(bool needUpdate);
  void RefreshGroup(bool needUpdate);
  void RefreshButtons();
  void OnPlayClick();
  void OnClickBuy();
  void OnPrevClick();
  void OnNextClick();
  void OnCloseClick();
  void GoChallenge();
  void GoChallengeByCostCoins() { GoChallenge(); }

  UIDailyChallengeDayController* DayOf(int challengeId) const;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnDestroy() override;

 private:
  void OnSelectRefresh(const Game::EventData&) { RefreshButtons(); }
  Routine AnnouncePieces();
  void PlayUnlockAction();
  void OpenEnergyWindow();
  void Navigate(int step);

  int _curSelectGroupIdx = 0;
  RowPtr<DailyChallengeGroupData> _groupData;
  int curSelectData = 0;
  std::vector<Ref<UIDailyChallengeDayController>> _dayList;
  std::map<int, Ref<UIDailyChallengeDayController>> _dayItemDict;
  ChallengeRows _unlockChallengeDatas;
  Ref<UIDailyChallengePicsController> _picController;
  bool _closing = false;
};

}  // namespace velmora
