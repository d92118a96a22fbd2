#pragma once

#include "liveops/contests/collect_window.h"
#include "liveops/contests/contest_entrance.h"
#include "liveops/contests/contest_window.h"

namespace velmora {

class Figure;
class StorageGolfVSActivity;

// The duel: the start with its search for an opponent, the two scores while it runs, and its result.
class GolfVSMainController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void Update() override;
  void Render();
  void ShowStart();
  void ShowBattle();
  void ShowResult();
  void ShowFigures(bool pair, std::string_view animation);
  void ShowPortrait(std::string_view path, int portraitId);
  void ShowScores();
  void FillRewardTip();
  void RefreshTime();
  void SearchStep();
  void OnClick_BuyButton();
  void OnClick_BuyButton_1_();
  void OnBattleEnd() { Render(); }

  Ref<Figure> _girl, _boy, _two;
  int matchTime = 0;
  int showMatchTime = 0;
  bool isStart = false;
  bool _starting = false;
  float updaRate = 1;
};

// At a duel level's start: which try it is and the balls a win scores. It closes by itself.
class GolfVSTipsController : public ContestWindow {
 private:
  void PrivateAwake() override {}
  void OnOpenWindow(const Args& args) override;
};

// The balls a won duel level scored.
class UIGolfVSMatchingController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

// The score moving by the balls just won; then the level's own victory follows.
class UIGolfVSWinController : public ContestWindow {
 private:
  static constexpr float kShownSeconds = 3.5f;

  void PrivateAwake() override {}
  void OnOpenWindow(const Args& args) override;
  Routine Animate();
};

// A won duel's reward, paid as the window closes.
class GolfVSCollectController : public ContestCollectWindow {
 private:
  const CollectLook& Look() const override;
  int Place() const override { return 1; }
  std::optional<ResList> Rewards() const override;
  void Claim() override;
};

class UIGolfVSHelpController : public ContestWindow {
 private:
  void PrivateAwake() override;
};

// The duel's entry on the lobby's left side bar. Its tick also lets the robot shoot and ends a duel whose time is
// over, in the lobby only.
class GolfVSInletController : public ContestEntrance {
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

void RegisterGolfVSWindows();

}  // namespace velmora
