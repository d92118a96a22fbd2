#pragma once

#include <string>

#include "engine/core/callback.h"
#include "engine/scene/component.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_config.h"

namespace velmora {

class Button;
class ScrollView;

// A lobby control on a node of its own.
class IFMainControlBase : public Component {
 public:
  virtual std::string MainControlType() const { return _mainControlType; }
  virtual void OnClickButton() {}

  Ref<Button> btn;
  bool IsShow = false;
  bool IsUnlock = false;
  RowPtr<RcCtlCenter::MainControl> MainControl;

 protected:
  void Awake() override;

  std::string _mainControlType;
};

// A scrolling column of the entrances that the control centre placed in its area, with arrows while more is hidden.
class IFEntranceAreaBase : public IFMainControlBase {
 public:
  std::string MainControlType() const override { return "Event"; }
  const std::string& AreaId() const { return _areaId; }

  virtual void SetArea(const std::string& areaId) { _areaId = areaId; }
  virtual void OnEventsValueChanged(Vec2 v);
  virtual void OnEntranceUpdate(const BaseEvent& event);
  // Lays the placed buttons out in the placement's order.
  virtual void UpdateEntrance();
  // Scrolls to the first entrance of that name; `action` runs when the column is there.
  void ScrollTo(const std::string& entityType, float timer, Action<> action);

  bool ShowArrow = true;
  Ref<RectTransform> Content;

 protected:
  void Awake() override;
  void LateUpdate() override { EndBetweenEntrances(); }
  void OnDestroy() override;
  void EndBetweenEntrances();

  std::string _areaId;
  Ref<Node> _btUp, _btDown, _btUpRed, _btDownRed;
  Ref<ScrollView> _scrollRect;
  Tween tween;

 private:
  Action<Vec2> _onScroll;
  EventSubscriptions _entranceUpdates;
};

// The kind the lobby window creates.
class IfEntranceArea : public IFEntranceAreaBase {};

}  // namespace velmora
