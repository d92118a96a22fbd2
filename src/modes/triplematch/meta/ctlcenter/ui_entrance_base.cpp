/*
 * Moves an activity's button between two states kept in _currentResState. While it is false,
 * Update polls for the files and fills the download bar; once they are in, Update turns to
 * CountDownTime, and OnClickCall can set the state back. Each change goes through
 * OnResStateChanged, which shows the groups that fit. CountDownTime hides the node when the
 * activity stops, and the two events subscribed in Awake can bring it back.
 */
#include "modes/triplematch/meta/ctlcenter/ui_entrance_base.h"

#include <fmt/format.h>

#include "economy/rewards/red_point_center.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/data/format.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_enum.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora::Activity {
namespace {

// Searches depth first: a child and all that lies under it come before the next sibling, and the
// first match wins. The node itself is not tested; no match gives null.
Ref<Node> FindBelow(const Node& node, std::string_view name) {
  for (const Ref<Node>& child : node.Children()) {
    if (child->Name() == name) return child;
    if (Ref<Node> found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void UIEntranceBase::Awake() {
  _currentResState = IsActivityResReady();
  _countDownGroup = Find("Root/Countdown");
  if (_countDownGroup) _countDownTxt = _countDownGroup->Find<LocalizeTextMeshProUGUI>("Count");
  _progressGroup = Find("Root/Progress");
  if (_progressGroup) {
    _progressValue = _progressGroup->Get<Slider>();
    _progressTxt = _progressGroup->Find<LocalizeTextMeshProUGUI>("Count");
  }
  _downProgressGroup = Find("DownGroup");
  if (_downProgressGroup) {
    _downProgressValue = _downProgressGroup->Find<Slider>("Progress");
    if (_downProgressValue) _downProgressTxt = _downProgressValue->OwnNode().Find<LocalizeTextMeshProUGUI>("Count");
  }
  // The groups must be found before this call, which shows or hides them.
  OnResStateChanged(_currentResState);
  reminderObj = Find("Reminder");
  if (!reminderObj) reminderObj = FindBelow(OwnNode(), "Reminder");
  if (reminderObj) {
    if (_useRemind) {
      reminder = reminderObj->GetOrAdd<RedPointController>();
      reminder->SetData(redKey());
      SetRedValue();
    } else {
      reminderObj->SetActive(false);
    }
  }
  if (const Ref<Button> button = Get<Button>()) {
    button->onClick.Add(Guard(this, [this] {
      PlayButtonSound();
      OnClickCall();
    }));
  }
  // Writes the text at once, since CountDownTime would first do so after `_delay` seconds.
  if (_countDownTxt) UpdateTime();
  _activityUpdates.Add(EventEnum::ACTIVITY_UPDATE, Bind(this, &UIEntranceBase::OnActivityUpdate));
  _activityUpdates.Add(EventEnum::DOWNLOAD_FINISH, Bind(this, &UIEntranceBase::OnActivityUpdate));
}

void UIEntranceBase::OnDestroy() { _activityUpdates.Clear(); }

void UIEntranceBase::Update() {
  if (_currentResState) return CountDownTime();
  if (IsActivityResReady()) {
    _currentResState = true;
    OnResStateChanged(true);
    return;
  }
  const float progress = GetProgress();
  if (_downProgressValue) _downProgressValue->SetValue(progress);
  // The cast drops the fraction, so 0.459 is shown as 45.
  if (_downProgressTxt) _downProgressTxt->SetText(FormatPercent(static_cast<int>(progress * 100)));
}

void UIEntranceBase::CountDownTime() {
  if (!Running()) {
    OwnNode().SetActive(false);
    return;
  }
  if (!_countDownTxt) return;
  _lastTime += Time::DeltaTime();
  if (_lastTime >= _delay) {
    _lastTime = 0;
    UpdateTime();
  }
}

void UIEntranceBase::OnResStateChanged(bool state) {
  if (_progressGroup) _progressGroup->SetActive(state && _useProgress);
  if (_countDownGroup) _countDownGroup->SetActive(state && _useCountDown);
  if (_downProgressGroup) _downProgressGroup->SetActive(!state);
}

void UIEntranceBase::OnActivityUpdate(const BaseEvent&) {
  if (!Running() || IsDestroyed()) return;
  OwnNode().SetActive(true);
  UpdateTime();
}

void UIEntranceBase::OnClickCall() {
  if (!Running()) {
    DebugUtil::LogError("活动没开始");
    return;
  }
  if (IsActivityResReady()) return OnClick();
  DebugUtil::LogError("活动资源未准备好");
  // Readiness is asked anew at the tap, not read from the state. With the state back at false,
  // Update polls for the files again.
  _currentResState = false;
  OnResStateChanged(false);
}

}  // namespace velmora::Activity
