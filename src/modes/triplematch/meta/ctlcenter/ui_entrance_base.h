#pragma once

#include <string>

#include "engine/scene/component.h"
#include "framework/events/event_dispatcher.h"

namespace velmora {

class LocalizeTextMeshProUGUI;
class RedPointController;
class Slider;

namespace Activity {

// The base of the mode's activity entrance buttons: a download bar until the activity's files are in, then its
// countdown and progress; hidden while the activity neither runs nor pays out; a tap reaches it only when it is ready.
class UIEntranceBase : public Component {
 public:
  static constexpr auto ButtonRes = "Entrance";

  virtual std::string redKey() const { return _redKey; }
  virtual void setRedKey(std::string key) { _redKey = std::move(key); }
  virtual int ActivityId() const = 0;

  bool ResReady() const { return _currentResState; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  virtual void OnActivityUpdate(const BaseEvent& event);
  virtual void CountDownTime();
  virtual bool IsActivityResReady() = 0;
  virtual bool IsActivityOpened(bool isDependRes) = 0;
  virtual bool IsActivityInReward(bool isDependRes) = 0;
  // 0..1 of the activity's files.
  virtual float GetProgress() = 0;
  virtual void OnResStateChanged(bool state);
  virtual void SetRedValue() {}
  // The countdown's text, written every `_delay` seconds.
  virtual void UpdateTime() {}
  virtual void OnClickCall();
  virtual void OnClick() = 0;

  bool Running() { return IsActivityOpened(false) || IsActivityInReward(false); }

  Ref<Node> _countDownGroup;
  Ref<LocalizeTextMeshProUGUI> _countDownTxt;
  bool _currentResState = false;
  float _delay = 1;
  Ref<Node> _downProgressGroup;
  Ref<LocalizeTextMeshProUGUI> _downProgressTxt;
  Ref<Slider> _downProgressValue;
  float _lastTime = 0;
  Ref<Node> _progressGroup;
  Ref<LocalizeTextMeshProUGUI> _progressTxt;
  Ref<Slider> _progressValue;
  bool _useCountDown = true;
  bool _useProgress = false;
  bool _useRemind = false;
  Ref<RedPointController> reminder;
  Ref<Node> reminderObj;
  std::string _redKey;

 private:
  EventSubscriptions _activityUpdates;
};

}  // namespace Activity
}  // namespace velmora
