#pragma once

#include <fmt/format.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class LogLevel { Debug, Info, Warning, Error };

// A misuse of the engine or missing content. The message says where.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  template <class First, class... Rest>
  EngineError(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest)
      : std::runtime_error(fmt::vformat(format, fmt::make_format_args(first, rest...))) {}
};

// The log, in every build. A lone argument is written as it stands; with more, the first is a fmt format. Safe from any
// thread.
namespace Log {

void Write(LogLevel level, std::string_view message);

// Lines below this level are not printed; listeners still hear them. It starts from $VELMORA_LOG (debug, info,
// warning, error), or else at Error.
void SetPrintLevel(LogLevel level);

// Hears every line for as long as it lives.
class Listener {
 public:
  explicit Listener(std::function<void(LogLevel, std::string_view)> onLine);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

 private:
  std::function<void(LogLevel, std::string_view)> _onLine;
};

inline void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }

template <class First, class... Rest>
void Debug(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
  Debug(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}
template <class First, class... Rest>
void Info(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
  Info(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}
template <class First, class... Rest>
void Warning(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
  Warning(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}
template <class First, class... Rest>
void Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
  Error(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}

}  // namespace Log

// The record of what must never happen: an exception that reached the frame loop, or missing content. The game goes on,
// but a test fails on any entry that it did not take.
namespace EngineErrors {

void Report(std::string_view message);
template <class First, class... Rest>
void Report(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
  Report(fmt::vformat(format, fmt::make_format_args(first, rest...)));
}

// Reports the exception being handled, as "where: what". Call it from a catch block.
void ReportCaught(std::string_view where);

// Runs `work` and reports what it throws. False if it threw.
template <class Work>
bool Contain(std::string_view where, Work&& work) {
  try {
    work();
    return true;
  } catch (...) {
    ReportCaught(where);
    return false;
  }
}

int Count();
// Returns the entries and forgets them.
std::vector<std::string> Take();

}  // namespace EngineErrors

}  // namespace velmora
