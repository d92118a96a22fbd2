/*
 * Collects logged errors and shows them on screen. ErrorListener hears the log while it is
 * enabled, filters the error lines and keeps the newest under a lock. ErrorDisplay polls it from
 * Update(): a changed count pulses, shows or hides the badge, and renews the list if that is open.
 * Tapping the badge opens the list, and tapping an entry opens its full text, which can be copied.
 * Nothing here assigns the listener, and without one the badge stays hidden.
 */
#include "debug/error_capture.h"

#include <algorithm>

#include "debug/debug_model.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text.h"
#include "engine/input/input.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/settings/configuration_controller.h"

namespace velmora {

// The mark counts anywhere in the line, not just at its start. "load failed" is kept, "[E] load
// failed" is dropped and "[E] MissingObject" is kept.
bool ErrorListener::Captures(std::string_view message) {
  const auto holds = [message](std::string_view part) { return message.find(part) != std::string_view::npos; };
  if (!holds(FILTER_STRING)) return true;
  return holds(MUST_SHOW_STRING) || holds(kMissingObject);
}

void ErrorListener::OnEnable() {
  // The engine reports an exception that reached the frame loop as an error of the log, which is heard here too.
  _listening = std::make_unique<Log::Listener>([this](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error && Captures(line)) Capture(line, "");
  });
}

void ErrorListener::OnDisable() { _listening.reset(); }

void ErrorListener::Capture(std::string_view message, std::string_view stackTrace) {
  const std::lock_guard lock(_lock);
  // The oldest entry makes room, so the 101st error leaves Count() at 100.
  if (_errors.size() >= MAX_ERRORS) _errors.erase(_errors.begin());
  _errors.push_back(std::string(message) + "\n" + std::string(stackTrace));
}

std::vector<std::string> ErrorListener::ErrorList() const {
  const std::lock_guard lock(_lock);
  return _errors;
}

size_t ErrorListener::Count() const {
  const std::lock_guard lock(_lock);
  return _errors.size();
}

void ErrorListener::Clear() {
  const std::lock_guard lock(_lock);
  _errors.clear();
}

std::string ErrorDisplay::BadgeText(size_t count) {
  constexpr size_t kShownMost = 99;
  return count > kShownMost ? "99+" : std::to_string(count);
}

void ErrorDisplay::Start() {
  _badge = OwnNode().Child("ErrorBadge");
  errorCountText = _badge->Child<Text>("Count/Text");
  errorPanel = OwnNode().Child("ErrorPanel");
  detailPanel = OwnNode().Child("DetailPanel");
  fullMessageText = detailPanel->Child<Text>("Frame/Detail/Viewport/Content/FullMessage");
  showCopyMessageTip = detailPanel->Child("Frame/CopyTip");
  errorContentTransform = errorPanel->Child("Frame/ErrorList/Viewport/Content");
  // The first child is the model for the entries, so the layout must hold one. It stays inactive
  // and is spared when the list is emptied.
  errorItemPrefab = errorContentTransform->ChildAt(0);
  errorItemPrefab->SetActive(false);

  _badge->Require<Button>()->onClick += Bind(this, &ErrorDisplay::ToggleErrorPanel);
  errorPanel->Child<Button>("Frame/ButtonClose")->onClick += Guard(this, [this] { errorPanel->SetActive(false); });
  errorPanel->Child<Button>("Frame/ButtonClean")->onClick += Bind(this, &ErrorDisplay::CleanErrorList);
  detailPanel->Child<Button>("Frame/ButtonClose")->onClick += Guard(this, [this] { detailPanel->SetActive(false); });
  detailPanel->Child<Button>("Frame/ButtonCopy")->onClick += Bind(this, &ErrorDisplay::CopyTextToClipboard);

  OwnNode().SetActive(DebugUtil::kDebugBuild && !DebugModel::Instance().CloseDebug);
  _canvasGroup = _badge->GetOrAdd<CanvasGroup>();
  _canvasGroup->SetAlpha(0);
  _canvasGroup->SetInteractable(false);
  _canvasGroup->SetBlocksTouches(false);
}

