#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/events/event_dispatcher.h"
#include "home/sidebars/aux_item_base.h"
#include "liveops/endless/endless_line_manager.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class EndlessLineMainWindow;
class Layout;

// A step of the line in the main window. Only the current step takes a claim.
class EndlessLineItem : public Component {
 public:
  void Init(EndlessLineMainWindow& window, const EndlessLineOffer::Line& line);
  // After each claim: the lock of the new current step opens, the others close.
  void Refresh();
  void ShowIconBackground(bool shown);

  int Id() const { return _line ? _line->Id : 0; }
  const EndlessLineOffer::Line& Line() const { return _line; }
  bool isClick = false;

 protected:
  void Awake() override;

 private:
  void OnClickBuy();
  void OnPaidFailed() { isClick = false; }

  Ref<EndlessLineMainWindow> _window;
  EndlessLineOffer::Line _line;
  EventSubscriptions _listening;
};

// The endless line: the current step at the bottom and the next ones above it in line order. A claim flies its
// rewards up, and the line shifts down by one. Closing the window counts the bars up by all it paid.
class EndlessLineMainWindow : public UIWindowController {
 public:
  EndlessLineOffer* Offer() const { return _offer; }
  bool IsPlayingAnim() const { return _isPlayingAnim; }

  // The manager has paid the bought current step: play its claim.
  void RewardItem();
  void PlayAnimAndReward(EndlessLineItem& item);
  void AddRewardList(const EndlessLine::RewardLine& line);
  // Where each step's item lies in the list, by step id.
  const std::map<int, Vec3>& InitItemPositions() const { return _initItemPosDic; }
  Ref<Node> MakeRewardTile(Node* parent, const ResData& reward) const;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;

 private:
  void BuildLine();
  void ShowTimeLeft();
  // When the offer's run ends, in server milliseconds: now, once it has passed.
  int64_t RunEnd() const;
  void UpdateSlider();
  void OfferBox();
  void FlyStepIcon(EndlessLineItem& item);
  void UpdateItemPosAndPlayAnim(const Ref<EndlessLineItem>& item);
  void ShiftEveryItem(const Ref<EndlessLineItem>& item);
  void ShiftAboveTheClaimed(const Ref<EndlessLineItem>& item);
  void RecordItemPositions(bool replace);
  void SetListLayoutEnabled(bool enabled);
  void WrapUp(const Ref<EndlessLineItem>& item);
  void OnClose();
  void ShowBoxTip(int box);

  EndlessLineOffer* _offer = nullptr;
  std::shared_ptr<Layout> _itemLayout;
  std::shared_ptr<Layout> _rewardLayout;
  std::vector<Ref<EndlessLineItem>> _items;
  std::map<int, Vec3> _initItemPosDic;
  ResList _rewardList;
  bool _isPlayingAnim = false;
  float _timer = 0;
  // The end of the run that the window was opened in.
  int64_t _runEnd = 0;
};

class UIEndless2SeaMainController : public EndlessLineMainWindow {};
class UIEndlessMusicMainController : public EndlessLineMainWindow {};

// A progress box's contents, collected with one tap.
class Endless2SeaCollectController : public UIWindowController {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnClickCollect();

  int _collectIndex = -1;
  EndlessLineOffer::Line _rewardConf;
};

// The offer's entry on the lobby's right side bar, with the time left.
class EndlessLineButton : public Aux_ItemBase {
 public:
  static Ref<Component> CreateHomeUI(EndlessLineOffer& offer, Node* parent);

  void UpdateUI() override;
  void OnButtonClick() override;

 protected:
  void Update() override;

 private:
  EndlessLineOffer* _offer = nullptr;
  float _lastTime = 0;
};

}  // namespace velmora
