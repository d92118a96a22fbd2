/*
 * Forwards the profile's requests to APIManager and holds no state of its own. GetProfile,
 * CreateProfile and UpdateProfile differ only in their message types, and the outcome comes back
 * through the handlers given, not as a return value.
 */
#include "network/profile_exchange.h"

#include "network/api_manager.h"
#include "proto/profile.pb.h"

namespace velmora {

bool ServerProfileExchange::HasNetwork() const { return APIManager::Instance().HasNetwork(); }

void ServerProfileExchange::GetProfile(const proto::CGetProfile& request, Action<const proto::SGetProfile&> onReply,
                                       OnError<proto::SGetProfile> onError) {
  // The handlers came by value, so they are moved on and not copied; they must not be used after
  // this.
  APIManager::Instance().Send<proto::SGetProfile>(request, std::move(onReply), std::move(onError));
}

void ServerProfileExchange::CreateProfile(const proto::CCreateProfile& request,
                                          Action<const proto::SCreateProfile&> onReply,
                                          OnError<proto::SCreateProfile> onError) {
  APIManager::Instance().Send<proto::SCreateProfile>(request, std::move(onReply), std::move(onError));
}

void ServerProfileExchange::UpdateProfile(const proto::CUpdateProfile& request,
                                          Action<const proto::SUpdateProfile&> onReply,
                                          OnError<proto::SUpdateProfile> onError) {
  APIManager::Instance().Send<proto::SUpdateProfile>(request, std::move(onReply), std::move(onError));
}

}  // namespace velmora
