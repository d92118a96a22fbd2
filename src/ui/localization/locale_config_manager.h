#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/core/wiring.h"
#include "framework/core/singleton.h"

namespace velmora {

struct TextAsset;

using LocaleTable = OrderedMap<std::string, std::string>;
// A table for each locale code.
using LocaleLayer = std::map<std::string, LocaleTable, std::less<>>;

// Lets the remote config replace a whole loading table.
struct RemoteLocalePort {
  virtual ~RemoteLocalePort() = default;
  // The remote value of the key when there is one, else the built-in text.
  virtual std::string AddChangeableConfig(const std::string& /*key*/, const std::string& builtIn) { return builtIn; }
};
inline Port<RemoteLocalePort> remoteLocales{"RemoteLocales"};

// The texts of every locale. Added rows win over the main tables, and those over the loading tables, which are built
// into the app for the screens that show before any bundle is at hand.
class LocaleConfigManager : public Singleton<LocaleConfigManager> {
 public:
  bool IsInit() const { return !_unread.empty() || !_main.empty(); }
  void LoadBakLocale();
  void InitConfigs(bool isClear);

  // The text with its "%{key}" references expanded; nothing when no table has the key.
  std::optional<std::string> TryGetLocalString(std::string_view key, std::string_view locale);
  std::string ReplaceKeyVlaue(const LocaleLayer& layer, std::string_view locale, std::string_view key);

  // The main table, completed from the loading table.
  const LocaleTable& GetLocalConfig(std::string_view language);
  // Page `index` of `total` of the stored locale's main table, for the debug tools.
  std::string AllConfigs(int index, int total);
  // Puts the whole text, in green, in place of each run of Chinese ideographs.
  static std::string match(std::string_view text);

 private:
  void ReadMainTable(std::string_view locale);
  const std::string* FindRaw(const std::string& key, std::string_view locale);
  std::string Expand(std::string_view text, std::string_view locale, std::vector<std::string>& open, size_t& budget);

  // Far more than any text of the game needs.
  static constexpr size_t kExpansionBudget = 64 << 10;

  // A player reads one language, so a main table is parsed only when it is first asked.
  std::map<std::string, std::shared_ptr<TextAsset>, std::less<>> _unread;
  LocaleLayer _main;
  LocaleLayer _loading;
  bool _loadedFromApp = false;
};

// One key with its text in each language.
struct AddedI18nConfig {
  std::string Key, En, De, Fr, Kr, Jp, Pt, Es, It, Id, Ru, Vi, Tr, Th, Nl, Zh, Zht, Ms, Ar, Hi;

  // English for an unknown code.
  const std::string& GetI18nString(std::string_view language) const;
};

// Texts added while the game runs.
class ReplaceLocalConfigManager : public Singleton<ReplaceLocalConfigManager> {
 public:
  const LocaleLayer& GetLocaleConfigs() const { return _localeConfigs; }
  void AddedI18nConfigs(const std::vector<AddedI18nConfig>& rows);

 private:
  LocaleLayer _localeConfigs;
};

}  // namespace velmora
