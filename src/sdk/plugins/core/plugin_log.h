/*
 * Formats a plugin's message, frames it under a tag and passes it to DebugUtil; the three
 * templates differ only in the tag and the log level.
 */
#pragma once

#include <string>
#include <string_view>

#include "framework/core/debug_util.h"

// The plugins' log lines, in a frame of asterisks.
namespace velmora::Nexlet::PluginLog {

std::string Framed(std::string_view tag, std::string_view message);

template <class... Parts>
void Debug(std::string_view format, const Parts&... parts) {
  // The message is completed before Framed gets it as an argument, so braces inside it are not
  // taken for placeholders there.
  DebugUtil::Log(Framed("[Nexlet log]", Format(format, parts...)));
}
template <class... Parts>
void Warning(std::string_view format, const Parts&... parts) {
  DebugUtil::LogWarning(Framed("[Nexlet warning]", Format(format, parts...)));
}
template <class... Parts>
void Error(std::string_view format, const Parts&... parts) {
  DebugUtil::LogError(Framed("[Nexlet error]", Format(format, parts...)));
}

}  // namespace velmora::Nexlet::PluginLog
