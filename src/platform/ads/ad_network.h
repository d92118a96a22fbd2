#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/core/wiring.h"

namespace velmora {

class DesktopAdNetwork;
class Node;

// The last is the medium rectangle.
enum class AdFormat { Interstitial, Rewarded, Banner, Mrec };

struct NetworkAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  std::string creativeIdentifier;
  // US dollars for one impression.
  double revenue = 0;
  std::string revenuePrecision;
  std::string dspName;
};

// The outside service that finds the dearest ad among many networks. It answers on the main thread.
class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  enum class Position { BottomCenter, Centered };

  struct Events {
    Multicast<const NetworkAdInfo&> loaded, displayed, displayFailed, clicked, rewardReceived, hidden, revenuePaid;
    Multicast<const std::string& /*unit*/, const std::string& /*message*/> loadFailed;
  };

  Events& EventsOf(AdFormat format) { return _events[static_cast<size_t>(format)]; }

  virtual void Initialize(const std::string& sdkKey) = 0;
  virtual void SetVerboseLogging(bool verbose) {}
  virtual void SetUserId(const std::string& id) = 0;
  virtual void SetTestDevices(std::vector<std::string> advertisingIds) = 0;
  virtual void SetMuted(bool muted) = 0;
  virtual bool IsMuted() const = 0;
  // Goes with the unit's next load.
  virtual void SetLocalExtraParameter(const std::string& unit, const std::string& key, const std::string& value) = 0;
  // The root node named `receiverName` hears OnLoaded, OnImpression and OnClicked of these units, each with a record.
  virtual void WatchAdInfo(const std::string& receiverName, std::vector<std::string> units) = 0;

  // Full-screen ads. A unit holds one at a time. The app is paused while it shows, and a reward comes before `hidden`.
  virtual void Load(AdFormat format, const std::string& unit) = 0;
  virtual bool IsReady(const std::string& unit) const = 0;
  virtual void Show(const std::string& unit, const std::string& placement) = 0;
  virtual void Dispose(const std::string& unit) = 0;

  // Banners and rectangles load by themselves and start hidden. Lengths are in points, from the top left corner.
  virtual void CreateView(AdFormat format, const std::string& unit, Position position) = 0;
  virtual void SetViewBackground(const std::string& unit, Color color) {}
  virtual void SetViewPlacement(const std::string& unit, const std::string& placement) = 0;
  virtual void SetViewShown(const std::string& unit, bool shown) = 0;
  virtual void MoveView(const std::string& unit, Vec2 corner) = 0;
  virtual void SetViewWidth(const std::string& unit, float width) = 0;
  virtual float AdaptiveBannerHeight() const = 0;
  // Pixels to a point.
  virtual float ScreenDensity() const = 0;

  Multicast<> initialized;

 private:
  std::array<Events, 4> _events;
};

// Shows made-up ads that are marked as simulated. Loads fail while the device is offline.
class DesktopAdNetwork final : public AdNetwork {
 public:
  // Any but Person answers by itself, with nothing on the screen.
  enum class Viewer { Person, WatchesToTheEnd, ClosesEarly };

  void Initialize(const std::string& sdkKey) override;
  void SetUserId(const std::string& id) override { userId = id; }
  void SetTestDevices(std::vector<std::string> advertisingIds) override { testDevices = std::move(advertisingIds); }
  void SetMuted(bool muted) override { _muted = muted; }
  bool IsMuted() const override { return _muted; }
  void SetLocalExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override;
  void WatchAdInfo(const std::string& receiverName, std::vector<std::string> units) override;

  void Load(AdFormat format, const std::string& unit) override;
  bool IsReady(const std::string& unit) const override;
  void Show(const std::string& unit, const std::string& placement) override;
  void Dispose(const std::string& unit) override;

  void CreateView(AdFormat format, const std::string& unit, Position position) override;
  void SetViewPlacement(const std::string& unit, const std::string& placement) override;
  void SetViewShown(const std::string& unit, bool shown) override;
  void MoveView(const std::string& unit, Vec2 corner) override;
  void SetViewWidth(const std::string& unit, float width) override;
  float AdaptiveBannerHeight() const override;
  float ScreenDensity() const override;

  Viewer viewer = Viewer::Person;
  bool fills = true;
  // False makes a loaded ad fail when it is to show.
  bool displays = true;
  // False leaves an ad that is to show unshown and unanswered, as a network that never starts it.
  bool answers = true;
  double revenue = 0.012;

  std::string userId;
  std::vector<std::string> testDevices;
  std::map<std::string, std::string> extraParameters;
  // The placements of the full-screen ads shown.
  std::deque<std::string> shown;
  int disposedCount = 0;

 private:
  struct Unit {
    enum class State { Empty, Loading, Ready, Showing };

    AdFormat format = AdFormat::Interstitial;
    State state = State::Empty;
    NetworkAdInfo info;
    int campaign = 0;
    Ref<Node> screen;
  };

  void WatchForResets();
  void ForgetUnanswered();
  void FinishLoad(const std::string& id);
  void Display(const std::string& id);
  void ReportImpression(const Unit& unit);
  void ReportClick(const std::string& id);
  void Reward(const std::string& id);
  void Hide(const std::string& id);
  void TellWatcher(const char* method, const Unit& unit) const;

  bool _watchingResets = false;
  bool _muted = false;
  float _gameTimeScale = 1;
  int _loadCount = 0;
  std::map<std::string, Unit> _units;
  std::string _watcher;
  std::vector<std::string> _watchedUnits;
};

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& adNetwork = *new Port<AdNetwork, DesktopAdNetwork>("AdNetwork");

}  // namespace velmora
