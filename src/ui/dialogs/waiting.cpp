/*
 * Blocks the interface behind a spinner until someone closes it or its time runs out. Opening
 * resets the clock and starts Appear, which reveals the picture after the delay, while Update
 * counts towards the time-out from the opening on. With a time-out of 30 and a delay of 2, at
 * normal game speed, 28 seconds are left once the spinner shows.
 */
#include "ui/dialogs/waiting.h"

#include "engine/canvas/image.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

void WaitingManager::OpenWindow(float timeOut, float delayTime, Action<> onTimeout) {
  WaitingController::Open(timeOut, delayTime, std::move(onTimeout));
}

void WaitingManager::CloseWindow() { UIManager::Instance().CloseWindow(UINameConst::UIWaiting, true); }

void WaitingController::Open(float timeout, float delay, Action<> onTimeout) {
  const auto window = UIManager::Instance().OpenWindow<WaitingController>(UINameConst::UIWaiting, {timeout, delay});
  if (window) window->_finishAction = std::move(onTimeout);
}

void WaitingController::PrivateAwake() {
  isPlayDefaultAudio = false;
  _spinner = Child("Image");
  _background = OwnNode().Require<Image>();
  // Read once here, because Appear sets the alpha to 0 and could not recover the layout's value
  // later.
  _originAlpha = _background->GetColor().a;
}

void WaitingController::OnOpenWindow(const Args& args) {
  ++_wait;
  _tick = 0;
  _timeOut = args.GetOr<float>(0, kDefaultTimeOut);
  StartRoutine(Appear(args.GetOr<float>(1)));
  DebugUtil::Log("Waiting Show");
}

Routine WaitingController::Appear(float delay) {
  _spinner->SetActive(false);
  // Without a delay the background keeps its alpha, so it doesn't blink.
  if (delay > 0) SetBackgroundAlpha(0);
  co_await RealSeconds(delay);
  _spinner->SetActive(true);
  SetBackgroundAlpha(_originAlpha);
}

void WaitingController::SetBackgroundAlpha(float alpha) {
  _background->SetColor(_background->GetColor().WithAlpha(alpha));
}

void WaitingController::Update() {
  constexpr float kDegreesPerSecond = -200;
  if (!IsWindowOpened()) return;
  _spinner->Rotate({0, 0, kDegreesPerSecond * Time::DeltaTime()});
  _tick += Time::DeltaTime();
  if (_tick < _timeOut) return;

  // The time-out action may open a new wait, which raises _wait; the test below then leaves that
  // one open.
  const int wait = _wait;
  // Taken out first: if it throws, the next frame still lifts the block.
  std::exchange(_finishAction, nullptr)();
  if (wait == _wait && IsWindowOpened()) CloseWindowWithinUIMgr(/*destroy=*/false);
}

}  // namespace velmora
