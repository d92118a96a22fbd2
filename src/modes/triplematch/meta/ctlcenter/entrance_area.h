#pragma once

#include <optional>
#include <string>
#include <vector>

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
  // Scrolls to the first entrance of that name, to rest with it whole; `action` runs when the column is there.
  void ScrollTo(const std::string& entityType, float timer, Action<> action);

  static constexpr float kSettleSeconds = 0.25f;

  bool ShowArrow = true;
  Ref<RectTransform> Content;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void EndBetweenEntrances();
  void SettleOnAnEntrance();
  void SettleAfterTheWheel();
  // Of each entrance that shows, down from the content's top: its box, and what it draws, which a badge may take past
  // the box.
  struct Span {
    float top = 0, foot = 0, drawnTop = 0, drawnFoot = 0;
  };
  std::vector<Span> Spans(bool drawing) const;
  float HeldFrom(float top, const std::vector<Span>& spans) const;
  std::vector<float> RestingPlaces(const std::vector<Span>& spans) const;
  void GlideToRest(float aim, std::optional<size_t> whole = {}, float seconds = kSettleSeconds, Action<> done = {});
  // The view's top edge, measured down from the content's top, and the view's length, in the content's units.
  float ViewTop() const;
  float ViewLength() const;

  std::string _areaId;
  Ref<Node> _btUp, _btDown, _btUpRed, _btDownRed;
  Ref<ScrollView> _scrollRect;
  Tween tween;

 private:
  Action<Vec2> _onScroll;
  // A finger held the column in the last frame.
  bool _dragged = false;
  // Where the view's top rests, down from the content's top: at the top as the column opens, then where a finger left
  // it.
  float _restingTop = 0;
  // Where the view's top stood in the last frame, and how long it has stood there, while nothing held or glided it.
  float _lastTop = 0;
  float _stillFor = 0;
  EventSubscriptions _entranceUpdates;
};

// The kind the lobby window creates.
class IfEntranceArea : public IFEntranceAreaBase {};

}  // namespace velmora
