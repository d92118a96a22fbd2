/*
 * Declares the implementation of StorageServerPort that reaches the server through the network
 * code. Each profile request takes one handler for the reply and one for the error, and returns
 * nothing itself.
 */
#pragma once

#include "storage/ports.h"

namespace velmora {

// The profile's copy, exchanged over the server connection.
struct ServerProfileExchange final : StorageServerPort {
  bool HasNetwork() const override;
  void GetProfile(const proto::CGetProfile& request, Action<const proto::SGetProfile&> onReply,
                  OnError<proto::SGetProfile> onError) override;
  void CreateProfile(const proto::CCreateProfile& request, Action<const proto::SCreateProfile&> onReply,
                     OnError<proto::SCreateProfile> onError) override;
  void UpdateProfile(const proto::CUpdateProfile& request, Action<const proto::SUpdateProfile&> onReply,
                     OnError<proto::SUpdateProfile> onError) override;
};

}  // namespace velmora
