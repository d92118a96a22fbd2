#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "configs/core/table.h"

namespace velmora::Activity {

// An activity's sheets: the server's text when it is a JSON object that `complete` accepts, else the built-in file at
// `builtInPath` as a whole; nothing, logged, when that cannot be read either. `fromRemote` says which served.
std::optional<Json> ReadActivitySheets(const std::string& configJson, std::string_view builtInPath,
                                       bool (*complete)(const Json&), bool& fromRemote);

}  // namespace velmora::Activity
