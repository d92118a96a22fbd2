#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/assets/bundle.h"
#include "engine/core/files.h"
#include "proto/abtest_api.pb.h"
#include "proto/others.pb.h"
#include "proto/remote_config.pb.h"
#include "server/accounts.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

// configs.json holds each configuration under its name.
ErrorCode GetConfig(Call& call, const proto::CGetConfig& request, proto::SGetConfig& reply) {
  const Json config = call.answers.File("configs")[request.route()];
  if (config.IsNull()) return ErrorCode::ParameterError;
  reply.mutable_config()->set_json(config.Dump());
  return ErrorCode::Success;
}

// A text asset of the game's initial package, as JSON.
Json ReadShipped(const std::filesystem::path& asset) {
  const std::string bundleName = Assets::Key(asset.parent_path().string()) + ".ab";
  const auto bundle = Bundle::Open(Files::ContentFolder() / "assetpack" / bundleName, bundleName);
  const auto text = bundle ? bundle->Read({typeid(std::string), "text", {}}, asset.filename().string()) : std::nullopt;
  if (!text) throw JsonError(asset.string() + " is not in the initial package");
  return Json::Parse(text->bytes);
}

bool ServesGroup(const Json& row, const Json& group) {
  const Json& groups = row["UserGroup"];
  return groups.IsArray() ? std::ranges::count(groups.Items(), group) > 0 : groups.IsNull() || groups == group;
}

// One group's share of a module's fallback. Null for a group that its rules do not list.
Json ShareOfGroup(Json fallback, const Json& group) {
  const auto namesGroup = [&](const Json& rule) { return rule["GroupId"] == group; };
  if (std::ranges::none_of(fallback["rules"].Items(), namesGroup)) return {};

  fallback.Remove("rules");
  for (JsonMember& sheet : fallback.Members()) {
    std::erase_if(sheet.value.Items(), [&](const Json& row) { return !ServesGroup(row, group); });
  }
  return fallback;
}

// modules/KEY.json: {"group": the players' group, "version": N, "groups": {"GROUP": its configuration, ...}}.
// Other groups get their rows of the asset named by "fallback", if one is.
// A module with no file is left out of the reply, and the game keeps its built-in values.
ErrorCode GetSegmentation(Call& call, const proto::CGetSegmentationConfig& request,
                          proto::SGetSegmentationConfig& reply) {
  const auto modules = call.answers.Folder("modules");
  for (const std::string& key : request.config_key()) {
    if (!modules.contains(key)) continue;
    const Json& module = modules.at(key);
    const auto asked = request.config_group_id().find(key);
    const uint32_t group = asked != request.config_group_id().end() ? asked->second : module["group"].AsInt();
    Json config = module["groups"][std::to_string(group)];
    if (config.IsNull() && module.Contains("fallback"))
      config = ShareOfGroup(ReadShipped(module["fallback"].AsString()), group);
    if (config.IsNull()) continue;

    (*reply.mutable_config_data())[key] = config.Dump();
    (*reply.mutable_group_id_data())[key] = group;
    proto::ConfigVersionCode& version = (*reply.mutable_version_code())[key];
    version.set_android_version(module["version"].AsInt());
    version.set_ios_version(module["version"].AsInt());
  }
  return ErrorCode::Success;
}

// abtests.json holds an SGetABTestConfig. A test may instead list its "groups", which the players take in turn, the
// first player the first group, so that each group is reached.
ErrorCode GetABTests(Call& call, const proto::CGetABTestConfig&, proto::SGetABTestConfig& reply) {
  Json answer = call.answers.File("abtests");
  Json tests = answer["abtest_config"];
  for (JsonMember& test : tests.Members()) {
    const Json groups = test.value["groups"];
    if (!groups.IsArray() || groups.Size() == 0) continue;
    const int64_t turn =
        std::max<int64_t>(call.playerId - Accounts::kFirstPlayerId, 0) % static_cast<int64_t>(groups.Size());
    test.value = groups.At(static_cast<size_t>(turn));
  }
  if (tests.IsObject()) answer.Set("abtest_config", std::move(tests));
  ReadMessage(answer, reply);
  return ErrorCode::Success;
}

ErrorCode ListAnnouncements(Call& call, const proto::CListAnnouncements&, proto::SListAnnouncements& reply) {
  ReadMessage(call.answers.File("announcements"), reply);
  return ErrorCode::Success;
}

}  // namespace

void AddConfigRoutes(Router& router) {
  router.Add(GetConfig);
  router.Add(GetSegmentation);
  router.Add(GetABTests);
  router.Add(ListAnnouncements);
}

}  // namespace velmora::server
