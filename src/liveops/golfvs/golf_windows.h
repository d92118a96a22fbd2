#pragma once

#include <string_view>

#include "liveops/contests/collect_window.h"
#include "liveops/contests/contest_entrance.h"
#include "liveops/contests/contest_window.h"

namespace velmora {

class Figure;

// How a mode's duel windows look and lead on: the figures' animations, the play button's way into a level, and what
// follows the try notice.
struct DuelLook {
  std::string_view battle, start;
  // A won and a lost result, for the girl and the boy; a lost one may play the pair instead.
  std::string_view winGirl, winBoy, lossGirl, lossBoy;
  std::string_view lossPair = {};
  // Into a level of the mode, from the main window's play button as it closes.
  void (*play)() = nullptr;
  // Asked as the play button is pressed: false where the player lacks what a level costs and the mode has opened its
  // window for it, and the main window stays open.
  bool (*mayPlay)() = nullptr;
  // After the try notice has closed: the level's next start notice, where the mode queues them.
  void (*afterTips)() = nullptr;
  // Whether the start's floating text says how long its free lives last.
  bool bonusShowsDuration = false;
  // Whether the main window closes within a second of the activity's end while no duel runs and no result waits, so
  // that no duel starts once the activity is over.
  bool closesAtActivityEnd = false;
};

// The duel: the start with its search for an opponent, the two scores while it runs, and its result. `M` is the
// mode's duel, with its Instance() and its kLook.
template <class M>
class DuelMainWindow : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void Update() override;
  void Render();
  void ShowStart();
  void ShowBattle();
  void ShowResult();
  void ShowFigures(bool pair, std::string_view girl, std::string_view boy);
  void ShowPortrait(std::string_view path, int portraitId);
  void ShowScores();
  void FillRewardTip();
  void RefreshTime();
  void SearchStep();
  void OnClickBuyButton();
  void OnClickBuyButton1();
  void StartSearch();
  void OnBattleEnd() { Render(); }

  Ref<Figure> _girl, _boy, _two;
  int matchTime = 0;
  int showMatchTime = 0;
  bool isStart = false;
  bool _starting = false;
  float updaRate = 1;
};

// At a duel level's start: which try it is and the balls a win scores. It closes by itself.
template <class M>
class DuelTipsWindow : public ContestWindow {
 private:
  void PrivateAwake() override {}
  void OnOpenWindow(const Args& args) override;
};

// The balls a won duel level scored.
template <class M>
class DuelMatchingWindow : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

// The score moving by the balls just won; then the level's own victory follows.
template <class M>
class DuelWinWindow : public ContestWindow {
 private:
  static constexpr float kShownSeconds = 3.5f;

  void PrivateAwake() override {}
  void OnOpenWindow(const Args& args) override;
  Routine Animate();
};

// A won duel's reward, paid as the window closes.
template <class M>
class DuelCollectWindow : public ContestCollectWindow {
 private:
  const CollectLook& Look() const override;
  int Place() const override { return 1; }
  std::optional<ResList> Rewards() const override;
  void Claim() override;
};

template <class M>
class DuelHelpWindow : public ContestWindow {
 private:
  void PrivateAwake() override;
};

// The duel's entry on a side bar. Its tick also lets the robot shoot and ends a duel whose time is over, at home
// only.
template <class M>
class DuelInlet : public ContestEntrance {
 public:
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 private:
  void Awake() override;
  bool OnSecond() override;
  bool IsShown() const;
  void ShowResult();
  Routine Click();
};

class ActivityGolfVSManager;
using GolfVSMainController = DuelMainWindow<ActivityGolfVSManager>;
using GolfVSTipsController = DuelTipsWindow<ActivityGolfVSManager>;
using UIGolfVSMatchingController = DuelMatchingWindow<ActivityGolfVSManager>;
using UIGolfVSWinController = DuelWinWindow<ActivityGolfVSManager>;
using GolfVSCollectController = DuelCollectWindow<ActivityGolfVSManager>;
using UIGolfVSHelpController = DuelHelpWindow<ActivityGolfVSManager>;
using GolfVSInletController = DuelInlet<ActivityGolfVSManager>;

void RegisterGolfVSWindows();

}  // namespace velmora
