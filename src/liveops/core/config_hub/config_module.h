#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "configs/core/table.h"
#include "framework/core/singleton.h"
#include "liveops/core/config_hub/config_hub_util.h"

// A module of the config hub is its row types and a description:
//
//   namespace Rank {
//   struct ActivityConfig { int Id = 0; int UnlockLevel = 0; FIELDS(ActivityConfig, Id, UnlockLevel); };
//   }
//   struct RankConfigManager : ConfigModule<RankConfigManager> {
//     RankConfigManager() : ConfigModule({"config_rank", "Configs/UserGroup/rank", 38}) {
//       AddSheet<ActivityMapping>("Mapping");
//       AddSheet<Rank::ActivityConfig>("ActivityConfig");
//     }
//   };
//
// Its feature's Register function calls RegisterConfigModule<RankConfigManager>().
namespace velmora {

class StorageConfigHub;

// UseCache pins the group in use unless one is pinned; UpdateCache pins the group that the server named last.
enum class CacheOperate { None, UseCache, UpdateCache };

struct ModuleDescription {
  std::string guid;
  // The text asset with the rows of every group, for as long as the server has sent none.
  std::string fallback;
  // Data older than this are refused. The number is the same for both platforms.
  int releaseVersionMin = 1;
  int debugVersionMin = 1;
  // Loads itself when it is first read, and applies a cache operation before reading instead of after.
  bool loadsOnDemand = false;
  // Any group is one of its own, whatever the fallback's rules list.
  bool knowsEveryGroup = false;
  // Throws TableError or JsonError for a server document that has every sheet but that the module cannot serve; the
  // fallback's rows serve instead. Without it every such document serves.
  void (*checkDocument)(const Json& table) = nullptr;
};

// A row of the fallback's "rules": one for each group of the module. The game reads only the id.
struct ConfigRule {
  std::string GroupName;
  int GroupId = 0;
  std::string DataKey, Operator, DataType, DataValue, Desc;

  FIELDS(ConfigRule, GroupName, GroupId, DataKey, Operator, DataType, DataValue, Desc);
};

// Turns the JSON document that the hub chooses for it into typed rows. It also owns its pin, a record in the profile
// that holds the module to one group for a while.
class ConfigManagerBase {
 public:
  ConfigManagerBase(const ConfigManagerBase&) = delete;
  ConfigManagerBase& operator=(const ConfigManagerBase&) = delete;

  const std::string& Guid() const { return _description.guid; }
  int VersionMinIOS() const { return VersionMinAndroid(); }
  int VersionMinAndroid() const;
  int VersionMin() const { return ConfigHubUtil::GetCurrentVersion(VersionMinIOS(), VersionMinAndroid()); }
  std::vector<std::string> SubModules() const;

  // Of the rows in use; nothing before the first load.
  const std::optional<velmora::MetaData>& MetaData() const { return _metaData; }
  // The rows came from the server, now or in an earlier run.
  bool IsRemote() const { return _isRemote; }
  bool IsLoaded() const { return _isLoaded; }

  // Registers with the hub, and drops a pin whose group is to be had nowhere.
  void Init();
  void Release();

  // The rows of the sheet of T. They stay whole in the holder's hands when the module loads again.
  // The duration is in milliseconds; a pin with a negative one never expires, and with 0 none is made.
  template <class T>
  Rows<T> GetConfig(CacheOperate cacheOp = CacheOperate::None, int64_t cacheDuration = -1) {
    Rows<T> rows;
    for (const auto& row : ReadSheet(typeid(T), cacheOp, cacheDuration))
      rows.push_back(std::static_pointer_cast<const T>(row));
    return rows;
  }

  // The first row of the sheet of T, or null: the first of GetConfig's, read without copying the sheet, for a check
  // made every second or every frame.
  template <class T>
  RowPtr<T> GetFirstConfig() {
    const Rows<void>& rows = SheetRows(typeid(T));
    return rows.empty() ? nullptr : std::static_pointer_cast<const T>(rows.front());
  }

