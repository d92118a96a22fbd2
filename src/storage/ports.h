#pragma once

#include <optional>
#include <string>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "proto/error_code.enums.h"

namespace velmora {

namespace proto {
class CCreateProfile;
class CGetProfile;
class CUpdateProfile;
class SCreateProfile;
class SGetProfile;
class SUpdateProfile;
}  // namespace proto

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

// The game server, which keeps the profile's copy. Of each exchange's two callbacks exactly one runs, in a later frame;
// the error's reply is there only when the error is the server's own.
struct StorageServerPort {
  template <class Reply>
  using OnError = Action<ErrorCode, const std::string&, const Reply*>;

  virtual ~StorageServerPort() = default;

  virtual bool HasNetwork() const { return false; }
  virtual void GetProfile(const proto::CGetProfile& request, Action<const proto::SGetProfile&> onReply,
                          OnError<proto::SGetProfile> onError) {}
  virtual void CreateProfile(const proto::CCreateProfile& request, Action<const proto::SCreateProfile&> onReply,
                             OnError<proto::SCreateProfile> onError) {}
  virtual void UpdateProfile(const proto::CUpdateProfile& request, Action<const proto::SUpdateProfile&> onReply,
                             OnError<proto::SUpdateProfile> onError) {}
};
inline Port<StorageServerPort> storageServer{"StorageServer"};

}  // namespace velmora