void ErrorDisplay::Update() {
  if (ConfigurationController::Instance().IsRelease() || !listener) return;
  const int count = static_cast<int>(listener->Count());
  errorCountText->SetText(BadgeText(count));
  // The steps below run only on a change, including a fall to zero, which hides the badge after a
  // cleaning.
  if (count == lastErrorCount) return;
  StartRoutine(Pulse());
  lastErrorCount = count;
  if (errorPanel->ActiveSelf()) RebuildList();
  const bool shown = count >= 1;
  _canvasGroup->SetAlpha(shown ? 1 : 0);
  _canvasGroup->SetInteractable(shown);
  _canvasGroup->SetBlocksTouches(shown);
}

void ErrorDisplay::ToggleErrorPanel() {
  // Only opens; the panel's close and clean buttons hide it.
  errorPanel->SetActive(true);
  RebuildList();
}

void ErrorDisplay::RebuildList() {
  // Walked from the end, so the indices still to come hold even if Destroy() takes a child out at
  // once. The model is told by identity, as new entries push it back from the first place.
  for (int i = errorContentTransform->ChildCount() - 1; i >= 0; --i) {
    const Ref<Node> child = errorContentTransform->ChildAt(i);
    if (child != errorItemPrefab) Destroy(child.Get());
  }
  if (!listener) return;
  for (const std::string& entry : listener->ErrorList()) {
    const Ref<Node> item = errorItemPrefab->Clone(errorContentTransform.Get());
    item->SetActive(true);
    item->Child<Text>("Text")->SetText(entry);
    item->Require<Button>()->onClick += Guard(this, [this, entry] { OnShowDetail(entry); });
    // The oldest come first, so putting each in front leaves the newest on top: A, B, C shows as
    // C, B, A.
    item->SetAsFirstSibling();
  }
}

void ErrorDisplay::OnShowDetail(const std::string& text) {
  detailPanel->SetActive(true);
  fullMessageText->SetText(text);
}

void ErrorDisplay::CleanErrorList() {
  if (listener) listener->Clear();
  for (int i = errorContentTransform->ChildCount() - 1; i >= 0; --i) {
    const Ref<Node> child = errorContentTransform->ChildAt(i);
    if (child != errorItemPrefab) Destroy(child.Get());
  }
  errorPanel->SetActive(false);
}

void ErrorDisplay::CopyTextToClipboard() {
  constexpr float kTipSeconds = 1.5f;
  if (!fullMessageText) return;
  Input::TextHost().SetClipboard(fullMessageText->GetText());
  showCopyMessageTip->SetActive(true);
  // A second copy 1 s after the first restarts the wait, so the tip goes at 2.5 s instead of 1.5
  // s.
  _hideTip.Stop();
  _hideTip = CallAfter(kTipSeconds, Guard(this, [this] { showCopyMessageTip->SetActive(false); }));
}

Routine ErrorDisplay::Pulse() {
  // The count rests at the size that the layout gives it, and swells to twice that.
  constexpr float kRest = 1, kHalfSeconds = 0.125f;
  const Ref<Node> badge(&errorCountText->OwnNode());
  badge->SetLocalScale(kRest);
  const float peak = kRest * 2;
  for (float time = 0; time < kHalfSeconds; time += Time::DeltaTime()) {
    // Midway through the swelling, at 0.0625 s, the scale is 1 + (2 - 1) * 0.5 = 1.5.
    badge->SetLocalScale(kRest + (peak - kRest) * std::clamp(time / kHalfSeconds, 0.f, 1.f));
    co_await NextFrame();
  }
  for (float time = 0; time < kHalfSeconds; time += Time::DeltaTime()) {
    badge->SetLocalScale(peak + (kRest - peak) * std::clamp(time / kHalfSeconds, 0.f, 1.f));
    co_await NextFrame();
  }
  // The loops end before a step reaches the full time, so the exact rest size is set here.
  badge->SetLocalScale(kRest);
}

}  // namespace velmora
