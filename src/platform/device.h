#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/wiring.h"
#include "platform/keep_latest.h"

namespace velmora {

enum class Reachability { NotReachable, CarrierData, LocalNetwork };

// The margins, in pixels, that notches and rounded corners take from the screen.
struct SafeAreaInsets {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// A stretch of a vibration pattern. The amplitude runs from 0, a pause, to 255.
struct VibrationStep {
  int milliseconds = 0;
  int amplitude = 0;

  bool operator==(const VibrationStep&) const = default;
};

struct DeviceInfo {
  // The same in every run on this installation.
  std::string id;
  std::string advertisingId;
  std::string model;
  std::string name;
  std::string operatingSystem;
  std::string processor;
  int processorCount = 1;
  // Zero when it is not known.
  int processorMegahertz = 0;
  int memoryMegabytes = 0;
  // "en", "zh"; and "US", "TW", or empty.
  std::string language;
  std::string country;
  // "Europe/Paris"
  std::string timeZone;
};

// The machine that the game runs on.
class Device {
 public:
  virtual ~Device() = default;

  virtual const DeviceInfo& Info() const = 0;
  virtual SafeAreaInsets SafeArea() const = 0;
  virtual Reachability InternetReachability() const = 0;
  bool IsOnline() const { return InternetReachability() != Reachability::NotReachable; }

  // Whether typing brings up a keyboard on the screen, which covers its lower part.
  virtual bool HasScreenKeyboard() const { return false; }
  virtual bool CanVibrate() const { return false; }
  virtual void Vibrate(int milliseconds) = 0;
  virtual void VibratePattern(const std::vector<VibrationStep>& /*steps*/) {}
  // False when nothing on the device takes the address.
  virtual bool OpenUrl(std::string_view url) = 0;
  virtual std::string Clipboard() const = 0;
  virtual void SetClipboard(std::string_view text) = 0;
};

// The Linux desktop. It has nothing to vibrate, and opens only web and mail addresses.
// Its ids are kept in the data folder; without `keepsIds` it reads nothing there and its ids are empty.
std::shared_ptr<Device> MakeDesktopDevice(bool offline, bool keepsIds = true);

// A device that says what it is told to and notes what it is asked to do, the latest of each kind: a long run of
// play taps and vibrates without end.
class ScriptedDevice final : public Device {
 public:
  ScriptedDevice();
  // Installs a fresh one.
  static ScriptedDevice& Use();

  const DeviceInfo& Info() const override { return info; }
  SafeAreaInsets SafeArea() const override { return safeArea; }
  Reachability InternetReachability() const override { return reachability; }
  void Vibrate(int milliseconds) override { KeepLatest(vibrations, milliseconds); }
  bool CanVibrate() const override { return canVibrate; }
  bool HasScreenKeyboard() const override { return screenKeyboard; }
  void VibratePattern(const std::vector<VibrationStep>& steps) override { KeepLatest(patterns, steps); }
  // Takes, as the desktop does, only web and mail addresses, and those only while it has a browser.
  bool OpenUrl(std::string_view url) override {
    KeepLatest(openedUrls, std::string(url));
    return hasBrowser && (url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:"));
  }
  std::string Clipboard() const override { return clipboard; }
  void SetClipboard(std::string_view text) override { clipboard = text; }

  DeviceInfo info;
  SafeAreaInsets safeArea;
  Reachability reachability = Reachability::LocalNetwork;
  std::string clipboard;
  bool canVibrate = true;
  bool screenKeyboard = false;
  bool hasBrowser = true;
  std::vector<int> vibrations;
  std::vector<std::vector<VibrationStep>> patterns;
  std::vector<std::string> openedUrls;
};

// A ScriptedDevice, until another is set.
inline Port<Device, ScriptedDevice> thisDevice{"Device"};

}  // namespace velmora
