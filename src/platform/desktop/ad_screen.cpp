/*
 * Runs the simulated ad's screen from opening to close button. Open builds the layout and Begin
 * wires its buttons and sets the time; the owner then picks a campaign or a page and sets the
 * callbacks. Update counts down in real time until Finish swaps the skip button for the close
 * button and calls `finished`. The screen never removes itself: it only calls `closed`.
 */
#include "platform/desktop/ad_screen.h"

#include <fmt/format.h>

#include "engine/animation/video_player.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/numbers.h"
#include "engine/input/input.h"
#include "engine/input/modal_cover.h"
#include "engine/timing/time.h"
#include "platform/desktop/system_screens.h"

namespace velmora {

Ref<AdScreen> AdScreen::Open(float seconds, bool rewarded) {
  const Ref<Node> node = SystemScreens::Open("SimulatedAd");
  if (!node) return {};
  node->Add<ModalCover>();
  const Ref<AdScreen> screen = node->Add<AdScreen>();
  screen->Begin(seconds, rewarded);
  return screen;
}

void AdScreen::Begin(float seconds, bool rewarded) {
  _seconds = _secondsLeft = seconds;
  _rewarded = rewarded;
  Child<Button>("Top/ButtonSkip")->onClick += Guard(this, [this] { closed(); });
  Child<Button>("Top/ButtonClose")->onClick += Guard(this, [this] { closed(); });
  Child<Button>("Bottom/ButtonVisit")->onClick += Guard(this, [this] { clicked(); });
  Child("Bottom/RewardHint")->SetActive(rewarded);
  ShowCountdown();
}

// The index wraps around, so with three campaigns 4 shows Campaign1. None is switched off here.
void AdScreen::ShowCampaign(int index) { Child(fmt::format("Campaign{}", index % kCampaignCount))->SetActive(true); }

void AdScreen::ShowPage(const AdPage& page) {
  Child("Page")->SetActive(true);
  Child<Image>("Page")->SetColor(page.background);
  Child<Text>("Page/Title")->SetText(page.title);
  Child<Text>("Page/Message")->SetText(page.message);
  // The film takes the place of the picture, so the emoji are blanked when there is a video.
  Child<Text>("Page/Art")->SetText(page.video ? "" : page.art);
  if (!page.video) return;
  Child<VideoPlayer>("Page/Film/Video")->SetClip(page.video);
  // The game's time may stand still beneath the ad, and the video has to play on regardless.
  Child<VideoPlayer>("Page/Film/Video")->SetUnscaled(true);
  Child("Page/Film")->SetActive(true);
}

void AdScreen::Update() {
  // A stall must not eat the ad.
  constexpr float kLongestFrame = 0.25f;
  // Once the video has ended, the back key closes it as its close button does; before that it has nothing to say.
  if (Input::KeyWentDown(Key::Escape) && Child("Top/ButtonClose")->ActiveSelf()) return closed();
  // Once the time has reached 0 this returns early, which is why Finish runs only once.
  if (_paused || _secondsLeft <= 0) return;
  // A frame that took 3 seconds costs the countdown just 0.25.
  _secondsLeft = std::max(0.f, _secondsLeft - std::min(Time::UnscaledDeltaTime(), kLongestFrame));
  ShowCountdown();
  if (_secondsLeft <= 0) Finish();
}

void AdScreen::ShowCountdown() {
  // Rounded up, so 0 appears only when the time is really over: with 4.2 of 5 seconds left it
  // reads 5, and the progress bar stands at 0.16.
  Child<Text>("Top/Countdown/Text")->SetText(std::to_string(Numbers::CeilToInt(_secondsLeft)));
  Child<Slider>("Top/Progress")->SetValue(1 - _secondsLeft / _seconds);
}

void AdScreen::Finish() {
  for (const char* gone : {"Top/Countdown", "Top/ButtonSkip", "Bottom/RewardHint"}) Child(gone)->SetActive(false);
  Child("Top/ButtonClose")->SetActive(true);
  Child("Bottom/RewardEarned")->SetActive(_rewarded);
  finished();
}

}  // namespace velmora
