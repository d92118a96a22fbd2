#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "configs/core/table.h"

namespace velmora {

// A row of the sheet "activitypublicconfig" that the server's list may carry in an activity's config text.
struct ActivityPublicConfig {
  int Id = 0;

  FIELDS(ActivityPublicConfig, Id);
};

// Reads that sheet each time the activity gets new server data, and keeps its rows in memory. An activity's manager
// holds one:
//
//   publicConfig.InitFromServerData(data.configJson);
//   for (const auto& row : publicConfig.GetConfig()) ...
class ActivityPublicConfigs {
 public:
  static constexpr std::string_view kSheet = "ActivityPublicConfig";

  std::vector<std::string> SubModules() const { return {std::string(kSheet)}; }

  // Text that is empty or no JSON object leaves the rows of the last read, and is logged. An object without the sheet
  // empties them.
  void InitFromServerData(std::string_view configJson);

  // Stay whole in the holder's hands when the next text is read.
  Rows<ActivityPublicConfig> GetConfig() const { return _rows; }

 private:
  Rows<ActivityPublicConfig> _rows;
};

}  // namespace velmora
