#pragma once

#include <string>
#include <vector>

#include "economy/wallet/res_data.h"
#include "game/tile/screens/loss/failure_windows.h"
#include "liveops/contests/contest_entrance.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Layout;
class LocalizeTextMeshProUGUI;
class StorageRankPlayerData;

// Invites the player into a contest of their own.
class UIPopupRankingFirstController : public UIWindowController {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  Routine Tick();
  void OnCloseClick();
  void OnJoinRankClick();

  bool _closing = false;
};

// The board, with the player's row apart from it; at the end it settles the contest and shows what it paid.
class UIPopupRankingMainController : public UIWindowController {
 public:
  using RewardCall = ResList (*)(bool showReward);

  void SetData(RewardCall call) { _func = call; }
  void Refresh();

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Start() override;
  Routine Tick();
  Routine AfterStart();
  void OnRewardShow(const ResList& rewards);
  void OnRewardHide();
  void OnCloseClick();

  Ref<Node> _content;
  std::shared_ptr<Layout> _itemTemplate;
  std::vector<Ref<Node>> _items;
  Ref<Node> _me;
  RewardCall _func = nullptr;
  bool _closing = false;
};

class UIRankingHelpController : public UIWindowController {
 private:
  void PrivateAwake() override;
};

// After a lost level that had collected points: what giving up costs.
class UIRankingFailedController : public UIGameFailedController {
 protected:
  void InitView() override;
  void RefreshView() override;
  void OnBtnReplay() override;
  void OnExitClick() override;
};

// One row of the board: the player's look or the others'.
class UIRankingItemController : public Component {
 public:
  void Refresh(const std::shared_ptr<StorageRankPlayerData>& row);

 private:
  void Awake() override;
};

// The parts of a row, and the reward box that the first place shows.
class UIRankingGroupItemController : public Component {
 public:
  void Refresh(const std::shared_ptr<StorageRankPlayerData>& row);
  void RefreshRankInfo();

 private:
  void Awake() override;
  void OnDestroy() override;
  void OnPointerOpen();

  std::shared_ptr<StorageRankPlayerData> _playerData;
  std::vector<Ref<Node>> _rankingList;
  ResList _resDatas;
};

void RegisterRankWindows();

}  // namespace velmora
