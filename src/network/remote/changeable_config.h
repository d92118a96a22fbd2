#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/fields.h"
#include "framework/core/singleton.h"

namespace velmora {

struct RemoteFetchInfo;

// A day's ad revenue, in US dollars, that puts a player among the top 10, 20, 30, 40 and 50 per cent.
struct TaichiAC25Config {
  std::string app_name;
  std::string platform;
  std::string country;
  std::vector<float> thresholds;

  FIELDS(TaichiAC25Config, app_name, platform, country, thresholds);
};

// The outside remote config with built-in defaults behind it, and the player's test group.
// Main thread only: whatever the service answers is handed over to it first.
class ChangeableConfig : public Singleton<ChangeableConfig> {
 public:
  static constexpr char KEY_GROUP[] = "group";
  static constexpr char KEY_GROUPAll[] = "groupAll";
  static constexpr char DEFAULT_GROUP[] = "";
  static constexpr char REMOTE_CONFIG_PREDICT_KEY[] = "purchase_probability_most_likely";
  static constexpr char REMOTE_CONFIG_PREDICT_KEY_FOR_MARKETING[] = "marketing_purchase_probability_most_likely";
  static constexpr char REMOTE_CONFIG_TAICHI_CONFIGS[] = "taichi_configs";
  static const TaichiAC25Config DEFAULT_TAICHI_AC_25_CONFIG;

  // Done when the fetch has failed, or its values are in force. A routine can wait for it.
  struct FetchTask {
    bool done = false;
    bool IsDone() const { return done; }
  };

  // Registers a default and gives the value in force; nothing if the key or the value is empty.
  std::optional<std::string> AddChangeableConfig(const std::string& key, const std::string& value);
  // The remote value unless it is empty, else the default.
  std::optional<std::string> GetRemoteStringValue(const std::string& key) const;
  bool EnableDefaultConfig() const { return true; }

  // Null while the service has not started.
  std::shared_ptr<const FetchTask> FetchDataAsync(bool fetchImmediately = false);
  bool HasNewRemoteData() const { return _hasNewRemoteData; }

  std::string GetGroups() const;
  const std::string& GetServerAdjustedGroup() const { return _groupId; }
  bool IsTargetPlayer() const;
  // An empty id takes the player out of the test.
  void SetGroupId(const std::string& groupId);
  // Every group that the player has been in, with commas between.
  std::string GetGroupsAll() const;
  void UpdateGroupsAll(const std::string& groupId);
  void SetDataTrakerGroupId(const std::string& groupId);

  TaichiAC25Config GetTaichiAC25Config() const;

 private:
  void FetchComplete(const RemoteFetchInfo& info, const std::shared_ptr<FetchTask>& task);
  void OnFetchSuccess();
  void RequestTestGroups();
  void MergeTaichiConfigs(const std::string& text);

  std::string _groupId;
  bool _isTarget = false;
  bool _hasNewRemoteData = false;
  std::map<std::string, std::string> _defaults;
  // By country, then by platform.
  std::map<std::string, std::map<std::string, TaichiAC25Config>> _taichiAC25Configs;
};

}  // namespace velmora
