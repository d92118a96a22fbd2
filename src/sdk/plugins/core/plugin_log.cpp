/*
 * Builds the framed text of a log entry: two rules of asterisks, the tag with the message, then
 * two more rules.
 */
#include "sdk/plugins/core/plugin_log.h"

#include <fmt/format.h>

namespace velmora::Nexlet::PluginLog {

std::string Framed(std::string_view tag, std::string_view message) {
  constexpr size_t kRuleLength = 49;
  return fmt::format("{0}\n{0}\n      {1}      {2}\n{0}\n{0}\n", std::string(kRuleLength, '*'), tag, message);
}

}  // namespace velmora::Nexlet::PluginLog