  // Takes the server's data if they are whole and pass the module's check, and otherwise the fallback's rows of the
  // pinned or the default group.
  void InitConfig(const std::optional<velmora::MetaData>& metaData, const std::string& jsonData);
  // Parses now a document that the next InitConfig is expected to read, so that a quiet frame does the parsing. That
  // InitConfig takes it only if it reads the very same text, and drops it either way; a text that is not JSON is not
  // kept, and is parsed and logged by the load as before.
  void PrepareDocument(std::shared_ptr<const std::string> text);
  // The same for a document parsed already, elsewhere, from this text.
  void PrepareDocument(std::shared_ptr<const std::string> text, Json table);
  bool CheckTable(const Json& table) const;
  bool HasGroup(int groupId);
  // Null when the fallback is missing or is not JSON.
  Json LoadFromLocal() const;
  // The fallback's text, held by its asset; null when it is missing or empty.
  std::shared_ptr<const std::string> LocalText() const;
  velmora::MetaData GetMetaDataDefault() const;

  // Without a valid pin these give -1, or nothing.
  int GetCacheGroupId(bool log = false);
  std::optional<velmora::MetaData> GetMetaDataCached();
  int64_t GetCacheCreateTime();
  // Whether the server has named another group than the pinned one.
  bool IsGroupIdChanged(bool log = false);
  void ProcessCache(CacheOperate op, int64_t cacheDuration);
  // Gives a line on what was done.
  std::string ClearCache(const std::string& reason);
  std::string DebugCacheClear() { return ClearCache("from debug"); }
  std::string GetModuleString();
  std::string GetCacheString();

 protected:
  explicit ConfigManagerBase(ModuleDescription description) : _description(std::move(description)) {}
  ~ConfigManagerBase() = default;

  // The key of the sheet in the JSON is its name in lower case, unless one is given. If T has an int column UserGroup,
  // only the fallback's rows of the module's group are kept.
  template <class T>
  void AddSheet(std::string name, std::string key = {}) {
    Sheet sheet{typeid(T), std::move(name), std::move(key), &ParseRow<T>};
    if constexpr (requires(T row) { requires std::same_as<decltype(row.UserGroup), int>; }) {
      sheet.groupOf = [](const void* row) { return static_cast<const T*>(row)->UserGroup; };
    }
    Add(std::move(sheet));
  }

 private:
  static constexpr JsonOptions kRowOptions{.ignoreCase = true, .skipNulls = true};

  struct Sheet {
    std::type_index rowType;
    std::string name;
    std::string key;
    RowPtr<void> (*parseRow)(const Json& row);
    int (*groupOf)(const void* row) = nullptr;
    Rows<void> rows = {};
  };

  template <class T>
  static RowPtr<void> ParseRow(const Json& json) {
    auto row = std::make_shared<T>();
    FieldsOf<T>().FromJson(row.get(), json, kRowOptions);
    return row;
  }

  struct PreparedDocument {
    std::shared_ptr<const std::string> text;
    Json table;
  };

  void Add(Sheet sheet);
  // Whether the module's check, if it has one, lets the server's document serve.
  bool Serves(const Json& table) const;
  // The prepared document if it was parsed from this text, and otherwise the text parsed now.
  Json Parse(const std::string& text);
  Json ParseLocal(const std::shared_ptr<const std::string>& text) const;
  void LoadSheet(Sheet& sheet, const Json& rows);
  Rows<void> ReadSheet(std::type_index rowType, CacheOperate cacheOp, int64_t cacheDuration);
  // The rows that ReadSheet copies, as a read with no operation on the pin finds them.
  const Rows<void>& SheetRows(std::type_index rowType);

  // Null unless there is a valid pin; an outdated or expired one is removed on the way.
  std::shared_ptr<StorageConfigHub> GetCache(bool log);
  void CheckCache();
  void Pin(const velmora::MetaData& metaData, int64_t duration);
  std::string GetModuleInfoString(const velmora::MetaData& versions, int pinnedGroup,
                                  const std::string& timeLeft) const;
  std::string PinText(const StorageConfigHub& pin) const;

  ModuleDescription _description;
  std::vector<Sheet> _sheets;
  std::vector<ConfigRule> _rules;
  std::optional<velmora::MetaData> _metaData;
  std::optional<PreparedDocument> _prepared;
  bool _isRemote = false;
  bool _isLoaded = false;
};

template <class T>
class ConfigModule : public ConfigManagerBase, public Singleton<T> {
 protected:
  explicit ConfigModule(ModuleDescription description) : ConfigManagerBase(std::move(description)) {}
};

// Fills the module's slot in the hub's list.
void RegisterConfigModule(ConfigManagerBase& module);
template <class T>
void RegisterConfigModule() {
  RegisterConfigModule(T::Instance());
}

}  // namespace velmora
