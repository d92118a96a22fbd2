#pragma once

#include <fmt/format.h>

#include <exception>
#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/data/format.h"

// The game's own log, which is silent in a release build and never throws. A lone argument is written as it stands;
// with more, the first is a pattern such as "level {0} of {1}". It writes to the engine's Log, which the game calls
// itself for the lines that a player's build keeps too: downloads, saves and faults.
namespace velmora::DebugUtil {

#ifdef VELMORA_DEV
inline constexpr bool kDebugBuild = true;
#else
inline constexpr bool kDebugBuild = false;
#endif

inline bool LogEnable = true;

namespace detail {

template <class T>
FormatArgument Printable(const T& value) {
  if constexpr (std::is_base_of_v<std::exception, T>) {
    return value.what();
  } else if constexpr (std::is_constructible_v<FormatArgument, const T&>) {
    return value;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<int64_t>(value);
  } else {
    return fmt::format("{}", value);
  }
}

// The first part is the pattern.
void Write(LogLevel level, std::initializer_list<FormatArgument> parts);

}  // namespace detail

template <class... Parts>
void Log(const Parts&... parts) {
  if constexpr (kDebugBuild) detail::Write(LogLevel::Info, {detail::Printable(parts)...});
}

template <class... Parts>
void LogWarning(const Parts&... parts) {
  if constexpr (kDebugBuild) detail::Write(LogLevel::Warning, {detail::Printable(parts)...});
}

template <class... Parts>
void LogError(const Parts&... parts) {
  if constexpr (kDebugBuild) detail::Write(LogLevel::Error, {detail::Printable(parts)...});
}

// Despite its name it only logs.
template <class... Parts>
void ThrowException(const Parts&... parts) {
  LogError(parts...);
}

template <class... Parts>
void LogPjTransTip(std::string_view pattern, const Parts&... parts) {
  Log("[TransTip] " + std::string(pattern), parts...);
}

// Logs the text when the condition fails, and goes on.
void Assert(bool condition, std::string_view text);

// The green, purple and yellow channels.
void LogG(std::string_view message, std::source_location caller = std::source_location::current());
void LogP(std::string_view message, std::source_location caller = std::source_location::current());
void LogY(std::string_view message, std::source_location caller = std::source_location::current());

// For an exception that is swallowed to protect its caller. It is still a fault, so it goes to the engine's record of
// errors in every build.
void ReportException(std::string_view prefix, const std::exception& error);

// The message behind the local time.
std::string Stamped(std::string_view message);

template <class... Parts>
std::string GetLogString(std::string_view pattern, const Parts&... parts) {
  return Stamped(Format(pattern, detail::Printable(parts)...));
}

}  // namespace velmora::DebugUtil
