#pragma once

#include <vector>

#include "configs/core/table.h"
#include "framework/events/game_events.h"
#include "sdk/ad_config/ad_rows.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class LocalizeTextMeshProUGUI;

// One reward of the chain: done, ready, locked, or cooling with its countdown.
class UIDailyRVItemController : public Component {
 public:
  enum State { Paid = 0, Ready = 1, Locked = 2, Cooling = 3 };

  void Init(RowPtr<Ad::RVshopResource> data, int elementIdx, int showIndex, int maxIndex, bool isPurple);
  int GetState();
  void RefreshState();
  void UpdateCurrentItem();
  void Done(float waitTime, Action<> finishCall);
  void UnLock();
  bool IsFinishing() const { return _finishing; }

  RowPtr<Ad::RVshopResource> Data;
  int Index = 0;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetIconAndTextMutilRewards();
  void OnRVAdClicked();
  void TickCooling();
  Routine Finish(float waitTime, Action<> finishCall);
  Routine Unlocking();

  std::vector<Ref<Node>> _rewardCells;
  Ref<LocalizeTextMeshProUGUI> _cdText;
  RoutineHandle _retry;
  bool _finishing = false;
  bool _watching = false;
};

// The shop of daily videos: the chain, scrolled to the current reward, and the time until a new chain.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIDailyRVController : public UIWindowController {
 public:
  static bool CanShowUI() { return false; }

  void RefreshItems();
  void RefreshPos(bool runAction);
  void OnRVShopItemSuc(const RowPtr<Ad::RVshopResource>& item, int elementIdx);
  void UnLockNext(int listIndex);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;

 private:
  void OnRefresh(const Game::EventData&) { RefreshItems(); }
  Routine UnlockSequence(int from);
  Routine ScrollSoon(bool runAction);

  Ref<Node> _template;
  Ref<Node> _content;
  Ref<Node> _viewport;
  Ref<LocalizeTextMeshProUGUI> _timeText;
  std::vector<Ref<UIDailyRVItemController>> _items;
  Ref<UIDailyRVItemController> _current;
};

}  // namespace velmora
