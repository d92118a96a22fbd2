#pragma once

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "configs/core/table.h"
#include "liveops/core/activities/activity_public_config.h"

// The sheets that an activity carries in its entry of the server's list, as JSON under each sheet's name in lower case:
//
//   struct ActivityRankConfigManager : ActivitySubModules {
//     ActivityRankConfigManager() {
//       AddSheet<Rank::ActivityConfig>("ActivityConfig");
//       AddSheet<Rank::RankReward>("RankReward");
//     }
//   };
//
// The activity hands it the entry's JSON in its InitFromServerData.
namespace velmora {

class Json;

class ActivitySubModules {
 public:
  ActivitySubModules() = default;
  ActivitySubModules(const ActivitySubModules&) = delete;
  ActivitySubModules& operator=(const ActivitySubModules&) = delete;

  // A sheet that cannot be read is logged and keeps the rows that it had; the others are still read. A sheet missing
  // from the JSON has none.
  void InitFromServerData(const std::string& configJson);

  // Nothing for a sheet that was never read, or was missing.
  template <class T>
  std::optional<Rows<T>> FindConfig() const {
    const Sheet* sheet = Find(typeid(T));
    if (!sheet || !sheet->rows) return std::nullopt;
    Rows<T> rows;
    for (const auto& row : *sheet->rows) rows.push_back(std::static_pointer_cast<const T>(row));
    return rows;
  }
  // The same, with nothing as no rows.
  template <class T>
  Rows<T> GetConfig() const {
    return FindConfig<T>().value_or(Rows<T>{});
  }

  std::vector<std::string> SubModules() const;

 protected:
  template <class T>
  void AddSheet(std::string name) {
    _sheets.push_back({typeid(T), std::move(name), &ParseRow<T>});
  }

 private:
  struct Sheet {
    std::type_index rowType;
    std::string name;
    RowPtr<void> (*parseRow)(const Json& row);
    std::optional<Rows<void>> rows = {};
  };

  template <class T>
  static RowPtr<void> ParseRow(const Json& json) {
    auto row = std::make_shared<T>();
    ReadRow(FieldsOf<T>(), row.get(), json);
    return row;
  }
  static void ReadRow(const FieldList& fields, void* row, const Json& json);
  const Sheet* Find(std::type_index rowType) const;

  std::vector<Sheet> _sheets;
};

// What most activities' own entries carry: a sheet that nothing reads.
struct PublicConfigSheets : ActivitySubModules {
  PublicConfigSheets() { AddSheet<ActivityPublicConfig>("ActivityPublicConfig"); }
};

}  // namespace velmora
