#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "liveops/airshiprace/airship_race_model.h"
#include "liveops/contests/collect_window.h"
#include "liveops/contests/contest_entrance.h"
#include "liveops/contests/contest_window.h"
#include "ui/tools/game_ui_component.h"

namespace velmora {

class StorageAirshipRaceRoleInfo;

// One lane of the race: the racer's airship flying from the position shown last to the current one, and the box of
// a paying place with its bubble of rewards.
class AirshipRaceLane : public GameUIComponent {
 public:
  // At the start the airship stands whole within its lane, whose left edge is at -320, ahead of the racer's name.
  static constexpr float startPoint = -256;
  static constexpr float endPoint = 130;

  void SetData(std::shared_ptr<StorageAirshipRaceRoleInfo> role);
  void ShowBubble();
  void HideBubble();

  Action<Ref<AirshipRaceLane>> OnShowRewardTip;
  Action<Ref<AirshipRaceLane>, std::shared_ptr<StorageAirshipRaceRoleInfo>> OnAnimEnd;

 private:
  void PrivateAwake() override;
  void ShowBox(bool open);
  void Ended();
  static float XOf(int step);

  std::shared_ptr<StorageAirshipRaceRoleInfo> _role;
  // A copy: the race is built again, with rows of its own, when the next run is listed while the window shows.
  std::optional<AirshipRaceSettings::Reward> rewardConf;
  std::vector<Ref<Node>> mCacheIcon;
  bool isShowing = false;
};

// The notice between rounds: one message and one button, by the view it is opened with.
class AirshipRacePopController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnClickCloseBtn();
  void OnClickPlayBtn();

  AirshipPopView viewType = AirshipPopView::None;
};

// The five lanes of the race.
class AirshipRaceMainController : public ContestWindow {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;
  void OnLaneEnd(Ref<AirshipRaceLane> lane, std::shared_ptr<StorageAirshipRaceRoleInfo> role);
  void OnShowRewardTip(Ref<AirshipRaceLane> lane);

  Ref<Node> tempItem;
  std::vector<Ref<AirshipRaceLane>> itemArray;
  Ref<AirshipRaceLane> curSelectCell;
  RoutineHandle showCoroutine, hideCoroutine;
  int AnimCount = 0;
  bool moveEnd = false;
  bool finish = false;
};

// The rewards of the player's place, paid as the window closes.
class AirshipRaceCollectController : public ContestCollectWindow {
 private:
  const CollectLook& Look() const override;
  int Place() const override;
  std::optional<ResList> Rewards() const override;
  void Claim() override;
};

// The race's entry on the lobby's left side bar: the time left, the player's place, or the collect badge.
class AirshipRaceInletController : public ContestEntrance {
 public:
  static Ref<Component> CreateHomeUI(Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 private:
  void Awake() override;
  bool OnSecond() override;
  void RefreshRank();
  void OnBackHome() override;
};

void RegisterAirshipRaceWindows();

}  // namespace velmora
