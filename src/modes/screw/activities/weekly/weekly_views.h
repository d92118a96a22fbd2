#pragma once

#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "ui/windows/ui_window.h"

namespace velmora::ScrewScripts {

// The amount of a step's reward: a duration for unlimited lives, else the number.
std::string WeeklyRewardAmount(const ResData& reward);

// The challenge on the screw home: the bar toward the current step's reward and the time left. After a won level it
// plays the level's steps one by one; each filled step pays as its bar ends and is handed over by the claim button.
class UIWeeklyChallengeCollect : public Component {
 public:
  static constexpr auto kPath = "ScrewExport/ScrewMatch/Activities/SevenChallenge/Prefabs/UIWeeklyChallengeCollect";

  void RefreshUI();
  Routine DoCollectProgressMove();
  void PlayWeeklyChallengeResAnim();
  void SetUI(const ResData& res, int curNum, int totalNum);
  void UpdateSlider(int curNum, int totalNum);
  void UpdateReward(const ResData& res);

 private:
  void Awake() override;
  void Update() override;
  Routine DoProgressMove();
  void ShowReward();
  void OnClickRewardClaim();
  Routine Claim();

  bool canClaimReward = false;
  float curTime = 0;
  static constexpr float timeLimt = 1;
  std::vector<RewardStep> curLevelProgressStep;
  bool showNext = false;
  int curStepIndex = 0;
  bool click = false;
  bool isProcessing = false;
};

// The whole ladder, highest step on top, with the current step's bar and the time left.
// Left open while its round ends, it shows the next round whole, or closes when none has started.
class UIWeekChallengeController : public UIWindowController {
 public:
  static void Open();
  // The list's offset that keeps step k about two rows above the bottom, for rows of that pitch.
  static float ScrollOffset(int k, int rows, float pitch, float viewHeight);

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;
  void Show();
  void Refresh();

  Rows<WeeklyChallengeRewardRow> rewardCfgList;
  // The rows made from the template, for the round shown.
  std::vector<Ref<Node>> itemList;
  int _round = 0;
};

// The current step's bar and a way into a screw level; it pops by itself once a `PrevivewCD` at home. Left open while
// its round ends, it shows the next round's step, or closes when none has started.
class UIWeekChallengeHelpController : public UIWindowController {
 public:
  static void Open();

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;
  void Show();
  void OnContinue();

  bool _closing = false;
  int _round = 0;
};

}  // namespace velmora::ScrewScripts
