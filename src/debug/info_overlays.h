#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/timing/date_time.h"

namespace velmora {

class Text;

// The built-in stamp of the build's local time, "MMdd/HH:mm".
namespace BuildTimestamp {

inline constexpr std::string_view kFile = "BuildTimestamp.json";

// Null when the stamp is missing.
std::optional<std::string> Read();
// "{0}天{1}小时前的包" and shorter, with its colour; null when the stamp does not parse. The build is taken to be of
// the year of `now`, the device's local time.
struct Age {
  std::string text;
  Color color;
};
std::optional<Age> AgeOf(std::string_view stamp, DateTime now);

}  // namespace BuildTimestamp

// Switches the id lines under the frame rate, and remembers a closing.
class FpsButtonController : public Component {
 public:
  static constexpr std::string_view CloseFPSSaveKey = "CloseFPSSaveKey";

  void OnClick();

 protected:
  void Start() override;
};

// The frame rate, the player's and device's ids, the ad groups and buffers, and how old the build is.
class ShowFPS : public Component {
 protected:
  void Awake() override;
  void Update() override;

 private:
  void UpdateBuildAge();

  Ref<Text> mFpsText, mAndroidIDText, mDeviceIDText, uIDText, bigUserGroupText, smallUserGroupText, timeSpanText,
      packOldTime, adInfoText;
  Ref<Node> DebugInfoRoot;
  float fpsMeasuringDelta = 1;
  int mFrameCount = 30;
  float mTime = 1;
  float mFps = 0;
};

// The network, the login, the profile's versions, the purchases, the ads, the app's version and the remote group.
class ShowNetwork : public Component {
 public:
  void updateUI();

 protected:
  void Awake() override;
  void Start() override;

 private:
  Ref<Text> mNetworkText;
};

// Keeps an overlay's plate out of the way of the windows that only a tester's build opens, which stand under the
// overlays: while one of them is open, the plate is not drawn and lets touches through.
class GivesWayToTesterWindows : public Component {
 public:
  // The paths of those windows.
  std::vector<std::string> windows;

 protected:
  void Update() override;
};

}  // namespace velmora
