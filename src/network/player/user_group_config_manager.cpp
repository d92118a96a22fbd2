/*
 * Asks for configuration modules in two ways, with the groups left to the server or named by the
 * caller; both Request overloads build a message and hand it to Send. On success Send calls the
 * callback and then NoteGroups, which writes the groups to the profile and reports each one to
 * analytics. On failure the error text is reported, and the callback gets false and null.
 */
#include "network/player/user_group_config_manager.h"

#include <map>

#include "framework/core/debug_util.h"
#include "framework/services/account_ports.h"
#include "network/api_manager.h"
#include "proto/remote_config.pb.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using Reply = proto::SGetSegmentationConfig;

void NoteGroups(const Reply& reply, bool withCampaign) {
  auto* common = StorageManager::FindStorage<StorageCommon>();
  if (common && withCampaign) common->SetCampaignTypeCode(reply.campaign_type_code());
  // Sorted: a message's map has no order that repeats from run to run.
  for (const auto& [module, group] : std::map(reply.group_id_data().begin(), reply.group_id_data().end())) {
    if (common) common->RemoteGroupIdDatas().Set(module, group);
    // The event goes out even when there is no profile to write to.
    networkAnalytics->SendCommonGameEvent(CommonGameEventType::UserGroupConfigSuccess, {module, std::to_string(group)});
  }
}

void Send(const proto::CGetSegmentationConfig& request, const UserGroupConfigManager::OnResult& callback) {
  APIManager::Instance().Send<Reply>(
      request,
      [callback, serverChoosesGroups = request.config_group_id().empty()](const Reply& reply) {
        callback(true, &reply);
        NoteGroups(reply, serverChoosesGroups);
      },
      [callback](ErrorCode, const std::string& text, const Reply*) {
        networkAnalytics->SendCommonGameEvent(CommonGameEventType::UserGroupConfigFailure, {text});
        DebugUtil::LogError("### SGetSegmentationConfig response Error ###" + text);
        callback(false, nullptr);
      });
}

}  // namespace

void UserGroupConfigManager::Request(const std::vector<std::string>& configNames, OnResult callback,
                                     bool onlyGroupConfig) {
  proto::CGetSegmentationConfig request;
  for (const std::string& name : configNames) request.add_config_key(name);
  request.set_only_group_config(onlyGroupConfig);
  Send(request, callback);
}

void UserGroupConfigManager::Request(const OrderedMap<std::string, uint32_t>& configs, OnResult callback,
                                     bool onlyGroupConfig) {
  // A message without groups would look to Send like one that leaves the choice to the server.
  if (configs.empty()) return;
  proto::CGetSegmentationConfig request;
  for (const auto& [name, group] : configs) {
    request.add_config_key(name);
    (*request.mutable_config_group_id())[name] = group;
  }
  request.set_only_group_config(onlyGroupConfig);
  Send(request, callback);
}

}  // namespace velmora
