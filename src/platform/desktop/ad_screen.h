#pragma once

#include <string>

#include "engine/animation/video_clip.h"
#include "engine/scene/component.h"

namespace velmora {

// What an advertiser's page says, as far as the desktop shows it.
struct AdPage {
  std::string title;
  // A few emoji.
  std::string art;
  std::string message;
  Color background = Color::Bytes(58, 47, 122);
  VideoClipPtr video;
};

// A simulated full-screen ad: a countdown, a button that leaves early, and one that closes it after the end.
class AdScreen : public Component {
 public:
  static constexpr int kCampaignCount = 3;

  // Empty when it cannot be shown.
  static Ref<AdScreen> Open(float seconds, bool rewarded);

  // One of the layout's own made-up campaigns, counted from 0.
  void ShowCampaign(int index);
  void ShowPage(const AdPage& page);
  void SetCountdownPaused(bool paused) { _paused = paused; }

  Action<> finished;
  Action<> clicked;
  // The player wants it gone; the owner dismisses it.
  Action<> closed;

 private:
  void Begin(float seconds, bool rewarded);
  void Update() override;
  void ShowCountdown();
  void Finish();

  float _seconds = 0;
  float _secondsLeft = 0;
  bool _rewarded = false;
  bool _paused = false;
};

}  // namespace velmora
