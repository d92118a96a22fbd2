#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"
#include "engine/timing/date_time.h"

namespace velmora {

// How a fetch ended, and what the service says of its latest one.
struct RemoteFetchInfo {
  enum class Ending { Completed, Canceled, Faulted };
  enum class Status { Success, Failure, Pending };
  NAMED_MEMBER_ENUM(FailureReason, Invalid, Throttled, Error);

  Ending ending = Ending::Completed;
  Status status = Status::Success;
  FailureReason failureReason = FailureReason::Invalid;
  DateTime fetchTime = {};
  DateTime throttledEndTime = {};
};

// The outside service for values that change without an update of the app. It may call back on any thread.
class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  // Values fetched within `cacheExpiry` may be used again. They can be read only once they have been activated.
  virtual void Fetch(TimeSpan cacheExpiry, std::function<void(RemoteFetchInfo)> onEnded) = 0;
  virtual void Activate(std::function<void()> onActivated) = 0;
  // Empty for an unknown key.
  virtual std::string GetString(const std::string& key) const = 0;
  bool GetBool(const std::string& key) const;
};

// Asks nobody: a fetch gives whatever has been put into `published`, which is nothing in the game itself.
class DesktopRemoteConfigService final : public RemoteConfigService {
 public:
  // Installs a fresh one.
  static DesktopRemoteConfigService& Use();

  void Fetch(TimeSpan cacheExpiry, std::function<void(RemoteFetchInfo)> onEnded) override;
  void Activate(std::function<void()> onActivated) override;
  std::string GetString(const std::string& key) const override;

  std::map<std::string, std::string> published;
  // A fetch also fails while the device is offline.
  RemoteFetchInfo outcome;

 private:
  using Values = std::map<std::string, std::string>;

  Values _fetched;
  std::shared_ptr<Values> _active = std::make_shared<Values>();
};

// The desktop's, until another is set. Never destroyed: a service may still call back while the program ends.
inline auto& remoteConfigService = *new Port<RemoteConfigService, DesktopRemoteConfigService>("RemoteConfig");

}  // namespace velmora
