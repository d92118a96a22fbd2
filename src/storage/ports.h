#pragma once

#include <optional>
#include <string>

#include "engine/core/wiring.h"

namespace velmora {

// The attribution service, whose ids and findings the profile keeps.
struct StorageAttributionPort {
  struct Attribution {
    std::string trackerName;
    std::string network;
    std::string campaign;
    std::string adGroup;
    std::string creative;
    std::string clickLabel;
  };

  virtual ~StorageAttributionPort() = default;

  // Each is empty until the service knows it.
  virtual std::string GetTrackeeID() const { return {}; }
  virtual std::string GetInviteCode() const { return {}; }
  virtual std::string GetIdfa() const { return {}; }
  virtual std::optional<Attribution> GetAdjustAttribution() const { return std::nullopt; }

  virtual void SetSessionParameter(const std::string& key, const std::string& value) {}
  virtual void SetPushToken(const std::string& token) {}
};
inline Port<StorageAttributionPort> storageAttribution{"StorageAttribution"};

}  // namespace velmora
