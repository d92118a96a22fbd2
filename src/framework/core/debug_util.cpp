/*
 * Builds log text from a pattern and its arguments, and writes it with the time of day in front
 * while LogEnable is set.
 */
#include "framework/core/debug_util.h"

#include "engine/timing/date_time.h"

namespace velmora::DebugUtil {
namespace {

std::string Message(std::span<const FormatArgument> parts) {
  if (parts.empty()) return {};
  const std::string pattern = parts.front().ToString();
  // A lone part is never formatted, so braces in a plain message stay as they are.
  if (parts.size() == 1) return pattern;
  try {
    return FormatWith(pattern, parts.subspan(1));
  } catch (const FormatError&) {
    // A pattern that does not fit its arguments is still logged, without their values.
    return pattern;
  }
}

void LogOnChannel(std::string_view channel, std::string_view message, const std::source_location& caller) {
  Log("[{0}] {1}: {2}", channel, caller.function_name(), message);
}

}  // namespace

void detail::Write(LogLevel level, std::initializer_list<FormatArgument> parts) {
  // Tested first, so a disabled log costs no formatting here.
  if (LogEnable) Log::Write(level, Stamped(Message(parts)));
}

void Assert(bool condition, std::string_view text) {
  if (!condition) LogError("Assertion failed: {0}", text);
}

void LogG(std::string_view message, std::source_location caller) { LogOnChannel("green", message, caller); }

void LogP(std::string_view message, std::source_location caller) { LogOnChannel("purple", message, caller); }

void LogY(std::string_view message, std::source_location caller) { LogOnChannel("yellow", message, caller); }

void ReportException(std::string_view prefix, const std::exception& error) {
  // Nothing separates the two, so the prefix has to bring its own colon or space.
  EngineErrors::Report("{}{}", prefix, error.what());
}

std::string Stamped(std::string_view message) {
  return fmt::format("{} {}", DateTime::Now().ToString("HH:mm:ss.fff"), message);
}

}  // namespace velmora::DebugUtil
